// Execution of script statements against the connection: DDL, DML, the script
// commands, error handling and the run statistics.
#include "script/ScriptExecutor.h"

#include <charconv>

#include "common/ScopeExit.h"
#include "common/TextUtil.h"
#include "db/CreateDatabase.h"
#include "db/DatabaseError.h"
#include "db/DbConnection.h"
#include "script/ScriptError.h"

namespace sqlc::script {

using common::equalsIgnoreCase;
using common::ScopeExit;

namespace {

int toInteger(const std::string& text) {
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (text.empty() || ec != std::errc() || ptr != last) {
        throw ScriptError("'" + text + "' is not a valid integer value");
    }
    return value;
}

// Removes the quotes around a value that begins with a double or single quote
// (its first and last character); anything else is returned as is.
std::string stripQuotes(const std::string& value) {
    if (value.empty() || (value.front() != '"' && value.front() != '\'')) return value;
    if (value.size() < 2) return std::string();
    return value.substr(1, value.size() - 2);
}

// Whether a data statement can go to the server in one call that prepares,
// executes and frees it: it takes no parameter values (no ":" or "?" anywhere
// in its text) and returns nothing (a data change without RETURNING). Most
// statements of long data scripts are such; the one call costs about half of
// prepare, execute and free.
bool runsInOneCall(const ScriptParser& parser, const std::string& sqlText) {
    if (sqlText.find_first_of(":?") != std::string::npos) return false;
    const std::string& first = parser.keyword(0);
    if (first != "INSERT" && first != "UPDATE" && first != "DELETE" && first != "MERGE")
        return false;
    // Every token is looked at: compared without making upper-cased copies.
    for (const std::string& t : parser.tokens()) {
        if (equalsIgnoreCase(t, "RETURNING")) return false;
    }
    return true;
}

}  // namespace

ScriptExecutor::ScriptExecutor(std::string ownerPath)
    : ownerPath_(std::move(ownerPath)),
      ddlTransaction_(ownerPath_ + ".DDLTransaction"),
      ddlQuery_(ownerPath_ + ".DDLQuery") {
    setTerminator(";");
    // DDL waits for the locks of other attachments (up to 10 s) instead of
    // failing at once with a deadlock while another script changes metadata.
    ddlTransaction_.params() = {"read_committed", "write", "wait", "rec_version",
                                "lock_timeout=10"};
    ddlQuery_.setTransaction(&ddlTransaction_);
    ddlQuery_.setParamCheck(false);
}

ScriptExecutor::~ScriptExecutor() = default;

// ---- configuration ---------------------------------------------------------

void ScriptExecutor::setDatabase(db::DbConnection* database) {
    if (database == database_) return;
    database_ = database;
    ddlQuery_.setDatabase(database);
    ddlTransaction_.setDefaultDatabase(database);
    stats_.setDatabase(database);
    if (dmlQuery_) dmlQuery_->setDatabase(database);
}

void ScriptExecutor::setTransaction(db::DbTransaction* transaction) {
    transaction_ = transaction;
    if (dmlQuery_) dmlQuery_->setTransaction(transaction);
}

void ScriptExecutor::setTerminator(const std::string& value) {
    if (value.empty()) return;
    parser_.setTerminator(value);
}

void ScriptExecutor::openBlobFile(const std::string& fileName) {
    if (fileName.empty()) return;
    blobFile_.reset();
    blobFile_ = std::make_unique<MappedBlobFile>(fileName);
    blobFile_->setPosition(0);
}

// ---- running ---------------------------------------------------------------

void ScriptExecutor::clearFailure() {
    failedStatement_.reset();
    failureMessage_.clear();
    failedOnLostCharacter_ = false;
}

bool ScriptExecutor::validate() {
    clearFailure();
    validating_ = true;
    ScopeExit done([this] { validating_ = false; });
    validateResult_ = true;
    startCharsetTracking();
    runStatements();
    return validateResult_;
}

void ScriptExecutor::runStatements() {
    parser_.rewind();
    while (const ScriptStatement* statement = parser_.next()) {
        const bool goOn = statement->invalid() ? handleParseError(*statement)
                                               : handleStatement(statement->kind, statement->text);
        if (!goOn) break;
    }
}

void ScriptExecutor::execute() {
    clearFailure();
    skippedKinds_.clear();
    continueAfterError_ = true;
    ScopeExit done([this] {
        dmlQuery_.reset();
        blobFile_.reset();
    });
    // Unnamed and owned by the connection: its errors carry the connection's
    // path.
    dmlQuery_ = std::make_unique<db::DbStatement>(database_ ? database_->ownerPath()
                                                            : ownerPath_ + ".DMLQuery");
    dmlQuery_->setDatabase(database_);
    dmlQuery_->setTransaction(transaction_);
    stats_.clear();
    if (database_ && database_->connected()) stats_.start();
    startCharsetTracking();
    runStatements();
    stats_.stop();
}

void ScriptExecutor::startCharsetTracking() {
    namesCharset_.clear();
    const common::Charset* set = nullptr;
    if (database_ && database_->connected()) {
        set = &database_->connectionCharset();
    } else {
        const std::vector<std::string> defaults =
            database_ ? connectDefaults(*database_) : connectDefaults_;
        for (const std::string& line : defaults) {
            if (line.starts_with("lc_ctype="))
                set = common::Charset::find(common::trim(std::string_view(line).substr(9)));
        }
    }
    sqlParser().setConnectionCharset(set);
}

void ScriptExecutor::trackCharset(ParseKind kind) {
    const ScriptParser& parser = sqlParser();
    const std::vector<std::string>& tokens = parser.tokens();
    if (kind == ParseKind::stmtSET && tokens.size() >= 3 && parser.keyword(1) == "NAMES") {
        namesCharset_ = stripQuotes(tokens[2]);
        return;
    }
    if (kind != ParseKind::stmtCONNECT && kind != ParseKind::stmtCREATE) return;
    if (!validating_) {
        // The statement ran: its connection tells.
        if (database_ && database_->connected())
            sqlParser().setConnectionCharset(&database_->connectionCharset());
        return;
    }
    // Validation attaches nothing: the set named, else unknown until the run.
    const std::string named = attachCharsetName(kind);
    sqlParser().setConnectionCharset(named.empty() ? nullptr : common::Charset::find(named));
}

std::string ScriptExecutor::attachCharsetName(ParseKind kind) {
    const ScriptParser& parser = sqlParser();
    const std::vector<std::string>& tokens = parser.tokens();
    for (size_t i = 1; i + 1 < tokens.size(); ++i) {
        if (kind == ParseKind::stmtCONNECT && parser.keyword(i) == "SET" &&
            parser.keyword(i - 1) == "CHARACTER") {
            return stripQuotes(tokens[i + 1]);
        }
        if (kind == ParseKind::stmtCREATE && parser.keyword(i) == "NAMES" &&
            parser.keyword(i - 1) == "SET") {
            return stripQuotes(tokens[i + 1]);
        }
    }
    if (!namesCharset_.empty()) return namesCharset_;
    const std::vector<std::string> defaults =
        database_ ? connectDefaults(*database_) : std::vector<std::string>{};
    for (const std::string& line : defaults) {
        if (line.starts_with("lc_ctype=")) return std::string(common::trim(line.substr(9)));
    }
    if (kind == ParseKind::stmtCREATE) return automaticCreateCharset();
    return {};
}

std::string ScriptExecutor::automaticCreateCharset() {
    // A new database is attached as an existing one would be: WIN1254 when
    // its default character set is NONE (or none is named), UTF8 otherwise.
    const ScriptParser& parser = sqlParser();
    const std::vector<std::string>& tokens = parser.tokens();
    for (size_t i = 2; i + 1 < tokens.size(); ++i) {
        if (parser.keyword(i) == "SET" && parser.keyword(i - 1) == "CHARACTER" &&
            parser.keyword(i - 2) == "DEFAULT") {
            return equalsIgnoreCase(stripQuotes(tokens[i + 1]), "NONE")
                       ? std::string(common::kLegacyCharsetName)
                       : std::string("UTF8");
        }
    }
    return std::string(common::kLegacyCharsetName);
}

bool ScriptExecutor::handleStatement(ParseKind kind, const std::string& sqlText) {
    try {
        try {
            // A stop between statements is placed at the one it stopped before.
            if (onParse) onParse(kind, sqlText);
            if (validating_) {
                trackCharset(kind);
                return true;
            }
            dispatch(kind, sqlText);
            trackCharset(kind);
            return true;
        } catch (const std::exception& e) {
            if (!validating_) {
                failedStatement_ = parser_.statementSpan();
                failureMessage_ = e.what();
            }
            throw;
        }
    } catch (const db::DatabaseError& e) {
        continueAfterError_ = false;
        validateResult_ = false;
        // A statement the user cancelled ends the run whoever handles errors.
        if (!onExecuteError || e.cancelled()) throw;
        onExecuteError(e.what(), sqlText, parser_.statementStartLine(), continueAfterError_);
        return continueAfterError_;
    }
}

bool ScriptExecutor::handleParseError(const ScriptStatement& statement) {
    if (!failedStatement_) {
        failedStatement_ = statement.span;
        failureMessage_ = statement.error;
        failedOnLostCharacter_ = statement.lostCharacter;
    }
    if (onParseError) onParseError(statement.error, statement.text, parser_.statementStartLine());
    validateResult_ = false;
    return skipInvalid_;
}

void ScriptExecutor::dispatch(ParseKind kind, const std::string& sqlText) {
    switch (kind) {
        case ParseKind::stmtDDL:
            runDDL(sqlText);
            break;
        case ParseKind::stmtDML:
            runDML(sqlText);
            break;
        case ParseKind::stmtSET:
            runSet();
            break;
        case ParseKind::stmtCONNECT:
            runConnect();
            break;
        case ParseKind::stmtDrop:
            runDropDatabase();
            break;
        case ParseKind::stmtCREATE:
            runCreateDatabase(sqlText);
            break;
        case ParseKind::stmtCOMMIT: {
            db::DbTransaction& tr = requireTransaction();
            releaseStatements();
            if (tr.inTransaction()) tr.commit();
            break;
        }
        case ParseKind::stmtROLLBACK: {
            db::DbTransaction& tr = requireTransaction();
            releaseStatements();
            if (tr.inTransaction()) tr.rollback();
            break;
        }
        case ParseKind::stmtReconnect:
            runReconnect();
            break;
        case ParseKind::stmtSkip:
            runSkipped();
            break;
        case ParseKind::stmtExit:
            runExit();
            break;
        default:
            // SET TERM: the parser switches its own terminator.
            break;
    }
}

void ScriptExecutor::releaseStatements() {
    // A statement stays prepared after its cursor is closed, and a prepared
    // statement keeps the objects it uses in use: a later DROP or RECREATE of
    // its table would be refused.
    if (dmlQuery_ && dmlQuery_->prepared()) dmlQuery_->unprepare();
    if (ddlQuery_.prepared()) ddlQuery_.unprepare();
}

db::DbConnection& ScriptExecutor::requireDatabase() const {
    if (!database_) throw ScriptError("The script has no database connection to run on.");
    return *database_;
}

db::DbTransaction& ScriptExecutor::requireTransaction() const {
    if (!transaction_) throw ScriptError("The script has no transaction to run in.");
    return *transaction_;
}

// ---- statements ------------------------------------------------------------

void ScriptExecutor::runDDL(const std::string& sqlText) {
    requireDatabase();
    db::DbTransaction& tr = autoDDL_ ? ddlTransaction_ : requireTransaction();
    ddlQuery_.setTransaction(&tr);
    // The script's own transaction is open while a definition commits, as in
    // the isql tool. Otherwise the engine collects the system-table record
    // versions each definition's commit replaces right after it, rewriting
    // the same pages again and again (with forced writes each one a
    // synchronous write: a sixth more page writes for a DDL script).
    if (autoDDL_ && transaction_ && !transaction_->inTransaction()) transaction_->start();
    if (!tr.inTransaction()) tr.start();
    ddlQuery_.setSql(sqlText);
    // A definition returns nothing; without "?" it takes no parameters either.
    if (sqlText.find('?') == std::string::npos)
        ddlQuery_.executeImmediate();
    else
        ddlQuery_.execute();
    if (autoDDL_) ddlTransaction_.commit();
}

void ScriptExecutor::runDML(const std::string& sqlText) {
    requireDatabase();
    // The statement exists only during execute(); a run resumed after it
    // returned has none.
    if (!dmlQuery_) throw ScriptError("Data statements of a script run only during its execution.");
    db::DbStatement& q = *dmlQuery_;
    if (q.open()) q.close();
    q.setSql(sqlText);
    db::DbTransaction& tr = requireTransaction();
    if (!tr.inTransaction()) tr.start();
    if (runsInOneCall(sqlParser(), sqlText)) {
        q.executeImmediate();
        return;
    }
    q.prepare();
    if (blobFile_ && q.paramCount() > 0) blobFile_->fillParameters(q);
    q.execute();
    // Rows are read to the end as the isql tool does: a selectable block or
    // procedure does its work only while its rows are fetched.
    if (q.open()) {
        std::vector<common::Value> row;
        while (q.fetch(row)) {
        }
        q.close();
    }
}

void ScriptExecutor::runSet() {
    const ScriptParser& parser = sqlParser();
    const std::vector<std::string>& tokens = parser.tokens();
    if (tokens.size() < 2) return;
    // The parser classified the statement, also isql's short forms (SET AUTO,
    // SET TRANS).
    const std::string& what = parser.keyword(1);
    const bool transaction = what.starts_with("TRANS");
    if (tokens.size() < 3 && !transaction) return;
    if (what.starts_with("AUTO")) {
        autoDDL_ = parser.keyword(2) == "ON";
    } else if (what == "SQL" && tokens.size() >= 4 && parser.keyword(2) == "DIALECT") {
        sqlDialect_ = toInteger(tokens[3]);
        db::DbConnection& db = requireDatabase();
        if (sqlDialect_ != db.sqlDialect()) {
            if (db.connected()) {
                db.close();
                db.setSqlDialect(sqlDialect_);
                db.open();
            } else {
                db.setSqlDialect(sqlDialect_);
            }
        }
    } else if (what == "BLOBFILE") {
        openBlobFile(stripQuotes(tokens[2]));
    } else if (transaction) {
        runSetTransaction();
    }
    // NAMES names the set of the next CONNECT or CREATE DATABASE (kept by
    // trackCharset); STATISTICS and the rest do nothing.
}

void ScriptExecutor::finishConnection(db::DbConnection& db) {
    if (!db.connected()) return;
    if (ddlTransaction_.inTransaction()) ddlTransaction_.commit();
    if (transaction_ && transaction_->inTransaction()) transaction_->commit();
    db.close();
}

std::vector<std::string> ScriptExecutor::connectDefaults(const db::DbConnection& db) const {
    if (!connectDefaults_.empty()) return connectDefaults_;
    // Without defaults given, the user, password and character set the
    // connection was set up with.
    std::vector<std::string> lines;
    for (const char* name : {"user_name", "password", "lc_ctype"}) {
        const std::string value = db.param(name);
        if (!value.empty()) lines.push_back(std::string(name) + "=" + value);
    }
    return lines;
}

void ScriptExecutor::runConnect() {
    db::DbConnection& db = requireDatabase();
    const ScriptParser& parser = sqlParser();
    const std::vector<std::string>& tokens = parser.tokens();
    std::vector<std::string> defaults = connectDefaults(db);
    // As the isql tool does: the work so far is committed before the switch.
    finishConnection(db);
    db.setSqlDialect(sqlDialect_);
    // The session's user, password and character set stay unless named.
    db.params() = std::move(defaults);
    if (!namesCharset_.empty()) db.setCharacterSet(namesCharset_);
    db.setDatabaseName(stripQuotes(tokens[1]));
    size_t i = 2;
    // Values are taken as written: the file name and the password are case
    // sensitive.
    while (i + 1 < tokens.size()) {
        const std::string value = stripQuotes(tokens[i + 1]);
        const std::string& word = parser.keyword(i);
        if (word == "USER") {
            db.setUserName(value);
            i += 2;
        } else if (word == "PASSWORD") {
            db.setPassword(value);
            i += 2;
        } else if (word == "ROLE") {
            db.setRoleName(value);
            i += 2;
        } else if (word == "SET" && parser.keyword(i - 1) == "CHARACTER") {
            // A name, not a text: written in any case.
            db.setCharacterSet(common::upper(value));
            i += 2;
        } else {
            ++i;
        }
    }
    db.open();
}

void ScriptExecutor::runCreateDatabase(const std::string& sqlText) {
    db::DbConnection& db = requireDatabase();
    // Read into its parts (the name with its quotes undone), never spliced.
    db::CreateDatabaseParts parts = db::parseCreateDatabase(sqlText);
    if (parts.fileName.empty()) throw ScriptError("CREATE DATABASE names no database file.");
    // As the isql tool does: commit and detach first, then go on in the new
    // database.
    std::vector<std::string> defaults = connectDefaults(db);
    finishConnection(db);
    db.setSqlDialect(sqlDialect_);
    // The session's attach lines stay the connection's, for later connects.
    db.params() = std::move(defaults);
    // The session's user, password and connection character set, where the
    // statement names none.
    if (!parts.user && !db.param("user_name").empty()) parts.user = db.param("user_name");
    if (!parts.password && !db.param("password").empty()) parts.password = db.param("password");
    if (!parts.names) {
        // SET NAMES before the statement, else the session's set, else the
        // one an existing database like the new one would be attached in.
        std::string names = namesCharset_;
        if (names.empty()) names = common::trim(db.param("lc_ctype"));
        if (names.empty()) names = automaticCreateCharset();
        parts.names = names;
    }
    db.createDatabase(parts);
    if (db.connected()) stats_.start();
}

void ScriptExecutor::runReconnect() {
    if (!database_) return;
    database_->close();
    database_->open();
}

void ScriptExecutor::runDropDatabase() { requireDatabase().dropDatabase(); }

void ScriptExecutor::runSkipped() {
    // "SET LIST", "SHOW", "OUTPUT": the command word, with the option after SET.
    const std::string command = sqlParser().skippedCommand();
    if (skippedKinds_.insert(command).second && onSkipped) onSkipped(command);
}

void ScriptExecutor::runExit() {
    // EXIT keeps the work, QUIT undoes it; either ends the script.
    db::DbTransaction* tr = transaction_;
    if (!tr || !tr->inTransaction()) return;
    if (sqlParser().keyword(0) == "EXIT") {
        tr->commit();
    } else {
        tr->rollback();
    }
}

void ScriptExecutor::runSetTransaction() {
    // SET TRANSACTION ends the current transaction (committing it, as the isql
    // tool does) and starts the next one with the options named; later
    // transactions start with the usual options again.
    const ScriptParser& parser = sqlParser();
    const std::vector<std::string>& tokens = parser.tokens();
    db::DbTransaction& tr = requireTransaction();
    std::vector<std::string> options;
    auto is = [&parser](size_t i, std::string_view word) { return parser.keyword(i) == word; };
    for (size_t i = 2; i < tokens.size(); ++i) {
        if (is(i, "READ") && is(i + 1, "ONLY")) {
            options.push_back("read");
            ++i;
        } else if (is(i, "READ") && is(i + 1, "WRITE")) {
            options.push_back("write");
            ++i;
        } else if (is(i, "NO") && is(i + 1, "WAIT")) {
            options.push_back("nowait");
            ++i;
        } else if (is(i, "WAIT")) {
            options.push_back("wait");
        } else if (is(i, "LOCK") && is(i + 1, "TIMEOUT") && i + 2 < tokens.size()) {
            options.push_back("lock_timeout=" + std::to_string(toInteger(tokens[i + 2])));
            i += 2;
        } else if (is(i, "ISOLATION") && is(i + 1, "LEVEL")) {
            ++i;
        } else if (is(i, "SNAPSHOT") && is(i + 1, "TABLE")) {
            options.push_back("consistency");
            i += is(i + 2, "STABILITY") ? 2 : 1;
        } else if (is(i, "SNAPSHOT")) {
            options.push_back("concurrency");
        } else if (is(i, "READ") && is(i + 1, "COMMITTED")) {
            options.push_back("read_committed");
            ++i;
        } else if (is(i, "NO") && is(i + 1, "RECORD_VERSION")) {
            options.push_back("no_rec_version");
            ++i;
        } else if (is(i, "RECORD_VERSION")) {
            options.push_back("rec_version");
        } else if (is(i, "NO") && is(i + 1, "AUTO") && is(i + 2, "UNDO")) {
            options.push_back("no_auto_undo");
            i += 2;
        } else if (is(i, "IGNORE") && is(i + 1, "LIMBO")) {
            options.push_back("ignore_limbo");
            ++i;
        } else {
            throw ScriptError("SET TRANSACTION option not supported here: " + tokens[i]);
        }
    }
    releaseStatements();
    if (tr.inTransaction()) tr.commit();
    const std::vector<std::string> usual = tr.params();
    tr.params() = options;
    ScopeExit restore([&tr, &usual] { tr.params() = usual; });
    tr.start();
}

}  // namespace sqlc::script
