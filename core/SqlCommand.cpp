// The SQL command: close, set the text, reset the view, open, commit retaining.
#include "core/SqlCommand.h"

#include <exception>

#include "core/Messages.h"

namespace sqlc::core {

bool SqlCommand::run(const std::string& sqlText) {
    db::DbDataSet& query = session_.fQuery();
    query.close();
    query.setSelectSql(sqlText);
    view_.removeAllColumns();
    view_.detach();
    try {
        query.open();
        session_.passwordTransaction().commitRetaining();
        view_.attach();
        view_.createAllColumns();
        presenter_.showMessage(messages::sqlSucceeded());
        return true;
    } catch (const std::exception& e) {
        presenter_.showMessage(e.what());
        return false;
    }
}

}  // namespace sqlc::core
