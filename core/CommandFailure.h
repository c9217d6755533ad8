// How the SQL and script commands report an error of a statement: the fixed
// cancel message when the user stopped it, the error's own text otherwise.
#pragma once

#include <exception>

#include "core/MessagePresenter.h"
#include "core/Outcome.h"
#include "core/Session.h"

namespace sqlc::core {

// Shows the message and returns cancelled or statementFailed. After a cancel
// the work the session has not committed is rolled back first (for a script:
// everything since its last COMMIT).
Outcome showStatementFailure(Session& session, MessagePresenter& presenter,
                             const std::exception& error);

// Whether the error is the server's answer to a cancel request or a cancel
// noticed between the steps of a command (CommandCancelled).
bool isCancellation(const std::exception& error);

}  // namespace sqlc::core
