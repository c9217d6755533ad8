// The run buttons' common entry, connect on demand and the SQL command
// against real database files.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "db/DbStatement.h"
#include "support/CommandFixture.h"

using namespace sqlc;
using core::CommandSource;
using testsupport::cp;

namespace {

// Drives the command shared by the SQL and script buttons against real databases and checks the
// outcome, the messages shown and what ends up stored. view_ records the grid calls in order, so a
// test can tell whether a run reached the grid at all. scalar and count read through another
// attachment and see only committed work, while session_'s own query also sees its open
// transaction. The tests use that difference to tell committed, uncommitted and rolled-back work
// apart.
const std::string kSucceeded = "SQL Kod başarıyla çalıştırıldı.";
const std::string kConnectFailed = "Data Dosyasına Bağlanılamadı!";

class RunCommandTest : public testsupport::CommandFixture {
  protected:
    // Work in the shared transaction that no command committed (connects first).
    void leaveUncommittedInsert(int id) {
        // The SELECT connects and leaves the shared transaction active, which the insert below
        // needs. ASSERT_EQ requires a function returning void, and a failure here ends only this
        // helper, not the calling test.
        ASSERT_EQ(runSql("SELECT 1 FROM RDB$DATABASE"), core::Outcome::done);
        db::DbStatement insert(session_.connection().ownerPath());
        insert.setDatabase(&session_.connection());
        insert.setTransaction(&session_.transaction());
        insert.setSql("INSERT INTO KISI (ID, AD) VALUES (" + std::to_string(id) + ", 'Yeni')");
        // Executed directly on the shared transaction, without a command that would commit it, so
        // the row stays pending.
        insert.execute();
    }
};

TEST_F(RunCommandTest, BlankInputsAreReportedBeforeAnyWork) {
    const struct {
        CommandSource source;
        // "<db>" is a marker that the loop replaces with path(); other values go in as typed. When
        // both path and text are blank, as in the third row, the path message wins.
        std::string path, text;
        std::string message;
    } rows[] = {
        {CommandSource::SqlButton, "", "SELECT 1 FROM RDB$DATABASE",
         "İşleme başlamak için Data Dosyası seçmelisiniz!"},
        {CommandSource::ScriptButton, " \t\r\n", "SELECT 1 FROM RDB$DATABASE;",
         "İşleme başlamak için Data Dosyası seçmelisiniz!"},
        {CommandSource::SqlButton, "", "", "İşleme başlamak için Data Dosyası seçmelisiniz!"},
        {CommandSource::SqlButton, "<db>", " \r\n\t", "Çalıştırılacak SQL Kod bilgisi bulunamadı!"},
        {CommandSource::ScriptButton, "<db>", "\n\n", "Çalıştırılacak Script bilgisi bulunamadı!"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.message);
        presenter_.messages.clear();
        EXPECT_EQ(run(r.source, r.path == "<db>" ? path() : r.path, r.text),
                  core::Outcome::missingInput);
        EXPECT_EQ(shown(), std::vector<std::string>{r.message});
        // No grid call and no connection: a refused run must neither clear the old result nor
        // connect.
        EXPECT_TRUE(view_.calls.empty());
        EXPECT_FALSE(session_.connection().connected());
    }
}

TEST_F(RunCommandTest, SelectShowsItsFieldsAndRowsWithTurkishText) {
    EXPECT_EQ(runSql("SELECT ID, AD, DOGUM, MAAS FROM KISI ORDER BY ID"), core::Outcome::done);
    EXPECT_EQ(shown(), std::vector<std::string>{kSucceeded});
    // The old columns go and the grid is detached before the new result arrives. Attach has to
    // precede create, because the grid creates columns only while attached.
    EXPECT_EQ(view_.calls, (std::vector<std::string>{"remove", "detach", "attach", "create"}));
    db::DbDataSet& query = session_.selectQuery();
    ASSERT_TRUE(query.active());
    ASSERT_EQ(query.fields().size(), 4u);
    EXPECT_EQ(query.fields()[1].name, "AD");
    // Fetching everything first makes rowCount cover the whole result and not just the rows read
    // so far.
    query.fetchAll();
    ASSERT_EQ(query.rowCount(), 2u);
    EXPECT_EQ(query.row(0)[1], common::Value(cp("Gül Şahin")));
    EXPECT_EQ(query.row(1)[1], common::Value(cp("İsmail Çağlar")));
    // The second person has no DOGUM, and the NULL has to arrive as null rather than as some
    // default date.
    EXPECT_TRUE(query.row(1)[2].isNull());
    EXPECT_EQ(session_.connection().databaseName(), path());
    EXPECT_TRUE(session_.transaction().inTransaction());
}

TEST_F(RunCommandTest, UpdateAndTableDefinitionAreCommittedWithoutColumns) {
    runSql(cp("UPDATE KISI SET AD = 'Ömer' WHERE ID = 1"));
    // A statement without a result set leaves the query with no fields, so there is nothing to
    // build columns from.
    EXPECT_TRUE(session_.selectQuery().fields().empty());
    runSql("CREATE TABLE NOTLAR (N INTEGER)");
    EXPECT_TRUE(session_.selectQuery().fields().empty());
    EXPECT_EQ(shown(), (std::vector<std::string>{kSucceeded, kSucceeded}));
    // Another attachment sees both: they were committed.
    EXPECT_EQ(scalar("SELECT AD FROM KISI WHERE ID = 1"), common::Value(cp("Ömer")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'NOTLAR'"), 1);
}

TEST_F(RunCommandTest, FailingStatementAfterASelectLeavesTheViewEmpty) {
    runSql("SELECT ID FROM KISI");
    view_.calls.clear();
    runSql("SELECT YOK_BOYLE FROM KISI");
    ASSERT_EQ(presenter_.messages.size(), 2u);
    const std::string& error = presenter_.messages[1];
    // rfind with position 0 can match only at the start, so this is a "begins with" check: the box
    // opens with the component's path, then a line break and the server's text.
    EXPECT_EQ(error.rfind("Form1.FQuery.SelectQuery:\n", 0), 0u) << error;
    EXPECT_NE(error.find("YOK_BOYLE"), std::string::npos) << error;
    // A successful run goes on with "attach" and "create". Their absence shows that the grid is
    // cleared before the statement runs and is filled again only on success.
    EXPECT_EQ(view_.calls, (std::vector<std::string>{"remove", "detach"}));
    EXPECT_FALSE(session_.selectQuery().active());
    EXPECT_TRUE(session_.connection().connected());
    // The error costs neither the connection nor the transaction, so the user can correct the
    // statement and run it again.
    EXPECT_TRUE(session_.transaction().inTransaction());
    EXPECT_TRUE(presenter_.errors.empty());
}

TEST_F(RunCommandTest, SqlWithACharacterTheConnectionCannotCarryIsRefused) {
    // A WIN1254 connection (the user's choice here) cannot carry the Cyrillic
    // letter: nothing runs and the view is left as it was.
    core::ConnectionSettings settings = core::ConnectionSettings::fromEnvironment();
    settings.characterSet = "WIN1254";
    core::Session session(settings);
    core::CommandInputs inputs;
    inputs.typedPath = path();
    inputs.sqlText = "UPDATE KISI\n  SET AD = 'Жанна' WHERE ID = 1";
    EXPECT_EQ(core::RunCommand(session, view_, presenter_)
                  .execSqlScript(CommandSource::SqlButton, inputs),
              core::Outcome::statementFailed);
    session.connection().close();
    EXPECT_EQ(shown(), std::vector<std::string>{"Satır 2: U+0416 karakteri WIN1254 karakter "
                                                "kümesinde yok; deyim çalıştırılmadı."});
    EXPECT_TRUE(view_.calls.empty());
    EXPECT_EQ(scalar("SELECT AD FROM KISI WHERE ID = 1"), common::Value(cp("Gül Şahin")));
}

TEST_F(RunCommandTest, OpenConnectionSkipsTheInputChecks) {
    runSql("SELECT ID FROM KISI");
    // The same blank text gives missingInput without a connection. Here the connection is open on
    // the same path, so the text goes through to the query, which refuses it with its own message.
    EXPECT_EQ(runSql("  \n"), core::Outcome::statementFailed);
    ASSERT_EQ(presenter_.messages.size(), 2u);
    EXPECT_EQ(presenter_.messages[1], "Can't Prepare Form1.FQuery , because  query is empty");
}

TEST_F(RunCommandTest, FailedConnectShowsOnlyTheFixedText) {
    const std::string missing = pathIn("yok.fdb");
    EXPECT_EQ(run(CommandSource::SqlButton, missing, "SELECT 1 FROM RDB$DATABASE"),
              core::Outcome::connectFailed);
    EXPECT_EQ(shown(), std::vector<std::string>{kConnectFailed});
    EXPECT_FALSE(session_.connection().connected());
    EXPECT_FALSE(session_.transaction().inTransaction());
    // The failed path stays stored although nothing is connected, so databaseName alone does not
    // tell whether a connection is open.
    EXPECT_EQ(session_.connection().databaseName(), missing);
    EXPECT_TRUE(view_.calls.empty());
    // The next run tries again and succeeds on a good path.
    runSql("SELECT 1 FROM RDB$DATABASE");
    EXPECT_EQ(shown().back(), kSucceeded);
    EXPECT_TRUE(session_.connection().connected());
}

TEST_F(RunCommandTest, PathDifferingOnlyInLetterCaseReconnects) {
    runSql("SELECT 1 FROM RDB$DATABASE");
    ASSERT_TRUE(session_.connection().connected());
    std::string upperName = path();
    // "TEST.FDB" has 8 characters, so only the end of the path changes and the directory keeps its
    // letter case.
    upperName.replace(upperName.size() - 8, 8, "TEST.FDB");
    run(CommandSource::SqlButton, upperName, "SELECT 1 FROM RDB$DATABASE");
    // The file system tells the names apart, so the reconnect finds no file.
    EXPECT_EQ(shown().back(), kConnectFailed);
    // The new name is stored and nothing is connected: the old connection was given up before the
    // new path was tried, and a failed connect does not bring it back.
    EXPECT_EQ(session_.connection().databaseName(), upperName);
    EXPECT_FALSE(session_.connection().connected());
}

TEST_F(RunCommandTest, PathWithSurroundingSpacesIsHandedOverAsTyped) {
    const std::string typed = "  " + path() + " ";
    run(CommandSource::SqlButton, typed, "SELECT 1 FROM RDB$DATABASE");
    EXPECT_EQ(shown().back(), kSucceeded);
    // The name is kept with its two leading spaces and one trailing space, because later runs
    // compare the path as typed.
    EXPECT_EQ(session_.connection().databaseName(), typed);
    ASSERT_TRUE(session_.connection().connected());
    // Typed without the spaces it is another path: the next run reconnects.
    runSql("SELECT 1 FROM RDB$DATABASE");
    EXPECT_EQ(session_.connection().databaseName(), path());
    EXPECT_EQ(shown().back(), kSucceeded);
}

// Work left uncommitted by a failed script: its first insert ran, the second failed.
const char* kHalfScript =
    "INSERT INTO KISI (ID, AD) VALUES (10, 'Yeni');\nINSERT INTO YOK VALUES (1);\n";

TEST_F(RunCommandTest, ChangingThePathRollsBackUncommittedWork) {
    const std::string other = pathIn("diger.fdb");
    testsupport::createDatabaseFile(other);
    // The insert has to be pending in the first database before the path changes, otherwise the
    // switch would have nothing to roll back.
    leaveUncommittedInsert(10);

    run(CommandSource::SqlButton, other, "SELECT 1 FROM RDB$DATABASE");
    EXPECT_EQ(shown().back(), kSucceeded);
    // runSql uses path() again, so this run reconnects to the first database and counts there. A
    // result of 0 means that the switch did not commit the row.
    runSql("SELECT COUNT(*) FROM KISI WHERE ID = 10");
    EXPECT_EQ(shown().back(), kSucceeded);
    session_.selectQuery().fetchAll();
    ASSERT_EQ(session_.selectQuery().rowCount(), 1u);
    EXPECT_EQ(testsupport::valueText(session_.selectQuery().row(0)[0]), "0");
}

TEST_F(RunCommandTest, ShutdownCommitsUncommittedWork) {
    // (A failed script leaves no such work: it is rolled back to its last COMMIT.)
    leaveUncommittedInsert(10);
    // A count of 0 proves that the row is still uncommitted, so the 1 after shutdown can only come
    // from shutdown's own commit.
    EXPECT_EQ(count("SELECT COUNT(*) FROM KISI WHERE ID = 10"), 0);
    session_.shutdown();
    EXPECT_FALSE(session_.connection().connected());
    EXPECT_FALSE(session_.selectQuery().active());
    EXPECT_EQ(count("SELECT COUNT(*) FROM KISI WHERE ID = 10"), 1);
}

TEST_F(RunCommandTest, ShutdownAfterAFailedScriptCommitsNothingOfIt) {
    // Shutdown commits whatever is pending, as the test above shows. The count stays 0 only
    // because the failing script has already rolled back its first insert.
    runScript(kHalfScript);
    session_.shutdown();
    EXPECT_EQ(count("SELECT COUNT(*) FROM KISI WHERE ID = 10"), 0);
}

TEST_F(RunCommandTest, CancelledStatementIsUndoneAndReportedAsCancelled) {
    // Connecting here, before the second thread starts, gives cancelOperation an open connection
    // to act on.
    ASSERT_EQ(runSql("SELECT 1 FROM RDB$DATABASE"), core::Outcome::done);
    // Inserts a row, then counts for minutes; the cancel is asked for
    // repeatedly until the command returns, so that one arrives while it runs.
    std::atomic<bool> finished{false};
    std::thread canceller([&] {
        while (!finished) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            session_.connection().cancelOperation();
        }
    });
    const core::Outcome outcome =
        runSql(cp("EXECUTE BLOCK AS DECLARE I BIGINT = 0; BEGIN "
                  "INSERT INTO KISI (ID, AD) VALUES (60, 'Altmış'); "
                  "WHILE (I < 5000000000) DO I = I + 1; END"));
    // This must be set before join: the other thread loops until it sees the flag, so join would
    // otherwise wait forever.
    finished = true;
    canceller.join();
    EXPECT_EQ(outcome, core::Outcome::cancelled);
    EXPECT_EQ(shown().back(), "İşlem iptal edildi.");
    // The statement's insert is undone; the connection goes on working.
    EXPECT_EQ(runSql("SELECT COUNT(*) FROM KISI WHERE ID = 60"), core::Outcome::done);
    session_.selectQuery().fetchAll();
    ASSERT_EQ(session_.selectQuery().rowCount(), 1u);
    // A count of 0 on the session's own transaction means the row was really undone, not merely
    // hidden from other attachments.
    EXPECT_EQ(testsupport::valueText(session_.selectQuery().row(0)[0]), "0");
}

TEST_F(RunCommandTest, TransactionStatementsAreRefusedAndTheNextStatementRuns) {
    // COMMIT or ROLLBACK as the SQL page's one statement once ended the
    // transaction behind the session's back: the next statement crashed.
    for (const char* sql : {"COMMIT", "ROLLBACK", "COMMIT WORK", "ROLLBACK WORK"}) {
        SCOPED_TRACE(sql);
        presenter_.messages.clear();
        EXPECT_EQ(runSql(sql), core::Outcome::statementFailed);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].rfind("COMMIT, ROLLBACK ve SET TRANSACTION tek deyim olarak "
                                   "çalıştırılmaz",
                                   0),
                  0u)
            << shown()[0];
        // The refused statement leaves the transaction active, and the UPDATE that follows in each
        // round shows that it is still usable.
        EXPECT_TRUE(session_.transaction().inTransaction());
        EXPECT_EQ(runSql(cp("UPDATE KISI SET AD = 'Ömer' WHERE ID = 1")), core::Outcome::done);
    }
    EXPECT_EQ(scalar("SELECT AD FROM KISI WHERE ID = 1"), common::Value(cp("Ömer")));
}

TEST_F(RunCommandTest, ParameterThatNothingFillsRefusesTheStatement) {
    // From the SQL page and from a script: the statement does not run (no
    // NULL written), its earlier statements' work is not committed.
    const struct {
        CommandSource source;
        std::string text;
        // A named parameter is reported by its name, ":YENI". A bare "?" has none, so its position
        // is given, counted from 1. The script box adds the line of the failing statement, here 2.
        std::string message;
    } cases[] = {
        {CommandSource::SqlButton, "UPDATE KISI SET AD = :YENI WHERE ID = 1",
         "Parametre değeri verilmedi: :YENI"},
        {CommandSource::SqlButton, "UPDATE KISI SET AD = ? WHERE ID = 1",
         "Parametre değeri verilmedi: ? (1. parametre)"},
        // A script's box names the place and says what was rolled back.
        {CommandSource::ScriptButton,
         "UPDATE KISI SET MAAS = 1 WHERE ID = 1;\nUPDATE KISI SET AD = :YENI WHERE ID = 1;\n",
         "Script, satır 2:\nParametre değeri verilmedi: :YENI\n\nScript geri alındı; son "
         "COMMIT'e kadar olan değişiklikler kaldı."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        presenter_.messages.clear();
        EXPECT_EQ(run(c.source, path(), c.text), core::Outcome::statementFailed);
        EXPECT_EQ(shown(), std::vector<std::string>{c.message});
        // Closing here makes the next case connect anew instead of going on with this case's
        // connection.
        session_.connection().close();
        EXPECT_EQ(testsupport::valueText(scalar("SELECT AD FROM KISI WHERE ID = 1")),
                  cp("Gül Şahin"));
        // This matters for the script case: its first UPDATE did run and set MAAS to 1, so 1234.50
        // shows that the rollback took it back.
        EXPECT_EQ(testsupport::valueText(scalar("SELECT MAAS FROM KISI WHERE ID = 1")), "1234.50");
    }
}

}  // namespace
