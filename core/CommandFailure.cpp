// Tells a cancelled statement from a failed one.
#include "core/CommandFailure.h"

#include "core/Messages.h"
#include "core/RunControl.h"
#include "db/DatabaseError.h"

namespace sqlc::core {

bool isCancellation(const std::exception& error) {
    if (dynamic_cast<const CommandCancelled*>(&error)) return true;
    const auto* database = dynamic_cast<const db::DatabaseError*>(&error);
    return database && database->cancelled();
}

Outcome showStatementFailure(Session& session, MessagePresenter& presenter,
                             const std::exception& error) {
    if (isCancellation(error) || session.runControl().cancelRequested()) {
        session.undoUncommittedWork();
        presenter.showMessage(messages::cancelled());
        return Outcome::cancelled;
    }
    presenter.showMessage(error.what());
    return Outcome::statementFailed;
}

}  // namespace sqlc::core
