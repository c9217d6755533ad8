// Databases in the character sets Firebird users have, written by isql-fb,
// read through sqlcalistir-cli: every row's text exactly in the csv and table
// output and in each export read back by its reader; the bytes the program
// stores in WIN1254 and NONE columns; a Unicode script run by isql-fb and by
// the program into twin databases.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "common/CodePage.h"
#include "support/CharsetDatabases.h"
#include "support/FirebirdTestDb.h"
#include "support/Process.h"

namespace {

using sqlc::clitest::CliResult;
using sqlc::clitest::readFile;
using sqlc::clitest::runCli;
using sqlc::clitest::writeFile;
using sqlc::testsupport::quoted;
using sqlc::testsupport::runReader;
using sqlc::testsupport::shellOutput;
using sqlc::testsupport::testPassword;
using sqlc::testsupport::testUser;
using sqlc::testsupport::win1254;

using Database = sqlc::testsupport::CharsetDatabase;
using Row = sqlc::testsupport::CharsetRow;

// Number of characters of a UTF-8 text.
size_t characters(const std::string& utf8) { return sqlc::common::utf8Length(utf8); }

std::string padded(const std::string& text, size_t width) {
    return sqlc::testsupport::paddedText(text, width);
}

class CharsetTest : public ::testing::TestWithParam<Database> {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("sqlc-charset-" + std::to_string(::getpid()) + "-" + GetParam().name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        path_ = (folder_ / "db.fdb").string();
        sqlc::testsupport::makeCharsetDatabase(GetParam(), path_, folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    CliResult query(const std::vector<std::string>& options) {
        std::vector<std::string> args = {"query", path_, "SELECT ID, AD, KOD FROM P ORDER BY ID"};
        args.insert(args.end(), options.begin(), options.end());
        return runCli(args, folder_);
    }

    std::string file(const std::string& name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
    std::string path_;
};

TEST_P(CharsetTest, CsvShowsEveryTextExactlyWithCharPadding) {
    const Database& d = GetParam();
    std::string expected = "ID,AD,KOD\r\n";
    int id = 0;
    for (const Row& r : d.rows)
        expected += std::to_string(++id) + "," + r.ad + "," + padded(r.kod, 4) + "\r\n";
    const CliResult result = query({"--format", "csv"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, expected);
}

TEST_P(CharsetTest, TableAndTextExportLineUpInCharacters) {
    const Database& d = GetParam();
    size_t width = 2;
    for (const Row& r : d.rows) width = std::max(width, characters(r.ad));
    std::string expected = "ID  " + padded("AD", width + 2) + "KOD   \n";
    int id = 0;
    for (const Row& r : d.rows) {
        expected += padded(std::to_string(++id), 4) + padded(r.ad, width + 2) +
                    padded(padded(r.kod, 4), 6) + "\n";
    }
    const CliResult table = query({});
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.out, expected);

    // The text export has the same layout with CR LF: in code page 1254 when
    // every character fits it, else UTF-8 after a byte-order mark.
    const CliResult exported = query({"--export", file("t.txt")});
    ASSERT_EQ(exported.status, 0) << exported.err;
    std::string lines;
    for (char c : expected) lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const bool fits = !sqlc::common::Charset::legacy().firstUnencodable(expected);
    EXPECT_EQ(readFile(file("t.txt")), fits ? win1254(lines) : "\xEF\xBB\xBF" + lines);
}

TEST_P(CharsetTest, WorkbookHtmlAndXmlReadBackEqual) {
    const Database& d = GetParam();
    std::string cells = "0 0 text ID\n0 1 text AD\n0 2 text KOD\n";
    // The pages begin with the row that sets the column widths.
    std::string html = " |  | \nID | AD | KOD\n";
    std::string xml = "||\nID|AD|KOD\n";
    int id = 0;
    for (const Row& r : d.rows) {
        const std::string n = std::to_string(++id);
        cells += n + " 0 number " + n + ".0\n" + n + " 1 text " + r.ad + "\n" + n + " 2 text " +
                 padded(r.kod, 4) + "\n";
        html += n + " | " + r.ad + " | " + r.kod + "\n";
        xml += n + "|" + r.ad + "|" + r.kod + "\n";
    }
    ASSERT_EQ(query({"--export", file("t.xls")}).status, 0);
    EXPECT_EQ(runReader("read_xls.py", "cells " + quoted(file("t.xls"))), cells);
    ASSERT_EQ(query({"--export", file("t.html")}).status, 0);
    EXPECT_EQ(runReader("read_html.py", quoted(file("t.html"))), html);
    ASSERT_EQ(query({"--export", file("t.xml")}).status, 0);
    EXPECT_EQ(shellOutput("xsltproc " + quoted(file("t.xml")) + " | xsltproc --html " +
                          quoted(sqlc::testsupport::readerFile("table_cells.xsl")) + " - 2>&1"),
              xml);
}

INSTANTIATE_TEST_SUITE_P(Databases, CharsetTest,
                         ::testing::ValuesIn(sqlc::testsupport::charsetDatabases()),
                         sqlc::testsupport::charsetDatabaseName);

class StoredBytesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("sqlc-bytes-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string make(const std::string& name, const std::string& defaultSet) {
        const std::string path = (folder_ / name).string();
        const std::string script =
            "CREATE DATABASE '" + path + "' USER '" + testUser() + "' PASSWORD '" + testPassword() +
            "' DEFAULT CHARACTER SET " + defaultSet +
            ";\nCREATE TABLE T (ID INTEGER, S VARCHAR(40), N VARCHAR(40) CHARACTER SET NONE, "
            "W VARCHAR(40) CHARACTER SET WIN1254);\nCOMMIT;\n";
        writeFile(folder_ / "make.sql", script);
        EXPECT_EQ(shellOutput("isql-fb -q -i " + quoted((folder_ / "make.sql").string()) + " 2>&1"),
                  "");
        return path;
    }

    // The stored bytes of each column of a row in hexadecimal, as the
    // program's csv shows OCTETS.
    std::string octets(const std::string& path, int id, const char* column) {
        const std::string sql =
            std::string("SELECT CAST(") + column +
            " AS VARCHAR(80) CHARACTER SET OCTETS) FROM T WHERE ID = " + std::to_string(id);
        const CliResult r = runCli({"query", path, sql, "--format", "csv", "--no-header"}, folder_);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }

    std::filesystem::path folder_;
};

std::string hex(const std::string& bytes) {
    static const char* const kDigits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

TEST_F(StoredBytesTest, TurkishTextInWin1254AndNoneDatabasesKeepsItsBytes) {
    // What the program stores now (the connection chosen from the database),
    // by a statement (row 1) and by a script (row 3), against what a WIN1254
    // connection stores, the way it always was (row 2). One column differs
    // by the rule: a NONE column inside a WIN1254 database gets the UTF8
    // connection's bytes.
    const std::string turkish = "Şükrü İğdır ılıca ÇÖŞ";
    const std::string legacy = hex(win1254(turkish)) + "\r\n";
    for (const char* set : {"WIN1254", "NONE"}) {
        const std::string path = make(std::string(set) + ".fdb", set);
        const auto insert = [&turkish](int id) {
            return "INSERT INTO T VALUES (" + std::to_string(id) + ", '" + turkish + "', '" +
                   turkish + "', '" + turkish + "')";
        };
        ASSERT_EQ(runCli({"query", path, insert(1)}, folder_).status, 0) << set;
        ASSERT_EQ(runCli({"query", path, insert(2), "--charset", "WIN1254"}, folder_).status, 0);
        writeFile(folder_ / "s.sql", insert(3) + ";\n");
        const CliResult script = runCli({"script", path, (folder_ / "s.sql").string()}, folder_);
        ASSERT_EQ(script.status, 0) << script.err;
        for (int id = 1; id <= 3; ++id) {
            for (const char* column : {"S", "N", "W"}) {
                const bool utf8 =
                    std::string(set) == "WIN1254" && std::string(column) == "N" && id != 2;
                EXPECT_EQ(octets(path, id, column), utf8 ? hex(turkish) + "\r\n" : legacy)
                    << set << " " << column << " " << id;
            }
        }
    }
}

TEST_F(StoredBytesTest, AUnicodeScriptStoresWhatIsqlStores) {
    // The same UTF-8 script, with Cyrillic, an emoji and an introduced
    // literal, run by isql-fb -ch UTF8 and by the program into twin UTF8
    // databases; isql-fb extracts both.
    const std::string script =
        "CREATE TABLE U (ID INTEGER, S VARCHAR(30), T VARCHAR(30) CHARACTER SET WIN1251);\n"
        "INSERT INTO U VALUES (1, 'Жанна 😀', 'Жук');\n"
        "INSERT INTO U VALUES (2, _UTF8 'Ωμέγα ş', 'Привет');\n"
        "INSERT INTO U VALUES (3, '中文字', NULL);\n"
        "COMMIT;\n";
    std::string extracts[2];
    for (int i = 0; i < 2; ++i) {
        const std::string path = (folder_ / ("u" + std::to_string(i) + ".fdb")).string();
        writeFile(folder_ / "create.sql", "CREATE DATABASE '" + path + "' USER '" + testUser() +
                                              "' PASSWORD '" + testPassword() +
                                              "' DEFAULT CHARACTER SET UTF8;\n");
        ASSERT_EQ(
            shellOutput("isql-fb -q -i " + quoted((folder_ / "create.sql").string()) + " 2>&1"),
            "");
        writeFile(folder_ / "u.sql", script);
        const std::string file = (folder_ / "u.sql").string();
        if (i == 0) {
            ASSERT_EQ(shellOutput("isql-fb -q -ch UTF8 -i " + quoted(file) + " " + quoted(path) +
                                  " 2>&1"),
                      "");
        } else {
            const CliResult r = runCli({"script", path, file}, folder_);
            ASSERT_EQ(r.status, 0) << r.err;
        }
        writeFile(folder_ / "x.sql",
                  "SET LIST ON;\nSELECT ID, S, T, OCTET_LENGTH(S) FROM U ORDER BY ID;\n");
        extracts[i] = shellOutput("isql-fb -q -ch UTF8 -i " + quoted((folder_ / "x.sql").string()) +
                                  " " + quoted(path) + " 2>&1");
    }
    EXPECT_NE(extracts[0].find("Жанна 😀"), std::string::npos) << extracts[0];
    EXPECT_EQ(extracts[1], extracts[0]);
}

TEST_F(StoredBytesTest, ACharacterTheConnectionLacksIsRefusedNamingItsSet) {
    // A NONE database is written over WIN1254: a Cyrillic literal cannot
    // travel, unless it is introduced for a column that holds it.
    const std::string path = make("none.fdb", "NONE");
    writeFile(folder_ / "u.sql",
              "ALTER TABLE T ADD U VARCHAR(20) CHARACTER SET UTF8;\nCOMMIT;\n"
              "INSERT INTO T (ID, U) VALUES (1, _UTF8 'Жук');\n"
              "INSERT INTO T (ID, S) VALUES (2, 'Жук');\n");
    const CliResult r = runCli({"script", path, (folder_ / "u.sql").string()}, folder_);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Satır 4: U+0416 karakteri WIN1254 karakter kümesinde yok"),
              std::string::npos)
        << r.err;
    // Valid until then: nothing ran.
    const CliResult count = runCli(
        {"query", path, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = 'U'",
         "--format", "csv", "--no-header"},
        folder_);
    EXPECT_EQ(count.out, "0\r\n");
    writeFile(folder_ / "v.sql",
              "ALTER TABLE T ADD U VARCHAR(20) CHARACTER SET UTF8;\nCOMMIT;\n"
              "INSERT INTO T (ID, U) VALUES (1, _UTF8 'Жук');\n");
    const CliResult ok = runCli({"script", path, (folder_ / "v.sql").string()}, folder_);
    EXPECT_EQ(ok.status, 0) << ok.err;
    // Its Cyrillic needs a connection that carries it to be read.
    const CliResult back = runCli(
        {"query", path, "SELECT U FROM T", "--format", "csv", "--no-header", "--charset", "UTF8"},
        folder_);
    EXPECT_EQ(back.out, "Жук\r\n");
}

}  // namespace
