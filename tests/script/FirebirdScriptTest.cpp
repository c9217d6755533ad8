// Scripts written for Firebird's own isql tool, run by the executor against
// real embedded databases and checked by what the server stores: comments,
// line breaks, the Firebird 3 statements, isql's client-side commands, bodies,
// CREATE DATABASE and CONNECT inside a script, characters code page 1254
// lacks, the place of a failed statement and DDL that waits for a lock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ScriptDbTest.h"
#include "common/CodePage.h"
#include "db/DatabaseError.h"
#include "script/ScriptExecutor.h"
#include "script/TextLines.h"
#include "support/FirebirdTestDb.h"

namespace sqlc::script {
namespace {

using testsupport::cp;
using testsupport::TextRows;

class FirebirdScriptTest : public ScriptDbTest {
  protected:
    void SetUp() override {
        ScriptDbTest::SetUp();
        exec_.onSkipped = [this](const std::string& command) { skipped_.push_back(command); };
        exec_.onParseError = [this](const std::string& error, const std::string&, int) {
            parseErrors_.push_back(error);
        };
    }

    // The script as bytes from outside (UTF-8, CR LF or LF): converted the way
    // the program reads files, validated, then executed when valid and its
    // work committed. Returns the validation result.
    bool run(const std::string& bytes) {
        if (!ScriptDbTest::run(TextLines::decode(bytes))) return false;
        if (transaction().inTransaction()) transaction().commitRetaining();
        return true;
    }

    std::vector<std::string> skipped_;
    std::vector<std::string> parseErrors_;
};

TEST_F(FirebirdScriptTest, CommentsAndLineBreaksReachTheServerAsIsqlSendsThem) {
    // CR LF line breaks, line comments with quotes and terminators in them, a
    // "/*/" banner; the multi-line literal and the procedure source must hold
    // LF only, and the comments must not split or join statements.
    const std::string script =
        "/*/ banner /*/\r\n"
        "-- a comment; it's not a statement\r\n"
        "create table t (i int, -- don't\r\n"
        "  s varchar(20));\r\n"
        "create table u (j int); -- after ; the terminator\r\n"
        "insert into t values (1, 'a\r\nb');\r\n"
        "create procedure p returns (r int) as\r\n"
        "begin\r\n"
        "  r = 1; -- one\r\n"
        "  suspend;\r\n"
        "end;\r\n"
        "comment on table t is 'line\r\ncomment';\r\n"
        "DESCRIBE TABLE U 'described';\r\n";
    ASSERT_TRUE(run(script));
    EXPECT_EQ(queryStrings("select octet_length(s), position(ascii_char(13) in s) from t"),
              (TextRows{{"3", "0"}}));
    EXPECT_EQ(queryStrings("select position(ascii_char(13) in rdb$procedure_source) from "
                           "rdb$procedures where rdb$procedure_name = 'P'"),
              (TextRows{{"0"}}));
    EXPECT_EQ(
        queryStrings("select trim(rdb$relation_name), rdb$description from rdb$relations where "
                     "rdb$relation_name in ('T', 'U') order by 1"),
        (TextRows{{"T", "line\ncomment"}, {"U", "described"}}));
    EXPECT_EQ(queryStrings("select r from p"), (TextRows{{"1"}}));
}

TEST_F(FirebirdScriptTest, EveryFirebird3StatementRuns) {
    const std::string script =
        "create table t (a int not null primary key, b varchar(10));\n"
        "create sequence g;\n"
        "alter sequence g restart with 10;\n"
        "create or alter view v as select a from t;\n"
        "create index ix_b on t (b);\n"
        "set statistics index ix_b;\n"
        "create function f (x int) returns int as begin return x * 2; end;\n"
        "create package k as begin function h returns int; end;\n"
        "create package body k as begin function h returns int as begin return 7; end end;\n"
        "update or insert into t (a, b) values (1, 'one') matching (a);\n"
        "merge into t using (select 2 a, 'two' b from rdb$database) s on t.a = s.a\n"
        "  when not matched then insert (a, b) values (s.a, s.b);\n"
        "with x as (select a from t) select count(*) from x;\n"
        "savepoint s1;\n"
        "insert into t values (3, 'three');\n"
        "rollback to savepoint s1;\n"
        "release savepoint s1 only;\n"
        "execute block as declare i int = 0; begin\n"
        "  while (i < 2) do begin i = i + 1; insert into t values (:i + 10, 'blk'); end\n"
        "end;\n"
        "execute block returns (n int) as begin n = gen_id(g, 1); suspend; end;\n"
        "comment on sequence g is 'counter';\n"
        "commit;\n"
        "set transaction read only isolation level snapshot;\n"
        "select count(*) from t;\n"
        "commit;\n";
    ASSERT_TRUE(run(script)) << (parseErrors_.empty() ? "" : parseErrors_[0]);
    transaction().start();
    EXPECT_EQ(queryStrings("select a, b from t order by a"),
              (TextRows{{"1", "one"}, {"2", "two"}, {"11", "blk"}, {"12", "blk"}}));
    EXPECT_EQ(queryStrings("select f(4), k.h() from rdb$database"), (TextRows{{"8", "7"}}));
    EXPECT_EQ(queryStrings("select gen_id(g, 0) from rdb$database"), (TextRows{{"11"}}));
    EXPECT_EQ(queryStrings("select rdb$description from rdb$generators where "
                           "rdb$generator_name = 'G'"),
              (TextRows{{"counter"}}));
}

TEST_F(FirebirdScriptTest, TriggerSwitchedOffAndOnEndsAtTerminator) {
    // The statements of the engine's own example: a trigger switched off for a
    // load and on again.
    const std::string script =
        "create table t (a int, b int);\n"
        "create trigger tt for t before insert as begin new.b = 99; end;\n"
        "ALTER TRIGGER tt INACTIVE;\n"
        "insert into t (a) values (1);\n"
        "ALTER TRIGGER tt ACTIVE;\n"
        "insert into t (a) values (2);\n";
    ASSERT_TRUE(run(script));
    EXPECT_EQ(queryStrings("select a, b from t order by a"),
              (TextRows{{"1", "<null>"}, {"2", "99"}}));
}

TEST_F(FirebirdScriptTest, IsqlDisplayCommandsAreSkippedAndReportedOncePerKind) {
    const std::string script =
        "set list on;\nset echo on;\nshow tables;\nset list off;\n"
        "create table t (a int);\nset bail on;\noutput x.txt;\ninsert into t values (1);\n";
    ASSERT_TRUE(run(script));
    EXPECT_EQ(skipped_,
              (std::vector<std::string>{"SET LIST", "SET ECHO", "SHOW", "SET BAIL", "OUTPUT"}));
    EXPECT_EQ(queryStrings("select a from t"), (TextRows{{"1"}}));
}

TEST_F(FirebirdScriptTest, ExitCommitsAndQuitRollsBackAndBothEndTheScript) {
    exec("create table t (a int)");
    commit();
    struct Case {
        std::string ending;
        TextRows rows;
    };
    for (const Case& c : {Case{"EXIT", {{"1"}}}, Case{"QUIT", {}}}) {
        exec("delete from t");
        commit();
        const std::string script =
            "insert into t values (1);\n" + c.ending + ";\ninsert into t values (2);\n";
        ASSERT_TRUE(run(script)) << c.ending;
        EXPECT_FALSE(transaction().inTransaction()) << c.ending;
        transaction().start();
        EXPECT_EQ(queryStrings("select a from t"), c.rows) << c.ending;
    }
}

TEST_F(FirebirdScriptTest, CreateDatabaseWhileConnectedCommitsAndGoesOnInTheNewOne) {
    // The first database keeps the script's earlier work; the new one gets
    // the rest, with the session's WIN1254 connection character set, so a
    // Turkish literal arrives intact in a UTF8 database. CONNECT back keeps
    // the character set too.
    exec("create table t (a int)");
    commit();
    const std::string second = pathIn("second.fdb");
    const std::string script =
        "insert into t values (1);\n"
        "create database '" +
        second +
        "' page_size 4096 default character set utf8;\n"
        "create table k (s varchar(10));\n"
        "insert into k values ('ğüşİıöç');\n"
        "commit;\n"
        "connect '" +
        path() +
        "';\n"
        "insert into t values (2);\n";
    ASSERT_TRUE(run(script));
    EXPECT_EQ(db().databaseName(), path());
    EXPECT_EQ(queryStrings("select a from t order by a"), (TextRows{{"1"}, {"2"}}));
    testsupport::OwnConnection other(second);
    const auto rows = other.query("select s, octet_length(s) from k");
    other.finish();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].asText8(), cp("ğüşİıöç"));
    EXPECT_EQ(testsupport::valueText(rows[0][1]), "14");  // seven letters, two bytes each
}

TEST_F(FirebirdScriptTest, TextCodePage1254LacksIsRefusedBeforeAnythingRuns) {
    exec("create table t (s varchar(20))");
    commit();
    const std::string script =
        "insert into t values ('a');\n"
        "insert into t values ('b');\n"
        "insert into t values ('Жж');\n";
    EXPECT_FALSE(run(script));
    ASSERT_EQ(parseErrors_.size(), 1u);
    EXPECT_NE(parseErrors_[0].find("U+0416"), std::string::npos) << parseErrors_[0];
    EXPECT_NE(parseErrors_[0].find(cp("Satır 3")), std::string::npos) << parseErrors_[0];
    EXPECT_TRUE(exec_.failedOnLostCharacter());
    ASSERT_TRUE(exec_.failedStatement());
    EXPECT_EQ(exec_.failedStatement()->line, 2);
    EXPECT_EQ(queryStrings("select count(*) from t"), (TextRows{{"0"}}));
    // A Turkish letter and a literal "?" are no such characters.
    parseErrors_.clear();
    EXPECT_TRUE(run("insert into t values ('ş?');\n"));
    EXPECT_EQ(queryStrings("select s from t"), (TextRows{{"ş?"}}));
}

TEST_F(FirebirdScriptTest, FailedStatementIsPlacedInTheFileItCameFrom) {
    const std::string inner =
        writeFile("inner.sql", "insert into t values (1);\n\n\ninsert into missing values (2);\n");
    exec("create table t (a int)");
    commit();
    exec_.sqlParser().setScript(TextLines::split("commit;\n  input '" + inner + "';\ncommit;"));
    EXPECT_THROW(exec_.execute(), db::DatabaseError);
    ASSERT_TRUE(exec_.failedStatement());
    const ScriptSpan& failed = *exec_.failedStatement();
    EXPECT_EQ(failed.file, inner);
    EXPECT_EQ(failed.line, 3);
    EXPECT_EQ(failed.begin, (ScriptPosition{1, 2}));
    EXPECT_NE(exec_.failureMessage().find("MISSING"), std::string::npos) << exec_.failureMessage();
}

TEST_F(FirebirdScriptTest, DataDefinitionWaitsForAnotherAttachmentsLock) {
    // Another attachment changes the table without committing; the script's
    // DDL waits for it instead of failing with a deadlock, and goes on when
    // the other side commits.
    exec("create table t (a int)");
    commit();
    testsupport::OwnConnection other(path());
    other.query("alter table t add b int");
    std::thread committer([&other] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        other.commit();
    });
    bool ok = false;
    try {
        ok = run("alter table t add c int;\n");
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    committer.join();
    other.close();
    EXPECT_TRUE(ok);
    EXPECT_EQ(queryStrings("select count(*) from rdb$relation_fields where rdb$relation_name = "
                           "'T'"),
              (TextRows{{"3"}}));
}

}  // namespace
}  // namespace sqlc::script
