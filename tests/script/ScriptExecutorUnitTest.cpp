// Executor behaviour that needs no database: quotes, validation, the
// terminator and IfDefine setters, refusals without a connection.
#include <gtest/gtest.h>

#include "ParserRecorder.h"
#include "script/ScriptError.h"
#include "script/ScriptExecutor.h"

namespace sqlc::script {
namespace {

struct QuoteCase {
    std::string in, out;
};

class StripQuotes : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(StripQuotes, RemovesFirstAndLastAfterLeadingQuote) {
    EXPECT_EQ(ScriptExecutor::stripQuotes(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Values, StripQuotes,
                         ::testing::Values(QuoteCase{"'a.fdb'", "a.fdb"},
                                           QuoteCase{"\"a.fdb\"", "a.fdb"}, QuoteCase{"'abc", "ab"},
                                           QuoteCase{"abc'", "abc'"}, QuoteCase{"'", ""},
                                           QuoteCase{"", ""}, QuoteCase{"plain", "plain"}));

TEST(ScriptExecutorAlone, ValidateReportsEveryStatementAndExecutesNothing) {
    ScriptExecutor exec;
    std::vector<std::string> kinds;
    exec.onParse = [&](ParseKind kind, const std::string&) {
        kinds.push_back(parseKindName(kind));
    };
    exec.setScript({"CREATE TABLE T (A INTEGER);", "INSERT INTO T VALUES (1);", "SET AUTODDL OFF;",
                    "CONNECT 'nowhere.fdb';", "DROP DATABASE;", "SET TERM ^ ;", "COMMIT^",
                    "SET TERM ; ^", "ROLLBACK;", "RECONNECT;"});
    EXPECT_TRUE(exec.validate());
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"DDL", "DML", "SET", "CONNECT", "DROP DATABASE", "SET TERM",
                                        "COMMIT", "SET TERM", "ROLLBACK", "RECONNECT"}));
    // Nothing ran: SET AUTODDL OFF did not switch, SET TERM moved only the parser.
    EXPECT_TRUE(exec.autoDDL());
    EXPECT_EQ(exec.terminator(), ";");
    EXPECT_FALSE(exec.validating());
}

TEST(ScriptExecutorAlone, ValidateStopsAtFirstInvalidStatement) {
    ScriptExecutor exec;
    std::vector<int> lines;
    int parsed = 0;
    exec.onParseError = [&](const std::string&, const std::string&, int line) {
        lines.push_back(line);
    };
    exec.onParse = [&](ParseKind, const std::string&) { ++parsed; };
    exec.setScript({"SELECT 1 FROM A;", "SELEC;", "SET AUTODDL;", "SELECT 2 FROM B;"});
    EXPECT_FALSE(exec.validate());
    EXPECT_EQ(lines, (std::vector<int>{1}));
    EXPECT_EQ(parsed, 1);
}

TEST(ScriptExecutorAlone, SetterForTerminatorAlwaysReachesTheParser) {
    ScriptExecutor exec;
    exec.setScript({"SET TERM ^ ;"});
    ASSERT_TRUE(exec.validate());
    EXPECT_EQ(exec.sqlParser().terminator(), "^");
    EXPECT_EQ(exec.terminator(), ";");
    exec.setTerminator(";");
    EXPECT_EQ(exec.sqlParser().terminator(), ";");
    exec.setTerminator("");
    EXPECT_EQ(exec.terminator(), ";");
}

TEST(ScriptExecutorAlone, IfDefineIsStoredUpperCased) {
    ScriptExecutor exec;
    exec.setIfDefine("fb3");
    EXPECT_EQ(exec.ifDefine(), "FB3");
}

TEST(ScriptExecutorAlone, StatementsWithoutConnectionAreRefused) {
    ScriptExecutor exec;
    exec.setScript({"INSERT INTO T VALUES (1);"});
    EXPECT_THROW(exec.execute(), ScriptError);
    EXPECT_FALSE(exec.executing());
    exec.setScript({"COMMIT;"});
    EXPECT_THROW(exec.execute(), ScriptError);
}

TEST(ScriptExecutorAlone, EmptyBlobFileNameDoesNothing) {
    ScriptExecutor exec;
    exec.setBlobFileName("");
    EXPECT_EQ(exec.blobFile(), nullptr);
}

}  // namespace
}  // namespace sqlc::script
