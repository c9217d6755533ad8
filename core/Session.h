// The shared database components of the window: the connection, its one
// transaction, the query behind the result grid and the script executor, set
// up once and owned for the whole run. The command-line program uses the same.
#pragma once

#include <string>

#include "core/ConnectionSettings.h"
#include "core/RunControl.h"
#include "db/DbConnection.h"
#include "db/DbDataSet.h"
#include "db/DbTransaction.h"
#include "script/ScriptExecutor.h"
#include "script/ScriptStats.h"

namespace sqlc::core {

class Session {
  public:
    // ownerName is the dotted prefix of the components' error texts, so that a
    // failing query reports "Form1.FQuery.SelectQuery:".
    explicit Session(const ConnectionSettings& settings = ConnectionSettings::fromEnvironment(),
                     const std::string& ownerName = "Form1");
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The components keep the form's names in their error texts
    // (<ownerName>.PasswordDatabase, .PasswordTransaction, .FQuery, .FScript).
    db::DbConnection& connection() { return database_; }
    db::DbTransaction& transaction() { return transaction_; }
    // The select behind the result grid.
    db::DbDataSet& selectQuery() { return query_; }
    script::ScriptExecutor& scriptExecutor() { return script_; }
    // Cancel and progress of the command running on the session.
    RunControl& runControl() { return runControl_; }
    // The engine's counts of the last SQL command: its statement and the
    // first rows fetched.
    script::ScriptStats& statementStats() { return statementStats_; }

    // Closing handling: close the query, commit while the transaction is
    // active, disconnect, make the transaction inactive. Failures pass on.
    void shutdown();

    // Ending after a failure or a signal: close the query and disconnect
    // without committing, so that the server rolls back what is uncommitted;
    // the transaction is inactive afterwards. Failures pass on.
    void abandon();

    // After a cancel: the work not yet committed is rolled back, in the shared
    // transaction (which stays active, its results open) and in the script's
    // own transaction of data definitions. Failures pass on.
    void undoUncommittedWork();

  private:
    db::DbConnection database_;
    db::DbTransaction transaction_;
    db::DbDataSet query_;
    script::ScriptExecutor script_;
    RunControl runControl_{&database_};
    script::ScriptStats statementStats_{&database_};
};

}  // namespace sqlc::core
