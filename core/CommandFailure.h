// How the SQL and script commands report an error of a statement: the fixed
// cancel message when the user stopped it, the error's own text otherwise.
#pragma once

#include <exception>

#include "core/MessagePresenter.h"
#include "core/Outcome.h"

namespace sqlc::core {

// Shows the message and returns cancelled or statementFailed.
Outcome showStatementFailure(MessagePresenter& presenter, const std::exception& error);

// Whether the error is the server's answer to a cancel request.
bool isCancellation(const std::exception& error);

}  // namespace sqlc::core
