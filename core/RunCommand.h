// The handler of both run buttons: make sure the connection is open on the
// typed path, then run the SQL or the script command of the button pressed.
#pragma once

#include "core/CommandInputs.h"
#include "core/MessagePresenter.h"
#include "core/Outcome.h"
#include "core/ResultView.h"
#include "core/Session.h"

namespace sqlc::core {

class RunCommand {
  public:
    RunCommand(Session& session, ResultView& view, MessagePresenter& presenter)
        : session_(session), view_(view), presenter_(presenter) {}

    // The outcome of the connect step when it stops the command, else the
    // command's. Failures the commands do not show themselves (closing the
    // previous connection or result, validating) pass on to the caller's
    // default error display.
    Outcome execSqlScript(CommandSource source, const CommandInputs& inputs);

  private:
    Session& session_;
    ResultView& view_;
    MessagePresenter& presenter_;
};

}  // namespace sqlc::core
