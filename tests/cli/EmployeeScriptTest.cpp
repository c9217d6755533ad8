// Firebird's own example script employee.sql (Debian's firebird3.0-examples)
// run as published, apart from the path of its CREATE DATABASE, once by
// sqlcalistir-cli without a database argument and once by Firebird's isql-fb
// (with the program's connection character set, WIN1254) on an identical
// database; both must leave the same metadata (isql-fb -x) and the same rows
// in every table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "support/FirebirdTestDb.h"
#include "support/Process.h"

namespace {

using sqlc::clitest::readFile;
using sqlc::clitest::runCli;
using sqlc::clitest::writeFile;

constexpr const char* kEmployeeSql =
    "/usr/share/doc/firebird3.0-common-doc/examples/employee.sql.gz";

using sqlc::testsupport::shellOutput;

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Every row of every user table, as sorted lines "TABLE|v1|v2|...".
std::vector<std::string> tableRows(const std::string& path) {
    sqlc::testsupport::OwnConnection c(path);
    std::vector<std::string> lines;
    const auto tables = c.query(
        "select trim(rdb$relation_name) from rdb$relations where rdb$system_flag = 0 and "
        "rdb$view_blr is null order by 1");
    for (const auto& table : tables) {
        const std::string name = table[0].asText8();
        for (const auto& row : c.query("select * from " + name)) {
            std::string line = name;
            for (const auto& v : row) line += "|" + sqlc::testsupport::valueText(v);
            lines.push_back(line);
        }
    }
    c.finish();
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST(EmployeeScript, RunsAsPublishedAndLeavesWhatIsqlLeaves) {
    ASSERT_TRUE(std::filesystem::exists(kEmployeeSql))
        << "firebird3.0-examples is not installed (scripts/setup.sh installs it)";
    const auto folder = sqlc::testsupport::makeTempFolder("sqlc-employee-");
    const std::string published = shellOutput(std::string("gzip -dc ") + kEmployeeSql);
    ASSERT_NE(published.find("create database 'employee.fdb';"), std::string::npos);
    const std::string ours = (folder / "ours.fdb").string();
    const std::string theirs = (folder / "isql.fdb").string();
    const auto ourScript = folder / "employee-ours.sql";
    const auto isqlScript = folder / "employee-isql.sql";
    writeFile(ourScript, replaceAll(published, "'employee.fdb'", "'" + ours + "'"));
    writeFile(isqlScript, replaceAll(published, "'employee.fdb'", "'" + theirs + "'"));

    const auto result = runCli({"script", ourScript.string()}, folder);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "Script başarıyla çalıştırıldı.\n");
    // isql with the program's own connection character set: the type of an
    // expression such as a computed column follows it.
    const std::string isqlOut =
        shellOutput("isql-fb -q -ch WIN1254 -i '" + isqlScript.string() + "' 2>&1");
    EXPECT_EQ(isqlOut, "");

    // Metadata as isql extracts it, with each database's own path taken out.
    const std::string ourDdl =
        replaceAll(shellOutput("isql-fb -x '" + ours + "' 2>&1"), ours, "DATABASE");
    const std::string isqlDdl =
        replaceAll(shellOutput("isql-fb -x '" + theirs + "' 2>&1"), theirs, "DATABASE");
    EXPECT_NE(ourDdl.find("CREATE TRIGGER SAVE_SALARY_CHANGE"), std::string::npos) << ourDdl;
    EXPECT_EQ(ourDdl, isqlDdl);

    const std::vector<std::string> ourRows = tableRows(ours);
    EXPECT_GT(ourRows.size(), 100u);
    EXPECT_EQ(ourRows, tableRows(theirs));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace
