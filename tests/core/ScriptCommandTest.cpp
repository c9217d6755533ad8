// The script command against real database files: validation before
// execution, commit retaining, errors, and the terminator reset.
#include <gtest/gtest.h>

#include "core/ScriptCommand.h"
#include "support/CommandFixture.h"

using namespace sqlc;
using testsupport::cp;

namespace {

// Runs whole scripts and checks the outcome, the box shown and the rows and tables that remain. A
// script is validated before its first statement runs, then works in the session's shared
// transaction and is committed at the end; by default a failing statement rolls it back to its
// last COMMIT. One test passes its own ScriptRunOptions to run past failures instead. count and
// queryStrings see only committed work, so some tests commit first to tell rolled back from merely
// pending.
const std::string kSucceeded = "Script başarıyla çalıştırıldı.";

class ScriptCommandTest : public testsupport::CommandFixture {};

TEST_F(ScriptCommandTest, ScriptRunsAndItsDataIsCommitted) {
    runScript(
        cp("CREATE TABLE SEHIR (AD VARCHAR(30));\n"
           "INSERT INTO SEHIR VALUES ('İzmir');\n"
           "INSERT INTO SEHIR VALUES ('Muğla');\n"));
    EXPECT_EQ(shown(), std::vector<std::string>{kSucceeded});
    // Muğla comes first because the column sorts by character code and not by the Turkish
    // alphabet: İ lies above the plain letter M.
    EXPECT_EQ(queryStrings("SELECT AD FROM SEHIR ORDER BY AD"),
              (testsupport::TextRows{{"Muğla"}, {"İzmir"}}));
    // The final commit is a retaining one, so the transaction stays active after the data is
    // saved.
    EXPECT_TRUE(session_.transaction().inTransaction());
}

TEST_F(ScriptCommandTest, SwitchedTerminatorDoesNotLeakIntoExecutionOrTheNextRun) {
    // With ^ as terminator the semicolons in the procedure body do not split it. The script never
    // switches back to ; by itself.
    runScript(
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE YEDI RETURNS (R INTEGER) AS BEGIN R = 7; SUSPEND; END^\n");
    EXPECT_EQ(shown(), std::vector<std::string>{kSucceeded});
    EXPECT_EQ(queryStrings("SELECT R FROM YEDI"), (testsupport::TextRows{{"7"}}));

    // This statement ends in a semicolon, so it would have no terminator if ^ were still in force
    // from the run before.
    runScript("INSERT INTO KISI (ID, AD) VALUES (20, 'Yirmi');\n");
    EXPECT_EQ(shown().back(), kSucceeded);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KISI WHERE ID = 20"), 1);
}

TEST_F(ScriptCommandTest, InvalidScriptRunsNothingAndShowsNothing) {
    runSql("SELECT 1 FROM RDB$DATABASE");  // connect first
    presenter_.messages.clear();
    EXPECT_EQ(runScript("INSERT INTO KISI (ID, AD) VALUES (30, 'Otuz');\n/* kapanmayan yorum\n"),
              core::Outcome::invalidScript);
    EXPECT_TRUE(presenter_.messages.empty());
    EXPECT_TRUE(presenter_.errors.empty());
    // Without this commit the count would be 0 even if the insert had run, because the other
    // attachment cannot see pending work.
    session_.transaction().commitRetaining();
    EXPECT_EQ(count("SELECT COUNT(*) FROM KISI WHERE ID = 30"), 0);
}

TEST_F(ScriptCommandTest, FailingStatementRollsBackToTheLastCommitAndKeepsEarlierDefinitions) {
    // Row 39 is kept by the COMMIT, and table ONCE stays because definitions are committed as they
    // run. Row 40 is undone when the insert into YOK fails, and table SONRA is never reached.
    EXPECT_EQ(runScript("INSERT INTO KISI (ID, AD) VALUES (39, 'Otuz dokuz');\n"
                        "COMMIT;\n"
                        "CREATE TABLE ONCE (A INTEGER);\n"
                        "INSERT INTO KISI (ID, AD) VALUES (40, 'Kırk');\n"
                        "INSERT INTO YOK VALUES (1);\n"
                        "CREATE TABLE SONRA (A INTEGER);\n"),
              core::Outcome::statementFailed);
    ASSERT_EQ(presenter_.messages.size(), 1u);
    const std::string& box = presenter_.messages[0];
    EXPECT_NE(box.find("YOK"), std::string::npos) << box;
    EXPECT_EQ(presenter_.kinds[0], core::MessageKind::failure);
    // The box's last line says what was undone and what stayed.
    EXPECT_TRUE(box.ends_with(
        "\n\nScript geri alındı; son COMMIT'e kadar olan değişiklikler kaldı. Tablo, alan gibi "
        "tanım komutları (CREATE, ALTER, DROP…) çalıştıkları anda onaylandığı için kaldı."))
        << box;
    EXPECT_EQ(count("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ONCE'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SONRA'"), 0);
    // Rolled back, not merely left uncommitted: a later commit brings nothing back.
    session_.transaction().commitRetaining();
    EXPECT_EQ(count("SELECT COUNT(*) FROM KISI WHERE ID = 39"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KISI WHERE ID = 40"), 0);
}

TEST_F(ScriptCommandTest, ScriptEndingInCommitLeavesNothingToCommit) {
    EXPECT_EQ(runScript("INSERT INTO KISI (ID, AD) VALUES (50, 'Elli');\nCOMMIT;\n"),
              core::Outcome::done);
    EXPECT_EQ(shown(), std::vector<std::string>{kSucceeded});
    // The script's own COMMIT ended the transaction and no later statement started another, unlike
    // the retaining commit that closes other scripts.
    EXPECT_FALSE(session_.transaction().inTransaction());
    EXPECT_EQ(count("SELECT COUNT(*) FROM KISI WHERE ID = 50"), 1);
}

TEST_F(ScriptCommandTest, RunPastFailuresReportsEachInOrderAndEndsWithAPlainCommit) {
    runSql("SELECT 1 FROM RDB$DATABASE");  // connect first
    presenter_.messages.clear();
    std::vector<std::pair<int, std::string>> failures;
    core::ScriptRunOptions options;
    options.plainCommit = true;
    options.onFailure = [&](const script::ScriptSpan& where, const std::string& message) {
        failures.emplace_back(where.line, message);
    };
    const core::Outcome outcome =
        core::ScriptCommand(session_, presenter_, std::move(options))
            .run("INSERT INTO KISI (ID, AD) VALUES (60, 'Altmış');\n"
                 "INSERT INTO YOK VALUES (1);\n"
                 "SET BOGUS;\n"
                 "INSERT INTO KISI (ID, AD) VALUES (61, 'Altmış bir');\n");
    EXPECT_EQ(outcome, core::Outcome::statementFailed);
    ASSERT_EQ(failures.size(), 2u);
    // The callback counts lines from 0: the insert into YOK stands on the script's second line and
    // gives 1, SET BOGUS on the third gives 2.
    EXPECT_EQ(failures[0].first, 1);
    EXPECT_NE(failures[0].second.find("YOK"), std::string::npos) << failures[0].second;
    // An unreadable statement counts as one more failure here, while in a default run, as below,
    // it makes the whole script invalid.
    EXPECT_EQ(failures[1], (std::pair<int, std::string>{2, "Invalid statement"}));
    EXPECT_EQ(shown(), std::vector<std::string>{"Script çalıştırıldı; 2 komut başarısız oldu."});
    // Committed, and nothing is left open for a disconnect to roll back.
    EXPECT_FALSE(session_.transaction().inTransaction());
    EXPECT_EQ(count("SELECT COUNT(*) FROM KISI WHERE ID IN (60, 61)"), 2);
    // The next run stops at its first failure again.
    EXPECT_EQ(runScript("SET BOGUS;\nINSERT INTO KISI (ID, AD) VALUES (62, 'x');\n"),
              core::Outcome::invalidScript);
}

TEST_F(ScriptCommandTest, BlankScriptOnAnOpenConnectionSucceeds) {
    runSql("SELECT 1 FROM RDB$DATABASE");
    // The open connection skips the check for blank input, and a script without statements has
    // nothing that could fail. Blank text from the SQL button fails in the same situation.
    runScript(" \n\t\n");
    EXPECT_EQ(shown().back(), kSucceeded);
}

}  // namespace
