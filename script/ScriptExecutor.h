// Runs an SQL script against a database connection: data definition in a
// transaction of its own committed after each statement, data manipulation
// in the caller's transaction, and the script commands (SET, CONNECT, CREATE
// DATABASE, DROP DATABASE, RECONNECT, COMMIT, ROLLBACK, SET TERM) directly on
// the connection and transaction it is given.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "db/DbStatement.h"
#include "db/DbTransaction.h"
#include "script/MappedBlobFile.h"
#include "script/ScriptParser.h"
#include "script/ScriptStats.h"

namespace sqlc::db {
class DbConnection;
}  // namespace sqlc::db

namespace sqlc::script {

// A statement read from the script: its kind and its text (the parser's
// statement() tells the rest).
using ParseStatementEvent = std::function<void(ParseKind kind, const std::string& sqlText)>;
// Invalid script text: the message, the statement text and the 0-based script
// line on which the fault lies.
using ParseErrorEvent =
    std::function<void(const std::string& error, const std::string& sqlText, int lineIndex)>;
// A database error of a statement: its message, the statement text and the
// 0-based script line on which it starts. Setting `ignore` goes on with the
// next statement.
using ExecuteErrorEvent = std::function<void(const std::string& error, const std::string& sqlText,
                                             int lineIndex, bool& ignore)>;
// A display command of the isql tool was skipped ("SET LIST", "SHOW"); called
// once per kind and run.
using SkippedEvent = std::function<void(const std::string& command)>;

class ScriptExecutor {
  public:
    // ownerPath names the executor in database error texts ("Form1.FScript");
    // its DDL statement reports as "<ownerPath>.DDLQuery".
    explicit ScriptExecutor(std::string ownerPath = "FScript");
    ~ScriptExecutor();
    ScriptExecutor(const ScriptExecutor&) = delete;
    ScriptExecutor& operator=(const ScriptExecutor&) = delete;

    // ---- configuration -----------------------------------------------------

    // The parser the runs pull their statements from.
    ScriptParser& sqlParser() { return parser_; }
    const ScriptParser& sqlParser() const { return parser_; }

    // The connection and the caller's transaction. Both must outlive the
    // executor or be reset to nullptr before they go.
    void setDatabase(db::DbConnection* database);
    void setTransaction(db::DbTransaction* transaction);
    // The session's attach parameter lines ("user_name=...", "password=...",
    // "lc_ctype=...") that CONNECT and CREATE DATABASE start from; what the
    // statement names replaces them.
    void setConnectDefaults(std::vector<std::string> lines) { connectDefaults_ = std::move(lines); }

    // The parser's terminator, ";" at first (validation and SET TERM move
    // it); an empty value is refused.
    void setTerminator(const std::string& value);

    // Invalid statements end a run (false, at first) or are reported through
    // onParseError and skipped, the run going on with the next statement, as
    // the isql tool does without -b. validate() returns false either way.
    void setSkipInvalidStatements(bool value) { skipInvalid_ = value; }

    // The script for the parser, as a reader of a file or a text (the
    // parser's setScript takes lines).
    void setScriptReader(ScriptReader reader) { parser_.setScriptReader(std::move(reader)); }

    // ---- events ------------------------------------------------------------

    // Each statement of a run, before it runs (also while validating).
    ParseStatementEvent onParse;
    ParseErrorEvent onParseError;
    ExecuteErrorEvent onExecuteError;
    SkippedEvent onSkipped;

    // ---- running -----------------------------------------------------------

    // Parses the whole script and executes nothing; false when a statement is
    // invalid.
    bool validate();
    // Parses and executes statement by statement. A database error leaves
    // here (unless onExecuteError handles it); invalid script text ends the
    // run quietly after the statements before it.
    void execute();

    bool validating() const { return validating_; }
    // Run statistics of the last run, measured from its start to its end.
    const ScriptStats& stats() const { return stats_; }
    db::DbTransaction& ddlTransaction() { return ddlTransaction_; }
    // Where the last run stopped: the statement that failed or was found
    // invalid (cleared when a run starts).
    const std::optional<ScriptSpan>& failedStatement() const { return failedStatement_; }
    // The message of that failure, and whether it is a character of the script
    // that code page 1254 lacks.
    const std::string& failureMessage() const { return failureMessage_; }
    bool failedOnLostCharacter() const { return failedOnLostCharacter_; }
    void clearFailure();

  private:
    void runDML(const std::string& sqlText);
    void runDDL(const std::string& sqlText);
    void runSet();
    void runConnect();
    void runCreateDatabase(const std::string& sqlText);
    void runReconnect();
    void runDropDatabase();
    // Pulls the statements of the script until its end or a stop.
    void runStatements();
    // False when the run stops here.
    bool handleStatement(ParseKind kind, const std::string& sqlText);
    bool handleParseError(const ScriptStatement& statement);
    void dispatch(ParseKind kind, const std::string& sqlText);
    // Frees the prepared statements, at the end of a transaction.
    void releaseStatements();
    void runSkipped();
    void runExit();
    void runSetTransaction();
    // Commits the work of the session and detaches, as before a CONNECT.
    void finishConnection(db::DbConnection& db);
    std::vector<std::string> connectDefaults(const db::DbConnection& db) const;
    // The set statements are checked against: the connection's at the start,
    // changed by SET NAMES, CONNECT and CREATE DATABASE as the run goes.
    void startCharsetTracking();
    void trackCharset(ParseKind kind);
    // The set a CONNECT or CREATE DATABASE being validated attaches in;
    // empty when the database decides.
    std::string attachCharsetName(ParseKind kind);
    // The set of a new database's attachment when nothing names one.
    std::string automaticCreateCharset();
    db::DbConnection& requireDatabase() const;
    db::DbTransaction& requireTransaction() const;
    // Opens the named blob file for the rest of the run, replacing an open
    // one (the same name opens the file again).
    void openBlobFile(const std::string& fileName);

    std::string ownerPath_;
    ScriptParser parser_;
    bool autoDDL_ = true;
    bool skipInvalid_ = false;
    db::DbConnection* database_ = nullptr;
    db::DbTransaction ddlTransaction_;
    db::DbTransaction* transaction_ = nullptr;
    db::DbStatement ddlQuery_;
    std::unique_ptr<db::DbStatement> dmlQuery_;
    bool continueAfterError_ = true;
    bool validateResult_ = true;
    bool validating_ = false;
    ScriptStats stats_;
    int sqlDialect_ = 3;
    std::unique_ptr<MappedBlobFile> blobFile_;
    std::vector<std::string> connectDefaults_;
    std::set<std::string> skippedKinds_;
    std::optional<ScriptSpan> failedStatement_;
    std::string failureMessage_;
    bool failedOnLostCharacter_ = false;
    // The set SET NAMES named for the next CONNECT or CREATE DATABASE.
    std::string namesCharset_;
};

}  // namespace sqlc::script
