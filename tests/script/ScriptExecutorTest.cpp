// The script executor against real embedded database files: DDL committed
// one by one, DML in the caller's transaction, the script commands, errors,
// blob references, INPUT and validation.
#include <gtest/gtest.h>

#include <filesystem>

#include "ScriptDbTest.h"
#include "db/DatabaseError.h"
#include "script/ScriptError.h"
#include "script/ScriptExecutor.h"
#include "script/TextLines.h"
#include "support/FirebirdTestDb.h"

namespace sqlc::script {
namespace {

using testsupport::valueText;

// Runs script text through the executor on a real database file and checks the outcome from two
// sides. queryStrings() reads through the fixture's own connection, so it also sees work the
// script left uncommitted, while committed() reads through a second connection. A difference
// between the two shows where a statement ran and whether it was committed. run() validates before
// it executes, so a script the parser refuses changes nothing, and a parse callback fires in both
// passes.
class ScriptExecutorTest : public ScriptDbTest {
  protected:
    // A query over a separate connection: sees only committed work.
    testsupport::TextRows committed(const std::string& sql) {
        // Opens path(), the fixture's own file, whatever db() is attached to at that moment. After
        // a CONNECT to another file this still reads the first one.
        testsupport::OwnConnection other(path());
        testsupport::TextRows out;
        for (const auto& row : other.query(sql)) {
            std::vector<std::string> texts;
            for (const auto& v : row) texts.push_back(valueText(v));
            out.push_back(texts);
        }
        // The rows are already copied into out as text, so the result does not depend on the
        // connection any more.
        other.finish();
        return out;
    }

    // Counts the rows of the system table that carry the name, so the answer is "0" or "1" and the
    // first cell is there in both cases. The comparison is exact: a table created as an unquoted t
    // is stored in upper case and has to be asked for as "T". committedOnly chooses which side
    // looks.
    bool tableExists(const std::string& name, bool committedOnly) {
        const std::string sql =
            "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '" + name + "'";
        const std::string count =
            committedOnly ? committed(sql).at(0).at(0) : queryStrings(sql).at(0).at(0);
        return count == "1";
    }
};

// ---- DDL, DML and errors --------------------------------------------------

TEST_F(ScriptExecutorTest, DdlIsCommittedStatementByStatementAndSurvivesLaterFailure) {
    // All four statements pass validation, as the parser does not know which tables exist. The
    // third fails at the server, and with no onExecuteError handler set the exception leaves run()
    // before T2 is reached.
    EXPECT_THROW(run("CREATE TABLE T1 (A INTEGER);\n"
                     "INSERT INTO T1 VALUES (1);\n"
                     "INSERT INTO NO_SUCH_TABLE VALUES (2);\n"
                     "CREATE TABLE T2 (A INTEGER);"),
                 db::DatabaseError);
    EXPECT_TRUE(tableExists("T1", true));
    // Looked up from the caller's transaction, where a T2 created but not yet committed would show
    // as well.
    EXPECT_FALSE(tableExists("T2", false));
    // The insert before the failure stays uncommitted in the caller's transaction.
    EXPECT_TRUE(transaction().inTransaction());
    EXPECT_EQ(queryStrings("SELECT A FROM T1"), (testsupport::TextRows{{"1"}}));
    EXPECT_TRUE(committed("SELECT A FROM T1").empty());
    // Discards the inserted row but not T1, which was committed apart from it; the query below can
    // still name the table.
    transaction().rollback();
    EXPECT_TRUE(committed("SELECT A FROM T1").empty());
}

TEST_F(ScriptExecutorTest, DatabaseErrorMessageNamesServerReason) {
    try {
        run("CREATE TABLE T1 (A INTEGER);\nINSERT INTO NO_SUCH_TABLE VALUES (2);");
        // Reached only when run() returns normally. Without it the test would pass if no exception
        // came at all.
        ADD_FAILURE() << "the failing insert must raise";
    } catch (const db::DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("NO_SUCH_TABLE"), std::string::npos) << e.what();
    }
}

TEST_F(ScriptExecutorTest, DataChangesReportTheErrorsOfTheSamePreparedStatement) {
    // Statements sent in one call (no parameters, nothing returned) and those
    // prepared first (a ":" in a literal, RETURNING) fail with the error
    // text the statement prepared and executed on its own gives: unknown
    // table, unknown column, a conversion failing on a row while it runs.
    ASSERT_TRUE(
        run("CREATE TABLE T1 (A INTEGER, B VARCHAR(10));\nINSERT INTO T1 VALUES (1, 'x');"));
    // The row with B = 'x' inserted above is needed: SET A = B and the CAST fail on converting
    // that value, so on an empty table they would have nothing to fail on.
    for (const std::string sql :
         {"INSERT INTO NO_SUCH_TABLE VALUES (2)", "DELETE FROM T1 WHERE NO_SUCH_COLUMN = 1",
          "UPDATE T1 SET A = B", "UPDATE T1 SET A = '12:30'",
          "UPDATE T1 SET A = A + 1 WHERE B = CAST(B AS INTEGER) RETURNING A"}) {
        SCOPED_TRACE(sql);
        std::string alone;
        try {
            // Lives only inside the try block, so it is destroyed, by a throw too, before the
            // script runs the same text.
            db::DbStatement st(db().ownerPath());
            st.setDatabase(&db());
            st.setTransaction(&transaction());
            st.setSql(sql);
            st.execute();
        } catch (const db::DatabaseError& e) {
            alone = e.what();
        }
        std::string inScript;
        try {
            run(sql + ";");
        } catch (const db::DatabaseError& e) {
            inScript = e.what();
        }
        // Both texts start empty, so two paths that failed to throw would compare equal below.
        // This check rules that out.
        EXPECT_FALSE(alone.empty());
        EXPECT_EQ(inScript, alone);
    }
    // Rows returned by a data change are read as before.
    EXPECT_TRUE(run("UPDATE T1 SET A = A + 1 RETURNING A;\nINSERT INTO T1 VALUES (5, 'q:?');"));
    // A went from 1 to 2, one step, so the failing updates before it left nothing behind in the
    // shared transaction. The ":" and "?" inside the literal are stored as plain characters.
    EXPECT_EQ(queryStrings("SELECT A, B FROM T1 ORDER BY A"),
              (testsupport::TextRows{{"2", "x"}, {"5", "q:?"}}));
}

// One call of an error handler, for execution and for parse errors alike. The strings are copies,
// since the handlers receive references. The line counts from 0: a statement on the script's
// second line is recorded as 1.
struct ErrorSeen {
    std::string error, text;
    int line;
};

TEST_F(ScriptExecutorTest, OnExecuteErrorWithIgnoreGoesOnWithoutItStopsQuietly) {
    const std::string script =
        "CREATE TABLE T1 (A INTEGER);\n"
        "INSERT INTO NO_SUCH_TABLE VALUES (2);\n"
        "CREATE TABLE T2 (A INTEGER);";
    for (const bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "ignore" : "stop");
        std::vector<ErrorSeen> seen;
        // The last argument is the handler's answer: it arrives false, and leaving it so ends the
        // run, while setting it to true lets the next statement go ahead. The lambda refers to
        // variables of this loop pass, and the run it serves is inside the same pass.
        exec_.onExecuteError = [&](const std::string& error, const std::string& text, int line,
                                   bool& ignoreIt) {
            EXPECT_FALSE(ignoreIt);
            seen.push_back({error, text, line});
            ignoreIt = ignore;
        };
        // Both passes use one database, and the first leaves its table committed. Creating T1
        // again would be a second error and break the count of one, so the second pass works with
        // T3 and T4.
        const std::string t1 = ignore ? "T3" : "T1";
        const std::string t2 = ignore ? "T4" : "T2";
        std::string s = script;
        s.replace(s.find("T1"), 2, t1);
        s.replace(s.find("T2"), 2, t2);
        // With a handler set the error goes to it and is not thrown, even in the pass that stops
        // the run.
        EXPECT_NO_THROW(run(s));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_NE(seen[0].error.find("NO_SUCH_TABLE"), std::string::npos);
        EXPECT_EQ(seen[0].text, "INSERT INTO NO_SUCH_TABLE VALUES (2)");
        EXPECT_EQ(seen[0].line, 1);
        EXPECT_TRUE(tableExists(t1, true));
        // The table after the failing insert exists only if the run went on, so its presence has
        // to equal the handler's answer.
        EXPECT_EQ(tableExists(t2, true), ignore);
    }
}

TEST_F(ScriptExecutorTest, IgnoringManyErrorsRunsToTheEnd) {
    exec_.onExecuteError = [](const std::string&, const std::string&, int, bool& ignore) {
        ignore = true;
    };
    std::string script = "CREATE TABLE T (A INTEGER NOT NULL PRIMARY KEY);\n";
    // The first of the 300 inserts succeeds and the other 299 break the primary key. The insert of
    // 2 comes last, so its row proves that the run got through all the failures.
    for (int i = 0; i < 300; ++i) script += "INSERT INTO T VALUES (1);\n";
    script += "INSERT INTO T VALUES (2);";
    run(script);
    EXPECT_EQ(queryStrings("SELECT A FROM T ORDER BY A"), (testsupport::TextRows{{"1"}, {"2"}}));
}

TEST_F(ScriptExecutorTest, OwnTransactionIsOpenBeforeTheFirstDefinitionCommits) {
    // While it is open the engine leaves the system-table versions that the
    // definitions replace instead of rewriting their pages after each commit.
    if (transaction().inTransaction()) transaction().commit();
    run("CREATE TABLE T1 (A INTEGER);\nCREATE TABLE T2 (A INTEGER);");
    ASSERT_TRUE(transaction().inTransaction());
    const long own = std::stol(queryStrings("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE")[0][0]);
    // RDB$RECORD_VERSION is the number of the transaction that wrote the row. Numbers are given
    // out in starting order, so a smaller own number means the caller's transaction was open
    // before the one that created T1.
    const long created = std::stol(committed("SELECT RDB$RECORD_VERSION FROM RDB$RELATIONS "
                                             "WHERE RDB$RELATION_NAME = 'T1'")[0][0]);
    EXPECT_LT(own, created);
}

TEST_F(ScriptExecutorTest, SetAutoDdlOffRunsDdlInCallersTransaction) {
    run("SET AUTODDL OFF;\nCREATE TABLE T3 (A INTEGER);");
    // The two lookups together show the state: hidden from another connection, visible in the
    // transaction that created it.
    EXPECT_FALSE(tableExists("T3", true));
    EXPECT_TRUE(tableExists("T3", false));
    transaction().rollback();
    // The rollback ended the transaction, and the lookup below reads through a new one.
    transaction().start();
    EXPECT_FALSE(tableExists("T3", false));
}

TEST_F(ScriptExecutorTest, SetAutoDdlValueIsReadInAnyCase) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"SET AUTODDL on;", true},   {"SET AUTODDL off ;", false}, {"SET AUTODDL on ;", true},
        {"set autoddl OFF;", false}, {"Set AutoDDL On ;", true},   {"SET AUTO off;", false},
        {"set auto ON ;", true}};
    // A definition after the statement is committed at once only when it
    // switched auto-DDL on.
    int n = 0;
    // The runs share one database, so each case gets a table of its own, T1 to T7. The expected
    // values alternate between on and off, so no two neighbouring cases expect the same result.
    for (const auto& [statement, on] : cases) {
        const std::string table = "T" + std::to_string(++n);
        run(statement + "\nCREATE TABLE " + table + " (A INTEGER);");
        EXPECT_EQ(tableExists(table, true), on) << statement;
    }
}

TEST_F(ScriptExecutorTest, TableOfAScriptWithAutoDdlSwitchedBackOnIsThereForLaterStatements) {
    // "on" written apart from the terminator switches it on: the table is
    // committed before the insert, which would otherwise find no table.
    ASSERT_TRUE(run("SET AUTODDL OFF;\n"
                    "SET AUTODDL on ;\n"
                    "CREATE TABLE T (A INTEGER);\n"
                    "INSERT INTO T VALUES (1);\n"
                    "COMMIT;"));
    EXPECT_EQ(committed("SELECT A FROM T"), (testsupport::TextRows{{"1"}}));
}

TEST_F(ScriptExecutorTest, ScriptCommandsInMixedCaseRunAsInUpperCase) {
    ASSERT_TRUE(run("Create Table T (A Integer);\n"
                    "describe table T 'Lower Case Comment';\n"
                    "Describe Field A Table T 'Column';\n"
                    "Insert Into T Values (1);\n"
                    "Commit Work;\n"
                    "set Transaction Read Only;"));
    // The read-only transaction refuses the insert.
    EXPECT_THROW(run("Insert Into T Values (2);"), db::DatabaseError);
    EXPECT_EQ(committed("SELECT A FROM T"), (testsupport::TextRows{{"1"}}));
    // Only the command words may be written in any case. The quoted comment has to reach the
    // system table with its letters unchanged.
    EXPECT_EQ(committed("SELECT TRIM(RDB$DESCRIPTION) FROM RDB$RELATIONS "
                        "WHERE RDB$RELATION_NAME = 'T'"),
              (testsupport::TextRows{{"Lower Case Comment"}}));
    EXPECT_EQ(committed("SELECT TRIM(RDB$DESCRIPTION) FROM RDB$RELATION_FIELDS "
                        "WHERE RDB$RELATION_NAME = 'T' AND RDB$FIELD_NAME = 'A'"),
              (testsupport::TextRows{{"Column"}}));
}

TEST_F(ScriptExecutorTest, IsqlClientSettingsAreSkippedAndSetRoleGoesToTheServer) {
    std::vector<std::string> skipped;
    exec_.onSkipped = [&](const std::string& command) { skipped.push_back(command); };
    ASSERT_TRUE(run("CREATE ROLE R_READER;\n"
                    "GRANT R_READER TO " + testsupport::testUser() + ";\n"
                    "SET KEEP_TRAN_PARAMS ON;\n"
                    "set maxrows 5;\n"
                    "Set Keep_Tran off;\n"
                    "SET ROLE R_READER;"));
    // One entry for each command although run() goes over the script twice, so only one of the
    // passes reports it. The name comes in upper case and without its value: "set maxrows 5" gives
    // "SET MAXROWS". "Set Keep_Tran off" adds no entry.
    EXPECT_EQ(skipped, (std::vector<std::string>{"SET KEEP_TRAN_PARAMS", "SET MAXROWS"}));
    EXPECT_EQ(queryStrings("SELECT TRIM(CURRENT_ROLE) FROM RDB$DATABASE"),
              (testsupport::TextRows{{"R_READER"}}));
    // A role the server does not know is the server's error, as in isql.
    EXPECT_THROW(run("SET ROLE NO_SUCH_ROLE;"), db::DatabaseError);
}

TEST_F(ScriptExecutorTest, TableReadBeforeACommitCanBeRecreatedAfterIt) {
    // The select's statement is freed at the commit (and at a rollback), so
    // the table is no longer in use.
    ASSERT_TRUE(run("create table t(a int);\n"
                    "commit;\n"
                    "select * from t;\n"
                    "commit;\n"
                    "recreate table t(b int);\n"
                    "commit;\n"
                    "select * from t;\n"
                    "rollback;\n"
                    "drop table t;\n"
                    "commit;"));
    EXPECT_FALSE(tableExists("T", true));
}

TEST_F(ScriptExecutorTest, CommitAndRollbackEndCallersTransaction) {
    run("CREATE TABLE T (A INTEGER);\n"
        "INSERT INTO T VALUES (1);\n"
        "COMMIT;\n"
        "INSERT INTO T VALUES (2);\n"
        "ROLLBACK;");
    // ROLLBACK is the last statement, and nothing after it starts the transaction again.
    EXPECT_FALSE(transaction().inTransaction());
    EXPECT_EQ(committed("SELECT A FROM T"), (testsupport::TextRows{{"1"}}));
    // A data statement after the commit starts the transaction again.
    run("INSERT INTO T VALUES (3);\nCOMMIT;\nINSERT INTO T VALUES (4);");
    // Row 4 sits in the restarted transaction, which is why that is open and why the list below
    // ends at 3.
    EXPECT_TRUE(transaction().inTransaction());
    EXPECT_EQ(committed("SELECT A FROM T ORDER BY A"), (testsupport::TextRows{{"1"}, {"3"}}));
}

TEST_F(ScriptExecutorTest, ProcedureTriggerAndGeneratorWithColonNamesInBodies) {
    // While the terminator is "^", the semicolons inside the two bodies do not end a statement.
    // The names :A and :B there are variables of the procedure and must reach the server as
    // written, not be taken for parameters waiting for a value.
    run("CREATE GENERATOR G_ID;\n"
        "SET GENERATOR G_ID TO 10;\n"
        "CREATE TABLE R (ID INTEGER, B INTEGER);\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE P (A INTEGER) RETURNS (B INTEGER) AS\n"
        "BEGIN\n"
        "  SELECT :A + 1 FROM RDB$DATABASE INTO :B;\n"
        "  SUSPEND;\n"
        "END^\n"
        "CREATE TRIGGER R_BI FOR R BEFORE INSERT AS\n"
        "BEGIN\n"
        "  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(G_ID, 1);\n"
        "END^\n"
        "SET TERM ; ^\n"
        "INSERT INTO R (B) SELECT B FROM P(41);\n"
        "ALTER TRIGGER R_BI INACTIVE ;\n"
        "COMMIT;\n"
        "INSERT INTO R (B) VALUES (7);");
    // ALTER TRIGGER ... INACTIVE runs as a data statement in the caller's
    // transaction; it takes effect with the COMMIT.
    EXPECT_EQ(exec_.sqlParser().terminator(), ";");
    // P(41) returns 42, and the trigger, still active, takes the generator from 10 to 11, which
    // gives (11, 42). The insert of 7 comes after the trigger was switched off and committed, so
    // its ID stays null. Ordering by B puts 7 first.
    EXPECT_EQ(queryStrings("SELECT ID, B FROM R ORDER BY B"),
              (testsupport::TextRows{{"<null>", "7"}, {"11", "42"}}));
}

// ---- connection commands --------------------------------------------------

TEST_F(ScriptExecutorTest, SetSqlDialectReopensOnlyWhenItChanges) {
    run("CREATE TABLE T (A INTEGER);\nINSERT INTO T VALUES (1);");
    ASSERT_TRUE(transaction().inTransaction());
    run("SET SQL DIALECT 1;");
    EXPECT_EQ(db().sqlDialect(), 1);
    EXPECT_TRUE(db().connected());
    // Closing for the new dialect rolled the open transaction back.
    EXPECT_FALSE(transaction().inTransaction());
    transaction().start();
    // The table is there because its definition was committed at once; only the inserted row went
    // with the rollback.
    EXPECT_TRUE(queryStrings("SELECT A FROM T").empty());
    // Dialect 1 takes double quotes as string literals.
    EXPECT_EQ(queryStrings("SELECT \"x\" FROM RDB$DATABASE"), (testsupport::TextRows{{"x"}}));
    run("SET SQL DIALECT 1;");
    // The transaction started above is still open. Setting the dialect already in use did not
    // close the connection, as that would have rolled it back.
    EXPECT_TRUE(transaction().inTransaction());
}

TEST_F(ScriptExecutorTest, SetSqlDialectWithoutNumberRaisesConversionError) {
    EXPECT_THROW(run("SET SQL DIALECT x;"), ScriptError);
}

TEST_F(ScriptExecutorTest, ConnectCommitsAndKeepsTheSessionSetUpUnlessNamed) {
    const std::string second = pathIn("second.fdb");
    testsupport::createDatabaseFile(second);
    // Precondition for the checks below: a character set that was empty from the start could not
    // show that CONNECT keeps it.
    ASSERT_FALSE(db().param("lc_ctype").empty());
    run("CREATE TABLE T (A INTEGER);\nINSERT INTO T VALUES (1);\nCONNECT '" + second + "';");
    EXPECT_TRUE(db().connected());
    EXPECT_EQ(db().databaseName(), second);
    EXPECT_EQ(db().param("user_name"), testsupport::testUser());
    EXPECT_EQ(db().param("password"), testsupport::testPassword());
    EXPECT_EQ(db().param("lc_ctype"), "WIN1254");
    // Read from the first file, not from the one now connected. The row is there, so CONNECT
    // committed the open transaction before it left.
    EXPECT_EQ(committed("SELECT A FROM T"), (testsupport::TextRows{{"1"}}));

    // This time the user, password and character set are all named and replace the kept ones. The
    // user's quotes are dropped, and the character set comes back in upper case.
    run("CONNECT '" + path() + "' USER 'SYSDBA' PASSWORD secretPw CHARACTER SET win1254;");
    EXPECT_EQ(db().databaseName(), path());
    EXPECT_EQ(db().param("user_name"), "SYSDBA");
    EXPECT_EQ(db().param("lc_ctype"), "WIN1254");
    // A password is taken as written, even against the terminator.
    run("CONNECT '" + path() + "' USER SYSDBA PASSWORD secretPw;");
    EXPECT_EQ(db().param("password"), "secretPw");
    // This CONNECT names no character set, so the one from the connection before stays.
    EXPECT_EQ(db().param("lc_ctype"), "WIN1254");
    EXPECT_TRUE(db().connected());
}

TEST_F(ScriptExecutorTest, ReconnectClosesAndReopensRollingBack) {
    run("CREATE TABLE T (A INTEGER);\nINSERT INTO T VALUES (1);\nRECONNECT;");
    EXPECT_TRUE(db().connected());
    // Unlike CONNECT, which commits, RECONNECT drops the open work: the table, committed on
    // creation, survives and its row does not.
    EXPECT_FALSE(transaction().inTransaction());
    transaction().start();
    EXPECT_TRUE(queryStrings("SELECT A FROM T").empty());
}

TEST_F(ScriptExecutorTest, CreateAndDropDatabaseWithStatistics) {
    const std::string created = pathIn("new.fdb");
    // CREATE DATABASE has to work from a closed connection and leave db() attached to the new
    // file.
    db().close();
    run("CREATE DATABASE '" + created +
        "' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1254;\n"
        "CREATE TABLE X (A INTEGER);\n"
        "INSERT INTO X VALUES (5);\n"
        "COMMIT;");
    EXPECT_TRUE(db().connected());
    EXPECT_EQ(db().databaseName(), created);
    EXPECT_TRUE(std::filesystem::exists(created));
    // The attach lines are still there for the next connect.
    EXPECT_FALSE(db().param("user_name").empty());
    EXPECT_EQ(db().param("lc_ctype"), "WIN1254");
    // The script's COMMIT ended the transaction, so the reads below need a new one.
    transaction().start();
    EXPECT_EQ(queryStrings("SELECT A FROM X"), (testsupport::TextRows{{"5"}}));
    EXPECT_EQ(queryStrings("SELECT MON$PAGE_SIZE FROM MON$DATABASE"),
              (testsupport::TextRows{{"8192"}}));
    EXPECT_GT(exec_.stats().pageFetches(), 0);

    // The name in the statement matches no file. What gets dropped is the connected database: the
    // new file disappears and the fixture's own remains.
    EXPECT_NO_THROW(run("DROP DATABASE ANY_NAME;"));
    EXPECT_FALSE(db().connected());
    EXPECT_FALSE(std::filesystem::exists(created));
    EXPECT_TRUE(std::filesystem::exists(path()));
}

TEST_F(ScriptExecutorTest, StatisticsMoveOverARun) {
    run("CREATE TABLE T (A INTEGER);\n"
        "INSERT INTO T VALUES (1);\n"
        "INSERT INTO T VALUES (2);\n"
        "SELECT * FROM T;");
    EXPECT_GT(exec_.stats().pageFetches(), 0);
    // A lower bound only; a count of zero passes.
    EXPECT_GT(exec_.stats().bufferCount(), -1);
}

// ---- blob references ------------------------------------------------------

class ScriptBlobTest : public ScriptExecutorTest {
  protected:
    // The base set-up comes first, since writing the file needs the test's folder and run() needs
    // the connection. The 2048 bytes go 0, 7, 14, 21 and so on modulo 256; as 7 and 256 share no
    // factor, any 256 bytes in a row are all different, and the pattern then repeats.
    void SetUp() override {
        ScriptExecutorTest::SetUp();
        for (int i = 0; i < 2048; ++i) bytes_.push_back(static_cast<char>(i * 7 % 256));
        lob_ = writeFile("data.lob", bytes_);
        run("CREATE TABLE PIC (ID INTEGER, IMG BLOB SUB_TYPE 0);");
    }

    // Reads through the fixture's connection, so rows not yet committed are found. "<no row>"
    // keeps a missing row apart from a row whose blob is null.
    std::string img(int id) {
        const auto rows = query("SELECT IMG FROM PIC WHERE ID = " + std::to_string(id));
        return rows.empty() ? "<no row>" : valueText(rows[0][0]);
    }
    // Turns expected bytes into text with the same valueText() that img() uses, so the tests
    // compare equal forms without fixing what that form looks like.
    static std::string hex(const std::string& b) {
        return valueText(common::Value(common::Bytes{b}));
    }

    std::string bytes_;
    std::string lob_;
};

TEST_F(ScriptBlobTest, ReferencesAreFilledFromTheBlobFile) {
    run("SET BLOBFILE '" + lob_ +
        "';\n"
        "INSERT INTO PIC VALUES (1, :h00000400_00000400);\n"
        "INSERT INTO PIC VALUES (2, :H000000FF_00000010);\n"
        "INSERT INTO PIC VALUES (3, :h000000ff_00000010);");
    // The reference holds offset and length as eight hex digits each: 00000400 is 1024 for both,
    // so the slice ends exactly at the file's 2048 bytes. The next two show that the letter h and
    // the digits may be in either case, with 000000FF as 255 and 00000010 as 16.
    EXPECT_EQ(img(1), hex(bytes_.substr(1024, 1024)));
    EXPECT_EQ(img(2), hex(bytes_.substr(255, 16)));
    EXPECT_EQ(img(3), hex(bytes_.substr(255, 16)));
}

// Without SET BLOBFILE nothing fills a reference: the statement is refused
// like any with a parameter left without a value (it once stored NULL).
TEST_F(ScriptBlobTest, WithoutBlobFileAReferenceIsRefusedAsUnfilled) {
    try {
        run("INSERT INTO PIC VALUES (4, :H0000000A_00000002);");
        ADD_FAILURE() << "an unfilled reference must be refused";
    } catch (const db::DatabaseError& e) {
        // The message gives the name with its colon and in the case the script used.
        EXPECT_STREQ(e.what(), "Parametre değeri verilmedi: :H0000000A_00000002");
    }
    EXPECT_EQ(img(4), "<no row>");
}

TEST_F(ScriptBlobTest, SameBlobFileInTwoRunsIsOpenedInBoth) {
    const std::string script =
        "SET BLOBFILE '" + lob_ + "';\nINSERT INTO PIC VALUES (7, :h00000000_00000004);";
    run(script);
    // The same text again on the same executor. PIC has no key, so ID 7 may be stored twice, and
    // the count of two shows that both runs filled their blob.
    run(script);
    EXPECT_EQ(queryStrings("SELECT COUNT(*) FROM PIC WHERE IMG IS NOT NULL"),
              (testsupport::TextRows{{"2"}}));
}

TEST_F(ScriptBlobTest, SecondBlobFileSwitchesLaterStatements) {
    const std::string other = writeFile("other.lob", "ABCDEFGH");
    run("SET BLOBFILE '" + lob_ +
        "';\n"
        "INSERT INTO PIC VALUES (1, :h00000000_00000004);\n"
        "SET BLOBFILE '" +
        other +
        "';\n"
        "INSERT INTO PIC VALUES (2, :h00000002_00000003);");
    // The first row keeps its bytes from the first file after the switch. In "ABCDEFGH", offset 2
    // with length 3 gives "CDE".
    EXPECT_EQ(img(1), hex(bytes_.substr(0, 4)));
    EXPECT_EQ(img(2), hex("CDE"));
}

TEST_F(ScriptBlobTest, ReferenceOutsideTheFileIsRefusedAndNotExecuted) {
    try {
        run("SET BLOBFILE '" + lob_ +
            "';\n"
            "INSERT INTO PIC VALUES (1, :h00000000_00000004);\n"
            "INSERT INTO PIC VALUES (5, :h000007FF_00000002);\n"
            "INSERT INTO PIC VALUES (6, :h00000000_00000004);");
        ADD_FAILURE() << "a reference outside the file must raise";
    } catch (const ScriptError& e) {
        // 000007FF is 2047, the last byte of the file, so a length of 2 asks for one byte past the
        // end. The reference is refused as a whole, not shortened, and the message names both the
        // reference and the file.
        EXPECT_NE(std::string(e.what()).find("h000007FF_00000002"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(lob_), std::string::npos) << e.what();
    }
    // The row before the faulty statement stays in the open transaction. ID 6 is missing because
    // its insert was never reached, though its own reference fits the file.
    EXPECT_EQ(queryStrings("SELECT ID FROM PIC ORDER BY ID"), (testsupport::TextRows{{"1"}}));
    // The failed run let the file go: a later run has none.
    EXPECT_THROW(run("INSERT INTO PIC VALUES (7, :h00000000_00000004);"), db::DatabaseError);
}

TEST_F(ScriptBlobTest, EmptyBlobFileRefusesReferences) {
    const std::string empty = writeFile("empty.lob", "");
    // Offset 0 with length 0 asks for no bytes at all, and an empty file still refuses it.
    EXPECT_THROW(run("SET BLOBFILE '" + empty +
                     "';\n"
                     "INSERT INTO PIC VALUES (1, :h00000000_00000000);"),
                 ScriptError);
    EXPECT_TRUE(queryStrings("SELECT ID FROM PIC").empty());
}

TEST_F(ScriptBlobTest, NamesThatAreNoReferencesAreOrdinaryParameters) {
    // The blob file fills none of them: the statement is refused, naming the
    // first.
    for (const char* values : {"(:hid, :h00000000_00000004)", "(8, :h0000000G_00000002)"}) {
        // The character after the bracket tells the two cases apart. In the first, :hid stands
        // before a well-formed reference and is the one named; in the second, G is no hex digit,
        // so the whole name is an ordinary parameter.
        const std::string name = values[1] == ':' ? ":hid" : ":h0000000G_00000002";
        try {
            run("SET BLOBFILE '" + lob_ + "';\nINSERT INTO PIC VALUES " + values + ";");
            ADD_FAILURE() << values << " ran";
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(std::string(e.what()), "Parametre değeri verilmedi: " + name);
        }
    }
    EXPECT_TRUE(queryStrings("SELECT ID FROM PIC").empty());
}

TEST_F(ScriptBlobTest, UnopenableBlobFileRaisesSystemReason) {
    try {
        run("SET BLOBFILE '" + pathIn("missing.lob") + "';");
        ADD_FAILURE() << "a missing blob file must raise";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos)
            << e.what();
    }
}

// ---- events, INPUT, logs, dataset, validation ------------------------------

TEST_F(ScriptExecutorTest, ValidationOfInvalidThirdStatementExecutesNothing) {
    std::vector<ErrorSeen> errors;
    std::vector<std::string> parsed;
    exec_.onParseError = [&](const std::string& error, const std::string& text, int line) {
        errors.push_back({error, text, line});
    };
    exec_.onParse = [&](ParseKind, const std::string& text) { parsed.push_back(text); };
    const std::string script =
        "CREATE TABLE V1 (A INTEGER);\n"
        "INSERT INTO V1 VALUES (1);\n"
        "\n"
        "BOGUS;\n"
        "CREATE TABLE V2 (A INTEGER);";
    EXPECT_FALSE(run(script));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].error, "Invalid statement");
    EXPECT_EQ(errors[0].text, "BOGUS");
    // Counted from 0 with the blank line included: the table is on 0, the insert on 1, the blank
    // line is 2 and BOGUS is on 3.
    EXPECT_EQ(errors[0].line, 3);
    // Neither BOGUS nor the valid V2 after it is reported, so validation ended at the first
    // invalid statement.
    EXPECT_EQ(parsed, (std::vector<std::string>{"CREATE TABLE V1 (A INTEGER)",
                                                "INSERT INTO V1 VALUES (1)"}));
    EXPECT_FALSE(tableExists("V1", false));
    // A failed validation must switch the flag off too, not only one that succeeds.
    EXPECT_FALSE(exec_.validating());

    // Executed anyway, the run ends quietly before the faulty statement.
    EXPECT_NO_THROW(execute(script));
    // execute() skips the validation that run() does first, so the statements before BOGUS take
    // effect and V1 is committed.
    EXPECT_TRUE(tableExists("V1", true));
    EXPECT_FALSE(tableExists("V2", false));
}

TEST_F(ScriptExecutorTest, TerminatorLeftByValidationIsResetBeforeExecution) {
    const std::string script =
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE P RETURNS (X INTEGER) AS BEGIN X = 1; SUSPEND; END^";
    ASSERT_TRUE(validate(script));
    EXPECT_EQ(exec_.sqlParser().terminator(), "^");
    // The script's first line ends with ";". With "^" still in force from validation that would
    // not end a statement, and the text would be split in the wrong places.
    exec_.setTerminator(";");
    EXPECT_EQ(exec_.sqlParser().terminator(), ";");
    // The script is not assigned again: execution reads the text handed over for validation from
    // its start.
    exec_.execute();
    EXPECT_EQ(exec_.sqlParser().terminator(), "^");
    EXPECT_EQ(queryStrings("SELECT X FROM P"), (testsupport::TextRows{{"1"}}));
}

TEST_F(ScriptExecutorTest, InputFileRunsInPlace) {
    const std::string more = writeFile("more.sql", "INSERT INTO T VALUES (2);\nCOMMIT;\n");
    std::vector<std::string> parsed;
    exec_.onParse = [&](ParseKind, const std::string& text) { parsed.push_back(text); };
    run("CREATE TABLE T (A INTEGER);\n"
        "INSERT INTO T VALUES (1);\n"
        "INPUT '" +
        more +
        "';\n"
        "INSERT INTO T VALUES (3);");
    // Parsed twice: once validating, once executing.
    const std::vector<std::string> once{"CREATE TABLE T (A INTEGER)", "INSERT INTO T VALUES (1)",
                                        "INSERT INTO T VALUES (2)", "COMMIT",
                                        "INSERT INTO T VALUES (3)"};
    // The file's statements appear where INPUT stood, in both passes, so validation reads the file
    // as well. INPUT itself is not reported.
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(parsed, twice);
    // The COMMIT inside the file covers row 1 of the outer script too, as both run in the same
    // transaction. Row 3 comes after it and is visible only to the caller.
    EXPECT_EQ(committed("SELECT A FROM T ORDER BY A"), (testsupport::TextRows{{"1"}, {"2"}}));
    EXPECT_EQ(queryStrings("SELECT A FROM T ORDER BY A"),
              (testsupport::TextRows{{"1"}, {"2"}, {"3"}}));
}

}  // namespace
}  // namespace sqlc::script
