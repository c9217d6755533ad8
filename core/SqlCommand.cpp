// The SQL command: close, set the text, reset the view, open, commit retaining.
#include "core/SqlCommand.h"

#include <exception>

#include "core/CommandFailure.h"
#include "core/Messages.h"
#include "db/StatementText.h"

namespace sqlc::core {

Outcome SqlCommand::run(const std::string& sqlText) {
    const Outcome outcome = execute(sqlText);
    if (outcome == Outcome::done) presenter_.showMessage(messages::sqlSucceeded());
    return outcome;
}

Outcome SqlCommand::execute(const std::string& sqlText) {
    const db::DbConnection& connection = session_.connection();
    if (connection.connected()) {
        if (const auto lacking = db::findNotCarried(sqlText, connection.connectionCharset())) {
            // The previous result stays: nothing has been done.
            presenter_.showFailure(
                db::notCarriedMessage(db::lineOfOffset(sqlText, lacking->offset), *lacking));
            return Outcome::statementFailed;
        }
    }
    db::DbDataSet& query = session_.selectQuery();
    query.close();
    query.setSelectSql(sqlText);
    view_.removeAllColumns();
    view_.detach();
    try {
        // A cancel that came while connecting stops the command here.
        session_.runControl().checkCancelled();
        script::ScriptStats& stats = session_.statementStats();
        stats.clear();
        stats.start();
        query.open();
        view_.fetchFirstRows();
        stats.stop();
        session_.transaction().commitRetaining();
        view_.attach();
        view_.createAllColumns();
        return Outcome::done;
    } catch (const std::exception& e) {
        return showStatementFailure(session_, presenter_, e);
    }
}

}  // namespace sqlc::core
