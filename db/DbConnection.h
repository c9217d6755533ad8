// A connection to one Firebird database over the client library. The library
// (libfbclient.so.2) is loaded on the first connect; a path without a host opens
// the file with the embedded engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Firebird {
class IAttachment;
}

namespace sqlc::common {
class Charset;
}

namespace sqlc::db {

class DbTransaction;
class DbStatement;
struct CreateDatabaseParts;

// Database information items used by the run statistics.
enum class DbInfoItem : int {
    Reads = 5,           // isc_info_reads
    Writes = 6,          // isc_info_writes
    Fetches = 7,         // isc_info_fetches
    Marks = 8,           // isc_info_marks
    NumBuffers = 15,     // isc_info_num_buffers
    CurrentMemory = 17,  // isc_info_current_memory
    ReadSeqCount = 23,   // isc_info_read_seq_count (per-table list)
    ReadIdxCount = 24,   // isc_info_read_idx_count (per-table list)
};

class DbConnection {
  public:
    // ownerPath: the dotted name used in error texts, e.g. "Form1.PasswordDatabase".
    explicit DbConnection(std::string ownerPath = "PasswordDatabase");
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    const std::string& ownerPath() const { return ownerPath_; }

    // The database name may only change while disconnected (DatabaseError otherwise).
    const std::string& databaseName() const { return databaseName_; }
    void setDatabaseName(const std::string& name);

    // Parameter lines such as "user_name=SYSDBA", "password=...", "lc_ctype=WIN1254".
    std::vector<std::string>& params() { return params_; }
    const std::vector<std::string>& params() const { return params_; }
    // Set or replace one "name=value" line of the parameter list.
    void setParam(const std::string& name, const std::string& value);
    void setUserName(const std::string& v) { setParam("user_name", v); }
    void setPassword(const std::string& v) { setParam("password", v); }
    void setRoleName(const std::string& v) { setParam("sql_role_name", v); }
    // The connection's character set (lc_ctype). Left empty, open() chooses
    // it from the database: UTF8, or WIN1254 for a database whose default
    // character set is NONE.
    void setCharacterSet(const std::string& v) { setParam("lc_ctype", v); }
    // The set the attachment runs in (statement texts go to the server in
    // it); before a connect, the one named (UTF8 when none is).
    const common::Charset& connectionCharset() const;
    // The value of a parameter line, empty when there is none.
    std::string param(const std::string& name) const;

    // SQL dialect asked for at connect; lowered to the database's own dialect
    // when that is lower (1 when the database reports none).
    int sqlDialect() const { return sqlDialect_; }
    void setSqlDialect(int dialect);

    // The transaction statements use when they are given none.
    DbTransaction* defaultTransaction() const { return defaultTransaction_; }
    void setDefaultTransaction(DbTransaction* t) { defaultTransaction_ = t; }

    // Attach with the parameter lines. Any failure raises DatabaseError, a client
    // library that cannot be loaded included ("Can't load library <name> ").
    void open();
    // Roll back every active transaction of this connection (closing the results
    // open in them), then detach. Does nothing when not connected.
    void close();
    bool connected() const;

    // Asks the server to stop the call now running on this attachment in
    // another thread (fb_cancel_raise): that call then fails with the
    // server's "operation was cancelled" error. Does nothing when not
    // connected; a failure of the request itself is ignored because the
    // running call ends normally then. Safe to call from any thread while
    // the connection stays attached.
    void cancelOperation();

    // Creates the named database with the parameter lines as the clauses of
    // CREATE DATABASE ("USER 'x'", "PAGE_SIZE 4096", "DEFAULT CHARACTER SET
    // UTF8" …); refused while connected. The connection stays attached to
    // the new database.
    void createDatabase();
    // The same from the parts of a CREATE DATABASE statement (its file name
    // becomes the database name): the user, password, role, page size and
    // SET NAMES go in the parameter block, the clauses only the engine reads
    // to the new database as a statement of their own. A failure of those
    // clauses drops the new file again.
    void createDatabase(const CreateDatabaseParts& parts);
    // Drop the attached database; the connection is closed afterwards.
    void dropDatabase();

    // Integer information item (Reads, Writes, Fetches, NumBuffers, CurrentMemory).
    int64_t infoInteger(DbInfoItem item);
    // Per-table list item (ReadSeqCount, ReadIdxCount) as lines "TABLE=count".
    std::vector<std::string> infoTableCounts(DbInfoItem item);

    // The client library's file name: "libfbclient.so.2" unless the environment
    // variable SQLC_FBCLIENT_LIBRARY or this setter names another (tests use it
    // to make loading fail); an empty name returns to that default. Takes effect
    // at the next connect; a library loaded before is never unloaded.
    static void setClientLibraryName(const std::string& name);
    static std::string clientLibraryName();

    // Used by transactions and statements of this connection.
    struct Impl;
    Impl& impl() { return *impl_; }
    void registerTransaction(DbTransaction* t);
    void unregisterTransaction(DbTransaction* t);

  private:
    // Takes over a new attachment and lowers the SQL dialect to the database's.
    void attached(Firebird::IAttachment* attachment);
    // A new attachment with the parameter lines in the character set given.
    Firebird::IAttachment* attach(const std::string& characterSet);
    // Whether the attached database's default character set is NONE.
    bool defaultCharacterSetIsNone();
    // Raises when the name or a parameter text holds a NUL byte.
    void refuseNulBytes(const std::vector<std::string_view>& parameters) const;
    // Rolls back every active transaction of this connection.
    void endTransactions();
    // The data of one database information item.
    std::vector<unsigned char> info(unsigned char item);

    std::string ownerPath_;
    std::string databaseName_;
    std::vector<std::string> params_;
    int sqlDialect_ = 3;
    const common::Charset* charset_ = nullptr;  // of the attachment
    DbTransaction* defaultTransaction_ = nullptr;
    std::vector<DbTransaction*> transactions_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sqlc::db
