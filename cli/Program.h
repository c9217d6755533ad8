// The command-line program: reads the command line, runs the subcommand
// through the command core and turns the outcome into an exit status.
// Results go to the output stream; messages, errors and usage to the error
// stream, all as UTF-8.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/ConsolePresenter.h"

namespace sqlc::core {
class Session;
struct CommandInputs;
}  // namespace sqlc::core

namespace sqlc::script {
class ScriptExecutor;
struct ScriptSpan;
}  // namespace sqlc::script

namespace sqlc::cli {

class SignalWatch;

class Program {
  public:
    // Results (a select's rows) go to resultFd, the descriptor behind `out`.
    // When statusFd, the descriptor behind `err`, is a terminal, a script run
    // shows its progress there on a status line (-1: never).
    Program(std::istream& in, std::ostream& out, std::ostream& err, int resultFd = 1,
            int statusFd = -1)
        : in_(in), out_(out), err_(err), resultFd_(resultFd), statusFd_(statusFd),
          presenter_(err) {}

    // args without the program name; returns the exit status (ExitStatus).
    int run(const std::vector<std::string>& args);

  private:
    int runQuery(const CommandLine& line);
    int runScript(const CommandLine& line);
    int runValidate(const CommandLine& line);

    // After a signal: the cancel message unless it was shown, the rollback,
    // and the exit status 128 + the signal's number.
    int stopAfterSignal(core::Session& session, const SignalWatch& signals, bool reportCancel);
    // Reports the message of a failed or invalid script as "NAME:LINE:
    // message", NAME being the INPUT file when the statement came from one.
    void reportFailure(const std::string& sourceName, const script::ScriptExecutor& executor,
                       const std::string& message);
    void reportAt(const std::string& sourceName, const script::ScriptSpan& where,
                  const std::string& message);
    // A script run without a database names none before its first statement
    // that needs one.
    void reportOwnDatabaseMissing(const std::string& file, int line);

    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
    int resultFd_;
    int statusFd_;
    ConsolePresenter presenter_;
};

}  // namespace sqlc::cli
