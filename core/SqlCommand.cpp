// The SQL command: close, set the text, reset the view, open, commit retaining.
#include "core/SqlCommand.h"

#include <exception>

#include "core/CommandFailure.h"
#include "core/Messages.h"
#include "script/TextLines.h"

namespace sqlc::core {

Outcome SqlCommand::run(const std::string& sqlText, const std::vector<common::LostChar>& lost) {
    const Outcome outcome = execute(sqlText, lost);
    if (outcome == Outcome::done) presenter_.showMessage(messages::sqlSucceeded());
    return outcome;
}

Outcome SqlCommand::execute(const std::string& sqlText, const std::vector<common::LostChar>& lost) {
    if (!lost.empty()) {
        // The previous result stays: nothing has been done.
        const script::LostCharacter first = script::TextLines::locate(sqlText, {lost.front()})[0];
        presenter_.showMessage(
            script::TextLines::lostCharacterMessage(first.position.line, first.code));
        return Outcome::statementFailed;
    }
    db::DbDataSet& query = session_.selectQuery();
    query.close();
    query.setSelectSql(sqlText);
    view_.removeAllColumns();
    view_.detach();
    try {
        // A cancel that came while connecting stops the command here.
        session_.runControl().checkCancelled();
        query.open();
        view_.fetchFirstRows();
        session_.transaction().commitRetaining();
        view_.attach();
        view_.createAllColumns();
        return Outcome::done;
    } catch (const std::exception& e) {
        return showStatementFailure(session_, presenter_, e);
    }
}

}  // namespace sqlc::core
