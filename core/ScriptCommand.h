// Runs the text of the script editor through the shared script executor:
// validate the whole script, execute it, commit (retaining in the window).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/MessagePresenter.h"
#include "core/Outcome.h"
#include "core/Session.h"
#include "script/TextLines.h"

namespace sqlc::core {

// How a run of the command-line program differs from one of the window.
struct ScriptRunOptions {
    // End a run that got to its end with a plain commit, as the isql tool
    // does at the end of its input, so that disconnecting finds nothing left
    // to roll back. The window commits retaining: its results stay open.
    bool plainCommit = false;
    // When set, the run goes past failing statements as isql does without -b:
    // each invalid statement and each statement the server refuses is handed
    // here with its place and message, in script order, and the next one
    // runs. The run ends as a successful one does (commit); its outcome is
    // statementFailed when any statement failed. A cancel still stops it.
    std::function<void(const script::ScriptSpan& where, const std::string& message)> onFailure;
    // The failure box begins with the place of the failed statement (the
    // script's line, or the INPUT file and its line), for a front end that
    // does not print the place itself.
    bool namePlace = false;
    // Each statement validation finds (not the invalid ones), with the
    // parser that read it: a front end's own checks of the script, made in
    // the same pass.
    std::function<void(const script::ScriptParser& parser, script::ParseKind kind)> onValidated;
    // Asked after validation, before anything runs: false ends the run as an
    // invalid script (the front end has said why).
    std::function<bool()> beforeExecution;
};

class ScriptCommand {
  public:
    // The terminator every run starts with, before validation and again
    // before execution, so that a script's SET TERM never leaks into the next
    // step or the next run.
    static constexpr const char* kTerminator = ";";

    ScriptCommand(Session& session, MessagePresenter& presenter, ScriptRunOptions options = {})
        : session_(session), presenter_(presenter), options_(std::move(options)) {}

    // Expects the connection to be usable (ensureConnection). Returns
    // invalidScript when validation fails (nothing runs, nothing is shown),
    // done after the success message. When a statement fails, what the
    // script changed since its last COMMIT is rolled back and the error is
    // shown with a last line that says so; statementFailed (cancelled, with
    // the cancel message, when the user stopped it). A failure while
    // validating passes on.
    // A statement holding a character its connection's character set lacks
    // is refused with a message naming it. After a run that failed, the
    // executor's failedStatement() says where.
    Outcome run(const std::string& scriptText);
    // The same for a script read from a file in pieces, at validation and
    // again at execution.
    Outcome run(script::ScriptReader script);

    // Hands a script to an executor as every script command does: its lines
    // as they stand (the conditional-line filter stays out) and the
    // terminator every run starts with. The executor's script file name is
    // left as its owner set it.
    static void load(script::ScriptExecutor& executor, script::ScriptReader script);
    // Loads the script and validates it; nothing runs and no database is
    // needed. When it is invalid, the executor's failureMessage() and
    // failedStatement() say why and where.
    static bool validate(script::ScriptExecutor& executor, script::ScriptReader script);

    // The characters [first, second) of `scriptText` that a span of the
    // script covers, for selecting the failed statement in the editor.
    static std::pair<size_t, size_t> rangeIn(const std::string& scriptText,
                                             const script::ScriptSpan& span);

  private:
    Outcome runPastFailures(script::ScriptExecutor& executor);
    void endTransaction();
    // Rolls the uncommitted work back; the last line of the failure box.
    std::string rollBack(int64_t definitionsRun);

    Session& session_;
    MessagePresenter& presenter_;
    ScriptRunOptions options_;
};

}  // namespace sqlc::core
