// Input checks and connect-on-demand of the run commands.
#include "core/ConnectOnDemand.h"

#include <exception>

#include "common/TextUtil.h"
#include "core/Messages.h"

namespace sqlc::core {

Outcome connectOnDemand(Session& session, CommandSource source, const CommandInputs& inputs,
                        MessagePresenter& presenter) {
    if (common::isBlank(inputs.typedPath)) {
        presenter.showWarning(messages::noDataFile());
        return Outcome::missingInput;
    }
    if (source == CommandSource::SqlButton && common::isBlank(inputs.sqlText)) {
        presenter.showWarning(messages::noSqlText());
        return Outcome::missingInput;
    }
    if (source == CommandSource::ScriptButton && common::isBlank(inputs.scriptText)) {
        presenter.showWarning(messages::noScriptText());
        return Outcome::missingInput;
    }
    db::DbConnection& database = session.connection();
    db::DbTransaction& transaction = session.transaction();
    database.close();
    transaction.setActive(false);
    database.setDatabaseName(inputs.typedPath);
    try {
        database.open();
        transaction.setActive(true);
        return Outcome::done;
    } catch (const std::exception& e) {
        // The fixed text, with the reason (wrong password, server down,
        // missing file...) as its details; the connection is left closed so
        // that the next run tries again. The reason is the client's error
        // text, which never holds the password.
        database.close();
        transaction.setActive(false);
        presenter.showFailure(messages::connectFailed(), e.what());
        return Outcome::connectFailed;
    } catch (...) {
        database.close();
        transaction.setActive(false);
        presenter.showFailure(messages::connectFailed());
        return Outcome::connectFailed;
    }
}

Outcome ensureConnection(Session& session, CommandSource source, const CommandInputs& inputs,
                         MessagePresenter& presenter) {
    db::DbConnection& database = session.connection();
    if (database.databaseName() == inputs.typedPath && database.connected()) return Outcome::done;
    return connectOnDemand(session, source, inputs, presenter);
}

}  // namespace sqlc::core
