// One SQL statement: prepare, execute, cursor and fetch, with named
// parameters written ":name" in the text.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Value.h"
#include "db/FieldInfo.h"

namespace sqlc::db {

class DbConnection;
class DbTransaction;

class DbStatement {
  public:
    explicit DbStatement(std::string ownerPath);
    ~DbStatement();
    DbStatement(const DbStatement&) = delete;
    DbStatement& operator=(const DbStatement&) = delete;

    const std::string& ownerPath() const { return ownerPath_; }

    DbConnection* database() const { return database_; }
    void setDatabase(DbConnection* db);
    // When none is set, the connection's default transaction is used.
    DbTransaction* transaction() const { return transaction_; }
    void setTransaction(DbTransaction* t);

    // Setting the text closes and unprepares the statement.
    const std::string& sql() const { return sql_; }
    void setSql(std::string sql);

    // Named parameters (":name" outside quotes and comments) are sent to the
    // server as "?" markers. Switched off, ":name" reaches the server as written.
    bool paramCheck() const { return paramCheck_; }
    void setParamCheck(bool on) { paramCheck_ = on; }

    // Prepares in the statement's transaction, which must be active (otherwise
    // DatabaseError "<ownerPath>: Transaction is not active"; callers start it).
    // A statement prepared before a disconnect counts as unprepared afterwards.
    void prepare();
    bool prepared() const;
    void unprepare();
    bool isSelect() const;  // the prepared statement returns a cursor
    // Rows the last execute of an INSERT, UPDATE or DELETE inserted, changed or
    // removed; -1 for every other kind of statement.
    int64_t affectedRows() const;
    // The engine's access plan of the prepared statement, as UTF-8: the
    // one-line "PLAN (T NATURAL)" form, or with `explained` the indented tree
    // ("Select Expression / -> Table "T" Full Scan"). Empty for a statement
    // without one (a data definition, say). Prepares when needed.
    std::string plan(bool explained);

    // Parameters of the prepared statement, in order of appearance.
    int paramCount() const;
    const std::string& paramName(int index) const;
    void setParam(int index, const common::Value& value);
    // The value is sent in a type that fits it and the server converts it to the
    // parameter's type; null and empty values send NULL. A parameter that was
    // given no value since prepare refuses execute() ("Parametre değeri
    // verilmedi: :NAME"); clearParams() gives each the value NULL.
    // Set a parameter from a block of bytes: a blob parameter gets a new blob
    // with the bytes, a text parameter the bytes as they are.
    void setParamBytes(int index, std::string_view bytes);
    void clearParams();

    // Prepares when needed. A select opens its cursor; anything else runs once.
    // Refused before it runs (DatabaseError): a parameter without a value,
    // and COMMIT, ROLLBACK and SET TRANSACTION, which end or replace the
    // transaction the statement runs in.
    void execute();
    // Runs the text as it is, in one call that prepares, executes and frees
    // it: for a statement that takes no parameters and returns nothing (no
    // cursor, no output values). Its errors are those execute() reports; the
    // statement is left unprepared and affectedRows() is -1.
    void executeImmediate();
    bool open() const;  // a cursor is open
    void close();       // closes the cursor

    // Called when the statement's transaction ends and closes the open cursor.
    std::function<void()> onClosedByTransaction;

    // Result columns of the prepared select.
    const std::vector<FieldInfo>& fields() const;
    // Fetches the next row into `row` (one Value per field); false at the end.
    // After a non-select with output values (EXECUTE PROCEDURE, RETURNING) the
    // one output row is fetched once. Blobs are read completely at fetch.
    bool fetch(std::vector<common::Value>& row);

    struct Impl;

  private:
    friend class DbTransaction;
    // The connection to work on (set directly or the transaction's default).
    DbConnection& connection() const;
    // The connection for running the text; raises when the text is blank or
    // the connection is closed.
    DbConnection& connectionForText() const;
    DbTransaction& activeTransaction() const;
    // Closes the cursor because its transaction ends (no callback here).
    void closeCursorQuietly();
    // Raises for a prepared statement execute() refuses.
    void refuseUnrunnable() const;
    // Releases the handles of a statement prepared on a detached attachment.
    void dropStaleHandles() const;

    std::string ownerPath_;
    DbConnection* database_ = nullptr;
    DbTransaction* transaction_ = nullptr;
    std::string sql_;
    bool paramCheck_ = true;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sqlc::db
