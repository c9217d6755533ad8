// Runs the text of the script editor through the shared script executor:
// validate the whole script, execute it, commit retaining.
#pragma once

#include <string>

#include "core/MessagePresenter.h"
#include "core/Outcome.h"
#include "core/Session.h"

namespace sqlc::core {

class ScriptCommand {
  public:
    // The terminator every run starts with, before validation and again
    // before execution, so that a script's SET TERM never leaks into the next
    // step or the next run.
    static constexpr const char* kTerminator = ";";

    ScriptCommand(Session& session, MessagePresenter& presenter)
        : session_(session), presenter_(presenter) {}

    // Expects the connection to be usable (ensureConnection). Returns
    // invalidScript when validation fails (nothing runs, nothing is shown),
    // done after the success message; an error of the execution is shown as
    // a message and gives statementFailed (cancelled, with the cancel
    // message, when the user stopped it). A failure while validating passes on.
    Outcome run(const std::string& scriptText);

  private:
    Session& session_;
    MessagePresenter& presenter_;
};

}  // namespace sqlc::core
