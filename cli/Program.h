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
class ResultGrid;
class Session;
}  // namespace sqlc::core

namespace sqlc::cli {

class Program {
  public:
    Program(std::istream& in, std::ostream& out, std::ostream& err)
        : in_(in), out_(out), err_(err), presenter_(err) {}

    // args without the program name; returns the exit status (ExitStatus).
    int run(const std::vector<std::string>& args);

  private:
    int runQuery(const CommandLine& line);
    int runScript(const CommandLine& line);
    int runValidate(const CommandLine& line);

    // Prints the result as the text writer lays it out, in UTF-8 with the
    // platform's line ends.
    void printResult(core::ResultGrid& grid);
    // Reports the first invalid statement of a script as "NAME:LINE: message".
    void reportParseError(const std::string& sourceName, const std::string& message, int lineIndex);

    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
    ConsolePresenter presenter_;
};

}  // namespace sqlc::cli
