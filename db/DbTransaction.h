// One transaction on a connection, started with parameter words such as
// "write", "nowait", "rec_version", "read_committed".
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Firebird {
class ITransaction;
}

namespace sqlc::db {

class DbConnection;
class DbStatement;

class DbTransaction {
  public:
    explicit DbTransaction(std::string ownerPath = "PasswordTransaction");
    ~DbTransaction();  // rolls back when still active
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;

    const std::string& ownerPath() const { return ownerPath_; }

    DbConnection* defaultDatabase() const { return database_; }
    void setDefaultDatabase(DbConnection* db);

    std::vector<std::string>& params() { return params_; }

    bool inTransaction() const;
    void start();
    // Hard commit and rollback end the transaction and close the results open in it.
    void commit();
    void rollback();
    // Commits the work; the transaction and every open result stay open.
    void commitRetaining();
    // Undoes the work since the last commit; the transaction and every open
    // result stay open.
    void rollbackRetaining();
    // active := true starts, active := false rolls back (nothing when already so).
    void setActive(bool active);

    // A statement run as text ended the transaction (the client library then
    // frees its handle): the results open in it are closed and the handle is
    // forgotten; `next`, when not null, is the transaction the statement
    // started instead, which this one goes on with.
    void endedByStatement(Firebird::ITransaction* next);

    // Statements register while they hold an open cursor in this transaction.
    void registerStatement(DbStatement* s);
    void unregisterStatement(DbStatement* s);

    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    friend class DbConnection;
    void closeStatements();
    // Ends the transaction without raising (destructor, lost attachment).
    void abandon();

    std::string ownerPath_;
    DbConnection* database_ = nullptr;
    std::vector<std::string> params_;
    std::vector<DbStatement*> statements_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sqlc::db
