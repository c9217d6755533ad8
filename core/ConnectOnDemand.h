// Makes sure the shared connection is open on the typed database path before
// a run command: checks the inputs, reconnects when the path differs (case
// counts) and reports what stops the command.
#pragma once

#include "core/CommandInputs.h"
#include "core/MessagePresenter.h"
#include "core/Outcome.h"
#include "core/Session.h"

namespace sqlc::core {

// The input checks, disconnect, new path, connect and transaction start.
// Returns done when the command may go on; otherwise missingInput or
// connectFailed after telling the user why it cannot. Only the connect and
// start are guarded; a failing disconnect passes on.
Outcome connectOnDemand(Session& session, CommandSource source, const CommandInputs& inputs,
                        MessagePresenter& presenter);

// Skips connectOnDemand (and its input checks) when the connection is open on
// exactly the typed path.
Outcome ensureConnection(Session& session, CommandSource source, const CommandInputs& inputs,
                         MessagePresenter& presenter);

}  // namespace sqlc::core
