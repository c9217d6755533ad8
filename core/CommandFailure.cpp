// Tells a cancelled statement from a failed one.
#include "core/CommandFailure.h"

#include "core/Messages.h"
#include "db/DatabaseError.h"

namespace sqlc::core {

bool isCancellation(const std::exception& error) {
    const auto* database = dynamic_cast<const db::DatabaseError*>(&error);
    return database && database->cancelled();
}

Outcome showStatementFailure(MessagePresenter& presenter, const std::exception& error) {
    if (isCancellation(error)) {
        presenter.showMessage(messages::cancelled());
        return Outcome::cancelled;
    }
    presenter.showMessage(error.what());
    return Outcome::statementFailed;
}

}  // namespace sqlc::core
