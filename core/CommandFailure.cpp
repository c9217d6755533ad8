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

namespace {
// A cancel request that reached the server after the stopped call is used
// up by the next call: the rollback is tried once more then.
void undoAfterCancel(Session& session) {
    try {
        session.undoUncommittedWork();
    } catch (const std::exception& e) {
        if (!isCancellation(e)) throw;
        session.undoUncommittedWork();
    }
}
}  // namespace

Outcome showStatementFailure(Session& session, MessagePresenter& presenter,
                             const std::exception& error) {
    if (isCancellation(error) || session.runControl().cancelRequested()) {
        undoAfterCancel(session);
        presenter.showMessage(messages::cancelled());
        return Outcome::cancelled;
    }
    presenter.showFailure(error.what());
    return Outcome::statementFailed;
}

}  // namespace sqlc::core
