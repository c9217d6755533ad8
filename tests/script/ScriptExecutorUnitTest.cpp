// Executor behaviour that needs no database: validation, the terminator
// setter, refusals without a connection.
#include <gtest/gtest.h>

#include "ParserRecorder.h"
#include "script/ScriptError.h"
#include "script/ScriptExecutor.h"

namespace sqlc::script {
namespace {

TEST(ScriptExecutorAlone, ValidateReportsEveryStatementAndExecutesNothing) {
    ScriptExecutor exec;
    std::vector<std::string> kinds;
    exec.onParse = [&](ParseKind kind, const std::string&) {
        kinds.push_back(parseKindName(kind));
    };
    // SET TERM has to take effect during validation as well: COMMIT^ is split off just because the
    // SET TERM before it made ^ the terminator, and ROLLBACK; needs the switch back to ;.
    exec.sqlParser().setScript({"CREATE TABLE T (A INTEGER);", "INSERT INTO T VALUES (1);", "SET AUTODDL OFF;",
                    "CONNECT 'nowhere.fdb';", "DROP DATABASE;", "SET TERM ^ ;", "COMMIT^",
                    "SET TERM ; ^", "ROLLBACK;", "RECONNECT;"});
    EXPECT_TRUE(exec.validate());
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"DDL", "DML", "SET", "CONNECT", "DROP DATABASE", "SET TERM",
                                        "COMMIT", "SET TERM", "ROLLBACK", "RECONNECT"}));
    // Nothing ran: with no connection any statement that ran would have
    // been refused.
    EXPECT_FALSE(exec.validating());
    EXPECT_FALSE(exec.failedStatement());
}

TEST(ScriptExecutorAlone, ValidateStopsAtFirstInvalidStatement) {
    ScriptExecutor exec;
    std::vector<int> lines;
    int parsed = 0;
    exec.onParseError = [&](const std::string&, const std::string&, int line) {
        lines.push_back(line);
    };
    exec.onParse = [&](ParseKind, const std::string&) { ++parsed; };
    exec.sqlParser().setScript({"SELECT 1 FROM A;", "SELEC;", "SET AUTODDL;", "SELECT 2 FROM B;"});
    EXPECT_FALSE(exec.validate());
    EXPECT_EQ(lines, (std::vector<int>{1}));
    EXPECT_EQ(parsed, 1);
}

TEST(ScriptExecutorAlone, SetterForTerminatorAlwaysReachesTheParser) {
    ScriptExecutor exec;
    exec.sqlParser().setScript({"SET TERM ^ ;"});
    // Validating leaves ^ behind in the parser, so the setter below has a changed terminator to
    // overwrite.
    ASSERT_TRUE(exec.validate());
    EXPECT_EQ(exec.sqlParser().terminator(), "^");
    exec.setTerminator(";");
    EXPECT_EQ(exec.sqlParser().terminator(), ";");
    // An empty terminator is refused without an exception and the one in force stays.
    exec.setTerminator("");
    EXPECT_EQ(exec.sqlParser().terminator(), ";");
}

TEST(ScriptExecutorAlone, StatementsWithoutConnectionAreRefused) {
    ScriptExecutor exec;
    exec.sqlParser().setScript({"INSERT INTO T VALUES (1);"});
    EXPECT_THROW(exec.execute(), ScriptError);
    // The same executor takes a new script after it threw, and a transaction command is refused
    // just as the INSERT was.
    exec.sqlParser().setScript({"COMMIT;"});
    EXPECT_THROW(exec.execute(), ScriptError);
}

TEST(ScriptExecutorAlone, EmptyBlobFileNameDoesNothing) {
    ScriptExecutor exec;
    // A SET command runs without a connection, and the empty name between the quotes is accepted
    // instead of failing as a file that cannot be opened.
    exec.sqlParser().setScript({"SET BLOBFILE '';"});
    EXPECT_NO_THROW(exec.execute());
}

}  // namespace
}  // namespace sqlc::script
