// Small scripts run once by sqlcalistir-cli and once by Firebird's isql-fb on
// identical databases: how a run ends (commit, no extra rollback), where
// relative INPUT names are looked for, and going on past failing statements
// (--continue against isql without -b). Both must leave the same rows.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "support/FirebirdTestDb.h"
#include "support/Process.h"

namespace {

using sqlc::clitest::runCli;
using sqlc::clitest::writeFile;
using sqlc::testsupport::quoted;
using sqlc::testsupport::runCommand;
using sqlc::testsupport::TextRows;

TextRows rowsOf(const std::string& path, const std::string& sql) {
    sqlc::testsupport::OwnConnection c(path);
    const TextRows rows = sqlc::testsupport::utf8Rows(c.query(sql));
    c.finish();
    return rows;
}

class IsqlPeerTest : public ::testing::Test {
  protected:
    void SetUp() override { folder_ = sqlc::testsupport::makeTempFolder("sqlc-isql-peer-"); }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::string file(const std::string& name) const { return (folder_ / name).string(); }

    // Runs a setup script with isql-fb (it creates the database) and copies
    // the file for each side: ours.fdb and isql.fdb.
    void makeDatabases(const std::string& setup) {
        writeFile(file("setup.sql"),
                  "create database " + quoted(file("ours.fdb")) + ";\n" + setup + "\ncommit;\n");
        const auto made = runCommand("isql-fb -q -i " + quoted(file("setup.sql")) + " 2>&1");
        ASSERT_EQ(made.status, 0) << made.out;
        std::filesystem::copy_file(file("ours.fdb"), file("isql.fdb"));
    }
    // isql-fb on isql.fdb with the script file, started in `workFolder`;
    // its exit status (0 or 1) and its messages.
    sqlc::testsupport::CommandResult isql(const std::string& script,
                                          const std::string& workFolder) {
        auto r = runCommand("cd " + quoted(workFolder) + " && isql-fb -q " +
                            quoted(file("isql.fdb")) + " -i " + quoted(script) + " 2>&1");
        r.status = WIFEXITED(r.status) ? WEXITSTATUS(r.status) : -1;
        return r;
    }

    std::filesystem::path folder_;
};

TEST_F(IsqlPeerTest, RunEndsWithOneCommitAndNoRollbackAsIsqlsDoes) {
    // Sequences count the transactions' ends: they are not undone.
    makeDatabases(
        "create sequence g_commit; create sequence g_rollback; create table t (a int);\n"
        "commit;\nset term ^ ;\n"
        "create trigger on_commit on transaction commit as declare x bigint;\n"
        "  begin x = gen_id(g_commit, 1); end^\n"
        "create trigger on_rollback on transaction rollback as declare x bigint;\n"
        "  begin x = gen_id(g_rollback, 1); end^\n"
        "set term ; ^");
    const std::string ends =
        "select gen_id(g_commit, 0), gen_id(g_rollback, 0), (select count(*) from t) "
        "from rdb$database";
    const TextRows before = rowsOf(file("ours.fdb"), ends);
    ASSERT_EQ(before, rowsOf(file("isql.fdb"), ends));
    writeFile(file("run.sql"), "insert into t values (1);\ninsert into t values (2);\n");
    const auto ours = runCli({"script", file("ours.fdb"), file("run.sql")}, folder_);
    ASSERT_EQ(ours.status, 0) << ours.err;
    ASSERT_EQ(isql(file("run.sql"), folder_.string()).status, 0);
    const TextRows after = rowsOf(file("ours.fdb"), ends);
    EXPECT_EQ(after[0][1], before[0][1]) << "a rollback was logged";
    EXPECT_EQ(after[0][2], "2");
    const TextRows isqlAfter = rowsOf(file("isql.fdb"), ends);
    EXPECT_EQ(after[0][1], isqlAfter[0][1]);
    EXPECT_EQ(after[0][2], isqlAfter[0][2]);
    // No more commits than isql's either (isql commits a transaction of its
    // own besides the script's).
    EXPECT_LE(std::stol(after[0][0]), std::stol(isqlAfter[0][0]));
    // A query ends the same way.
    const auto query = runCli({"query", file("ours.fdb"), "insert into t values (3)"}, folder_);
    ASSERT_EQ(query.status, 0) << query.err;
    EXPECT_EQ(rowsOf(file("ours.fdb"), ends)[0][1], before[0][1]);
}

TEST_F(IsqlPeerTest, RelativeInputNamesAreTakenFromTheIncludingFilesFolder) {
    // dir/a.sql names sub/b.sql, which names d.sql; the working folder holds
    // files of the same names that must not be read.
    makeDatabases("create table log (s varchar(20));");
    for (const char* folder : {"dir/sub", "sub", "work/sub"})
        std::filesystem::create_directories(folder_ / folder);
    writeFile(file("dir/a.sql"), "input 'sub/b.sql';\ninsert into log values ('dir/a');\n");
    writeFile(file("dir/sub/b.sql"),
              "insert into log values ('dir/sub/b');\ninput d.sql;\n");
    writeFile(file("dir/sub/d.sql"), "insert into log values ('dir/sub/d');\n");
    writeFile(file("work/sub/b.sql"), "insert into log values ('work/sub/b');\n");
    writeFile(file("work/d.sql"), "insert into log values ('work/d');\n");
    writeFile(file("dir/d.sql"), "insert into log values ('dir/d');\n");
    const std::string work = file("work");
    const auto ours = runCommand("cd " + quoted(work) + " && " + quoted(SQLC_CLI_PATH) +
                                 " script " + quoted(file("ours.fdb")) + " ../dir/a.sql 2>&1");
    ASSERT_EQ(ours.status, 0) << ours.out;
    ASSERT_EQ(isql("../dir/a.sql", work).status, 0);
    const std::string all = "select s from log order by s";
    EXPECT_EQ(rowsOf(file("ours.fdb"), all),
              (TextRows{{"dir/a"}, {"dir/sub/b"}, {"dir/sub/d"}}));
    EXPECT_EQ(rowsOf(file("ours.fdb"), all), rowsOf(file("isql.fdb"), all));
}

TEST_F(IsqlPeerTest, ContinueReportsEveryFailureAndLeavesWhatIsqlWithoutBailLeaves) {
    makeDatabases("create table t (a int primary key);");
    writeFile(file("sub.sql"), "insert into t values (4);\ninsert into t values (4);\n");
    writeFile(file("run.sql"),
              "insert into t values (1);\n"
              "insert into no_such_table values (1);\n"
              "set no_such_option on;\n"
              "insert into t values (2);\n"
              "create table t (b int);\n"
              "input " + file("sub.sql") + ";\n"
              "insert into t values (5);\n");
    const auto ours = runCli({"script", file("ours.fdb"), file("run.sql"), "--continue"}, folder_);
    const auto theirs = isql(file("run.sql"), folder_.string());
    EXPECT_EQ(ours.status, 1);
    EXPECT_EQ(theirs.status, 1) << theirs.out;
    // Each failure on a line of its own, placed as FILE:LINE, then the count.
    std::vector<std::string> lines;
    for (size_t at = 0; at < ours.err.size();) {
        const size_t end = ours.err.find('\n', at);
        lines.push_back(ours.err.substr(at, end - at));
        at = end + 1;
    }
    std::vector<std::string> places;
    for (const std::string& l : lines) {
        if (l.rfind(file(""), 0) == 0) places.push_back(l.substr(0, l.find(": ")));
    }
    EXPECT_EQ(places, (std::vector<std::string>{file("run.sql") + ":2", file("run.sql") + ":3",
                                                file("run.sql") + ":5", file("sub.sql") + ":2"}))
        << ours.err;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Script çalıştırıldı; 4 komut başarısız oldu.");
    const std::string all = "select a from t order by a";
    EXPECT_EQ(rowsOf(file("ours.fdb"), all), (TextRows{{"1"}, {"2"}, {"4"}, {"5"}}));
    EXPECT_EQ(rowsOf(file("ours.fdb"), all), rowsOf(file("isql.fdb"), all));
    // Without --continue the invalid statement is found before anything runs.
    std::filesystem::copy_file(file("isql.fdb"), file("again.fdb"));
    const auto stopping = runCli({"script", file("again.fdb"), file("run.sql")}, folder_);
    EXPECT_EQ(stopping.status, 1);
    EXPECT_EQ(stopping.err.rfind(file("run.sql") + ":3: Invalid statement", 0), 0u)
        << stopping.err;
}

}  // namespace
