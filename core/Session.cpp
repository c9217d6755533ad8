// Sets the shared components up and shuts them down in order.
#include "core/Session.h"

namespace sqlc::core {

namespace {
// Wires one database, transaction, query and script executor together, so that the SQL and the
// script command work in the same transaction. A session ends through shutdown(), which commits
// open work, or abandon(), which does not; undoUncommittedWork() rolls back and leaves the
// connection open.
std::string ownedName(const std::string& owner, const char* name) {
    return owner.empty() ? std::string(name) : owner + "." + name;
}
}  // namespace

Session::Session(const ConnectionSettings& settings, const std::string& ownerName)
    : database_(ownedName(ownerName, "PasswordDatabase")),
      transaction_(ownedName(ownerName, "PasswordTransaction")),
      query_(ownedName(ownerName, "FQuery")),
      script_(ownedName(ownerName, "FScript")) {
    database_.params().clear();
    database_.setUserName(settings.userName);
    database_.setPassword(settings.password);
    if (!settings.characterSet.empty()) database_.setCharacterSet(settings.characterSet);
    database_.setSqlDialect(settings.sqlDialect);
    // Database and transaction each name the other as default, and the query and the script are
    // given both.
    database_.setDefaultTransaction(&transaction_);

    transaction_.setDefaultDatabase(&database_);
    transaction_.params() = {"write", "nowait", "rec_version", "read_committed"};

    query_.setDatabase(&database_);
    query_.setTransaction(&transaction_);

    script_.setDatabase(&database_);
    script_.setTransaction(&transaction_);
    script_.setTerminator(";");
    script_.setConnectDefaults(database_.params());
}

void Session::shutdown() {
    query_.close();
    // A plain commit: a retaining one would leave a transaction for the
    // disconnect to roll back.
    if (transaction_.inTransaction()) transaction_.commit();
    database_.close();
    transaction_.setActive(false);
}

// The way out when a rollback has failed: unlike shutdown() it closes the database with no commit
// before it.
void Session::abandon() {
    query_.close();
    database_.close();
    transaction_.setActive(false);
}

void Session::undoUncommittedWork() {
    // Retaining undoes the changes but keeps the transaction context open. The script's
    // definitions have a transaction of their own, which needs its own rollback.
    if (transaction_.inTransaction()) transaction_.rollbackRetaining();
    db::DbTransaction& ddl = script_.ddlTransaction();
    if (ddl.inTransaction()) ddl.rollback();
}

}  // namespace sqlc::core
