// sqlcalistir-cli run as a process against real database files made by the
// embedded engine: each subcommand's success path, every exit status, Turkish
// text in and out, the four export formats read back by independent readers,
// script parse errors with their lines, and standard input.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliProcess.h"
#include "common/Version.h"
#include "script/TextLines.h"
#include "support/FirebirdTestDb.h"
#include "support/Process.h"

namespace {

using sqlc::clitest::CliChild;
using sqlc::clitest::CliResult;
using sqlc::clitest::readFile;
using sqlc::clitest::runCli;
using sqlc::clitest::writeFile;
using sqlc::testsupport::cp;
using sqlc::testsupport::runReader;
using sqlc::testsupport::shellOutput;
using sqlc::testsupport::TextRows;

// The UTF-8 text padded with spaces to `width` characters plus the two
// spaces every cell of the text layout gets.
std::string cell(const std::string& utf8, size_t width) {
    size_t chars = 0;
    for (unsigned char c : utf8) chars += (c & 0xC0) != 0x80;
    return utf8 + std::string(width + 2 - chars, ' ');
}

constexpr const char* kSqlOk = "SQL Kod başarıyla çalıştırıldı.\n";
// The success message and "N satır, X sn" with the time left out.
std::string withoutTime(const std::string& err) {
    return std::regex_replace(err, std::regex("[0-9.]+,[0-9]{2} sn\n"), "X sn\n");
}

constexpr const char* kScriptOk = "Script başarıyla çalıştırıldı.\n";
constexpr const char* kSelectKisi = "SELECT ID, AD, DOGUM, MAAS FROM KISI ORDER BY ID";

// Runs statements (code page 1254) on the database file in this process and
// commits; the connection is closed again so that the program can open the
// file.
void execOn(const std::string& path, const std::vector<std::string>& statements) {
    sqlc::testsupport::OwnConnection c(path);
    for (const auto& s : statements) c.query(s);
    c.finish();
}

// All rows of a select on the database file, texts in UTF-8.
TextRows rowsOf(const std::string& path, const std::string& sql) {
    sqlc::testsupport::OwnConnection c(path);
    const TextRows rows = sqlc::testsupport::utf8Rows(c.query(sql));
    c.finish();
    return rows;
}

// The table KISI: ID, AD, DOGUM, MAAS and two rows with Turkish names, one
// of them without a date.
void addKisi(const std::string& path) {
    execOn(path,
           {"CREATE TABLE KISI (ID INTEGER, AD VARCHAR(30), DOGUM DATE, MAAS NUMERIC(10,2))"});
    execOn(path, {cp("INSERT INTO KISI VALUES (1, 'Şükrü Öztürk', '1980-05-17', 1234.5)"),
                  cp("INSERT INTO KISI VALUES (2, 'İğdır ılıcası', NULL, 99.99)")});
}

// Each test gets its own folder and a new empty database file in it.
class CliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = sqlc::testsupport::makeTempFolder("sqlc-cli-test-");
        db_ = (folder_ / "test.fdb").string();
        try {
            sqlc::testsupport::createDatabaseFile(db_);
        } catch (const std::exception& e) {
            FAIL() << "The embedded Firebird engine could not make a test database: " << e.what();
        }
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    CliResult cli(const std::vector<std::string>& args, const std::string& input = {},
                  const std::vector<std::string>& env = {}) {
        return runCli(args, folder_, input, env);
    }
    std::string file(const std::string& name) const { return (folder_ / name).string(); }
    const std::filesystem::path& folder() const { return folder_; }
    const std::string& db() const { return db_; }

    void exec(const std::vector<std::string>& statements) { execOn(db_, statements); }
    TextRows rows(const std::string& sql) { return rowsOf(db_, sql); }
    bool tableExists(const std::string& name) {
        return !rows("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '" + name + "'")
                    .empty();
    }
    void makeKisi() { addKisi(db_); }

  private:
    std::filesystem::path folder_;
    std::string db_;
};

// The two salaries of KISI as the grid shows them in the test's session.
std::string maas1() { return sqlc::clitest::sessionText("1,234.50", "1.234,50"); }
std::string maas2() { return sqlc::clitest::sessionText("99.99", "99,99"); }

// ---- query ---------------------------------------------------------------

TEST_F(CliTest, QueryPrintsTheTextLayoutInUtf8) {
    makeKisi();
    const CliResult r = cli({"query", db(), kSelectKisi});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(withoutTime(r.err), std::string(kSqlOk) + "2 satır, X sn\n");
    // Widths in characters of code page 1254: 2, 13, 10 and 8.
    const std::string expected = cell("ID", 2) + cell("AD", 13) + cell("DOGUM", 10) +
                                 cell("MAAS", 8) + "\n" + cell("1", 2) + cell("Şükrü Öztürk", 13) +
                                 cell("17.05.1980", 10) + cell(maas1(), 8) + "\n" + cell("2", 2) +
                                 cell("İğdır ılıcası", 13) + cell("", 10) + cell(maas2(), 8) + "\n";
    EXPECT_EQ(r.out, expected);
}

TEST_F(CliTest, QueryPrintsEveryRowOfALargeResult) {
    exec({"CREATE TABLE SAYI (N INTEGER)"});
    exec(
        {"EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 5000) DO BEGIN "
         "INSERT INTO SAYI VALUES (:I); I = I + 1; END END"});
    const CliResult r = cli({"query", db(), "SELECT N FROM SAYI ORDER BY N"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The header and all 5,000 rows, though the grid fetches rows on demand;
    // the column is four characters wide.
    size_t lines = 0;
    for (char c : r.out) lines += c == '\n';
    EXPECT_EQ(lines, 5001u);
    EXPECT_EQ(r.out.substr(0, 14), cell("N", 4) + "\n" + cell("1", 4) + "\n");
    EXPECT_EQ(r.out.substr(r.out.size() - 7), cell("5000", 4) + "\n");
}

TEST_F(CliTest, TurkishArgumentsAreStoredInCodePage1254AndPrintedInUtf8) {
    exec({"CREATE TABLE SEHIR (ID INTEGER, AD VARCHAR(20))"});
    // UTF-8 argument, and one in code page 1254 (not valid UTF-8).
    ASSERT_EQ(cli({"query", db(), "INSERT INTO SEHIR VALUES (1, 'Çağrı Işık')"}).status, 0);
    const CliResult cp1254 = cli({"query", db(), cp("INSERT INTO SEHIR VALUES (2, 'Şırnak')")});
    ASSERT_EQ(cp1254.status, 0) << cp1254.err;
    EXPECT_EQ(cp1254.out, "");  // no result set, nothing printed
    EXPECT_EQ(rows("SELECT AD FROM SEHIR ORDER BY ID"), (TextRows{{"Çağrı Işık"}, {"Şırnak"}}));
    EXPECT_EQ(rows("SELECT OCTET_LENGTH(AD) FROM SEHIR WHERE ID = 1"), (TextRows{{"10"}}));

    const CliResult r = cli({"query", db(), "SELECT AD FROM SEHIR WHERE AD LIKE 'Ç%'"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, cell("AD", 10) + "\n" + cell("Çağrı Işık", 10) + "\n");
}

TEST_F(CliTest, QueryReadsTheStatementFromStandardInput) {
    makeKisi();
    const CliResult r = cli({"query", db(), "-"}, "SELECT AD\nFROM KISI\nWHERE ID = 2\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, cell("AD", 13) + "\n" + cell("İğdır ılıcası", 13) + "\n");
    // Code page 1254 bytes on standard input are taken as such.
    const CliResult update =
        cli({"query", db(), "-"}, cp("UPDATE KISI SET AD = 'Ağrı' WHERE ID = 2"));
    ASSERT_EQ(update.status, 0) << update.err;
    EXPECT_EQ(rows("SELECT AD FROM KISI WHERE ID = 2"), (TextRows{{"Ağrı"}}));
}

TEST_F(CliTest, QueryWithALetterCodePage1254LacksIsRefused) {
    // On a WIN1254 connection (the user's choice), as an argument and on
    // standard input: the statement cannot carry the letter, so it is
    // refused before it runs, naming the letter, its line and the set.
    makeKisi();
    struct Case {
        std::string operand, input, message;
    };
    for (const Case& c :
         {Case{"UPDATE KISI SET AD = 'Ωμέγα' WHERE ID = 2", "",
               "Satır 1: U+03A9 karakteri WIN1254 karakter kümesinde yok; deyim çalıştırılmadı."},
          Case{"-", "UPDATE KISI\nSET AD = 'Жанна'\nWHERE ID = 2",
               "Satır 2: U+0416 karakteri WIN1254 karakter kümesinde yok; deyim "
               "çalıştırılmadı."}}) {
        const CliResult r = cli({"query", db(), c.operand, "--charset", "WIN1254"}, c.input);
        EXPECT_EQ(r.status, 1) << c.operand;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(rows("SELECT AD FROM KISI WHERE ID = 2"), (TextRows{{"İğdır ılıcası"}}));
}

// ---- statements that once lost data or crashed -----------------------------

// T with three rows, for the faults that changed rows they should not have.
void addThreeRows(const std::string& path) {
    execOn(path, {"CREATE TABLE T (ID INTEGER, S VARCHAR(10))"});
    execOn(path, {"INSERT INTO T VALUES (1, 'a')", "INSERT INTO T VALUES (2, 'b')",
                  "INSERT INTO T VALUES (3, 'c')"});
}
const TextRows kThreeRows{{"1", "a"}, {"2", "b"}, {"3", "c"}};

TEST_F(CliTest, NulByteOutsideALiteralRefusesTheStatementAtItsPlace) {
    // The server would read the statement only up to the byte: without the
    // WHERE clause it changed every row. Nothing of such a script runs.
    addThreeRows(db());
    const std::string nul(1, '\0');
    writeFile(file("n.sql"), "DELETE FROM T " + nul + " WHERE ID = 3;\n");
    writeFile(file("yorum.sql"),
              "INSERT INTO T VALUES (4, 'd');\nDELETE FROM T -- " + nul + "\n WHERE ID = 3;\n");
    const std::string refused =
        "deyimde dizgi dışında bir NUL karakteri (U+0000) var; deyim çalıştırılmadı.";
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        std::string message;
    } cases[] = {
        {"script", {"script", db(), file("n.sql")}, "", file("n.sql") + ":1: Satır 1: " + refused},
        {"in a comment, after a statement",
         {"script", db(), file("yorum.sql")},
         "",
         file("yorum.sql") + ":2: Satır 2: " + refused},
        {"validate", {"validate", file("n.sql")}, "", file("n.sql") + ":1: Satır 1: " + refused},
        {"query", {"query", db(), "-"}, "UPDATE T SET S='x' " + nul + " WHERE ID=1",
         "Satır 1: " + refused},
        {"query, second line", {"query", db(), "-"}, "UPDATE T SET S='x'\n" + nul + " WHERE ID=1",
         "Satır 2: " + refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult r = cli(c.args, c.input);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.message + "\n");
    }
    EXPECT_EQ(rows("SELECT ID, S FROM T ORDER BY ID"), kThreeRows);
    // Inside a literal the byte is data and is stored as it is.
    const CliResult literal = cli({"query", db(), "-"}, "INSERT INTO T VALUES (4, 'x" + nul + "y')");
    ASSERT_EQ(literal.status, 0) << literal.err;
    EXPECT_EQ(rows("SELECT OCTET_LENGTH(S), POSITION(ASCII_CHAR(0) IN S) FROM T WHERE ID = 4"),
              (TextRows{{"3", "2"}}));
}

TEST_F(CliTest, TransactionStatementAsTheQueryIsRefusedWithoutACrash) {
    // It ended the transaction inside the client library; the rollback after
    // it then used the freed handle (SIGSEGV).
    addThreeRows(db());
    for (const char* sql : {"COMMIT", "ROLLBACK", "COMMIT WORK", "rollback work"}) {
        const CliResult r = cli({"query", db(), sql});
        EXPECT_EQ(r.status, 1) << sql << ": " << r.err;
        EXPECT_EQ(r.err.rfind("COMMIT, ROLLBACK ve SET TRANSACTION tek deyim olarak "
                              "çalıştırılmaz",
                              0),
                  0u)
            << r.err;
    }
    EXPECT_EQ(rows("SELECT ID, S FROM T ORDER BY ID"), kThreeRows);
}

TEST_F(CliTest, ParameterThatNothingFillsRefusesTheStatement) {
    // It became NULL: every S of the WHERE clause's rows was cleared.
    addThreeRows(db());
    writeFile(file("p.sql"), "UPDATE T SET S = 'z' WHERE ID = 2;\nUPDATE T SET S = :YENI\n  WHERE ID = 1;\n");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"query", db(), "UPDATE T SET S = :YENI WHERE ID = 1"},
         "Parametre değeri verilmedi: :YENI\n"},
        {{"query", db(), "UPDATE T SET S = ? WHERE ID = 1"},
         "Parametre değeri verilmedi: ? (1. parametre)\n"},
        {{"script", db(), file("p.sql")},
         file("p.sql") +
             ":2: Parametre değeri verilmedi: :YENI\n\nScript geri alındı; son COMMIT'e kadar "
             "olan değişiklikler kaldı.\n"},
    };
    for (const auto& c : cases) {
        const CliResult r = cli(c.args);
        EXPECT_EQ(r.status, 1) << c.args[2];
        EXPECT_EQ(r.err, c.message);
    }
    EXPECT_EQ(rows("SELECT ID, S FROM T ORDER BY ID"), kThreeRows);
}

// ---- export --------------------------------------------------------------

TEST_F(CliTest, TextExportHoldsCodePage1254LinesWithCrLf) {
    makeKisi();
    const CliResult r = cli({"query", db(), kSelectKisi, "--export", file("rapor.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string expected =
        cell("ID", 2) + cell("AD", 13) + cell("DOGUM", 10) + cell("MAAS", 8) + "\r\n" +
        cell("1", 2) + cell("Şükrü Öztürk", 13) + cell("17.05.1980", 10) + cell(maas1(), 8) +
        "\r\n" + cell("2", 2) + cell("İğdır ılıcası", 13) + cell("", 10) + cell(maas2(), 8) +
        "\r\n";
    EXPECT_EQ(readFile(file("rapor.txt")), sqlc::testsupport::win1254(expected));
}

TEST_F(CliTest, HtmlExportIsReadByPythonsParser) {
    makeKisi();
    // A Turkish file name; the extension is compared without regard to case
    // and written as the export button writes it.
    const CliResult r = cli({"query", db(), kSelectKisi, "--export=" + file("Rapor Çıktısı.HTML")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The writer's first row only sets the column widths.
    ASSERT_TRUE(std::filesystem::exists(file("Rapor Çıktısı.html")));
    EXPECT_EQ(runReader("read_html.py", "'" + file("Rapor Çıktısı.html") + "'"),
              " |  |  | \n"
              "ID | AD | DOGUM | MAAS\n"
              "1 | Şükrü Öztürk | 17.05.1980 | " +
                  maas1() +
                  "\n"
                  "2 | İğdır ılıcası |  | " +
                  maas2() + "\n");
    // The grid's default look: 100-pixel columns, Tahoma 8 in the Turkish
    // character set, headers on the light button face, cells on white,
    // borders in the button shadow, numbers aligned right.
    const std::string page = readFile(file("Rapor Çıktısı.html"));
    for (const char* part :
         {"<TD  WIDTH=100 HEIGHT=0></TD>",
          "font-family: 'Tahoma'; mso-font-charset: 162; font-size: 8pt",
          "background-color: rgb(240,240,240)", "background-color: rgb(255,255,255)",
          "border-left-color: rgb(160,160,160)", "ALIGN=LEFT CLASS=Style0 HEIGHT=0px>ID<",
          "ALIGN=RIGHT CLASS=Style1 HEIGHT=0px>1<"}) {
        EXPECT_NE(page.find(part), std::string::npos) << part;
    }
}

TEST_F(CliTest, XmlExportIsTransformedByXsltprocWithItsStyleSheet) {
    makeKisi();
    const CliResult r = cli({"query", db(), kSelectKisi, "--export", file("rapor.xml")});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(std::filesystem::exists(file("rapor.xsl")));
    EXPECT_EQ(shellOutput("xsltproc -o '" + file("sayfa.html") + "' '" + file("rapor.xsl") + "' '" +
                          file("rapor.xml") + "' 2>/dev/null"),
              "");
    // A width row first; an empty cell holds the writer's "." in the
    // background colour.
    EXPECT_EQ(runReader("read_html.py", "'" + file("sayfa.html") + "' utf-8"),
              " |  |  | \n"
              "ID | AD | DOGUM | MAAS\n"
              "1 | Şükrü Öztürk | 17.05.1980 | " +
                  maas1() +
                  "\n"
                  "2 | İğdır ılıcası | . | " +
                  maas2() + "\n");
}

TEST_F(CliTest, WorkbookExportHoldsNativeValuesReadByXlrd) {
    makeKisi();
    const CliResult r = cli({"query", db(), kSelectKisi, "--export", file("rapor.xls")});
    ASSERT_EQ(r.status, 0) << r.err;
    // Numbers and dates natively, texts as texts, header captions as texts.
    EXPECT_EQ(runReader("read_xls.py", "cells '" + file("rapor.xls") + "'"),
              "0 0 text ID\n0 1 text AD\n0 2 text DOGUM\n0 3 text MAAS\n"
              "1 0 number 1.0\n1 1 text Şükrü Öztürk\n1 2 date 1980-05-17 00:00:00\n"
              "1 3 number 1234.5\n"
              "2 0 number 2.0\n2 1 text İğdır ılıcası\n2 2 empty \n2 3 number 99.99\n");
}

TEST_F(CliTest, XlsxExportHoldsNativeValuesReadByOpenpyxl) {
    makeKisi();
    const CliResult r = cli({"query", db(), kSelectKisi, "--export", file("rapor.xlsx")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("2 satır"), std::string::npos) << r.err;
    // The grid's widths (100 pixels), the header frozen; numbers and dates
    // natively with the grid's formats.
    EXPECT_EQ(runReader("read_xlsx.py", "cells '" + file("rapor.xlsx") + "'"),
              "sheet rapor\nfreeze A2\nwidth A 14.29\nwidth B 14.29\nwidth C 14.29\n"
              "width D 14.29\n"
              "cell A1 str General ID\ncell B1 str General AD\ncell C1 str General DOGUM\n"
              "cell D1 str General MAAS\n"
              "cell A2 int General 1\ncell B2 str General Şükrü Öztürk\n"
              "cell C2 datetime dd\\.mm\\.yyyy 1980-05-17T00:00:00\n"
              "cell D2 float General 1234.5\n"
              "cell A3 int General 2\ncell B3 str General İğdır ılıcası\n"
              "cell D3 float General 99.99\n");
}

// ---- CSV, TSV, streaming and signals ---------------------------------------

// The JSON array read_delimited.py prints for a record.
std::string jsonRecord(const std::vector<std::string>& fields) {
    std::string out = "[";
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += ", ";
        out += '"';
        for (char c : fields[i]) {
            const char* escaped = c == '"'    ? "\\\""
                                  : c == '\\' ? "\\\\"
                                  : c == '\n' ? "\\n"
                                  : c == '\r' ? "\\r"
                                  : c == '\t' ? "\\t"
                                              : nullptr;
            if (escaped)
                out += escaped;
            else
                out += c;
        }
        out += '"';
    }
    return out + "]\n";
}

// Every column type; Turkish text with a comma, quotes and line breaks; a
// row of NULLs; an empty text, a large double and a far date.
void addEveryType(const std::string& path) {
    execOn(path, {"CREATE TABLE TUM (ID INTEGER, S SMALLINT, B BIGINT, N NUMERIC(10,2), F FLOAT, "
                  "D DOUBLE PRECISION, DT DATE, T TIME, TS TIMESTAMP, C CHAR(3), V VARCHAR(40), "
                  "BL BLOB SUB_TYPE TEXT, BO BOOLEAN, O VARCHAR(4) CHARACTER SET OCTETS)"});
    execOn(path,
           {cp("INSERT INTO TUM VALUES (1, -5, 9007199254740993, -1234.5, 0.1, 1.5, '2024-12-31', "
               "'23:59:59.5', '0001-01-01 00:00:00.0001', 'ab', "
               "'Şükrü, \"Öz\"' || ASCII_CHAR(10) || 'türk', "
               "'Çok satırlı' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'not' || ASCII_CHAR(9) || "
               "'sekme\\', TRUE, x'00FF')"),
            "INSERT INTO TUM (ID) VALUES (2)",
            "INSERT INTO TUM (ID, D, V, BO) VALUES (3, 1e300, '', FALSE)"});
}

constexpr const char* kSelectTum = "SELECT * FROM TUM ORDER BY ID";

// The records of TUM as a reader should see them; `null` for NULL.
std::vector<std::vector<std::string>> tumRecords(const std::string& null) {
    std::vector<std::vector<std::string>> records{
        {"ID", "S", "B", "N", "F", "D", "DT", "T", "TS", "C", "V", "BL", "BO", "O"},
        {"1", "-5", "9007199254740993", "-1234.50", "0.1", "1.5", "2024-12-31", "23:59:59.5000",
         "0001-01-01 00:00:00.0001", "ab ", "Şükrü, \"Öz\"\ntürk", "Çok satırlı\r\nnot\tsekme\\",
         "true", "00FF"}};
    std::vector<std::string> nulls(14, null);
    nulls[0] = "2";
    records.push_back(nulls);
    std::vector<std::string> third(14, null);
    third[0] = "3";
    third[5] = "1e+300";
    third[10] = "";
    third[12] = "false";
    records.push_back(third);
    return records;
}

// Times as a repairer must see them: 24-hour, seconds, the fraction when
// it is not zero, with the session's decimal separator.
TEST_F(CliTest, QueryTableShowsTimesWithSecondsAndFractions) {
    addEveryType(db());
    const CliResult r = cli({"query", db(), "SELECT T, TS, DT FROM TUM WHERE ID = 1"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string t = sqlc::clitest::sessionText("23:59:59.5000", "23:59:59,5000");
    const std::string ts =
        sqlc::clitest::sessionText("01.01.0001 00:00:00.0001", "01.01.0001 00:00:00,0001");
    EXPECT_EQ(r.out, cell("T", t.size()) + cell("TS", ts.size()) + cell("DT", 10) + "\n" +
                         cell(t, t.size()) + cell(ts, ts.size()) + cell("31.12.2024", 10) + "\n");
}

TEST_F(CliTest, CsvAndTsvAreReadBackByPythonsReaders) {
    addEveryType(db());
    const struct {
        const char* format;
        std::vector<std::string> options;
        std::string null;
        bool header;
    } cases[] = {
        {"csv", {}, "", true},
        {"tsv", {}, "", true},
        {"csv", {"--null", "(yok)", "--no-header"}, "(yok)", false},
        {"tsv", {"--null=\\N"}, "\\N", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.null);
        std::vector<std::string> args{"query", db(), kSelectTum, "--format", c.format};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliResult r = cli(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(withoutTime(r.err), std::string(kSqlOk) + "3 satır, X sn\n");
        writeFile(file("okunan"), r.out);
        std::string expected;
        const auto records = tumRecords(c.null);
        for (size_t i = c.header ? 0 : 1; i < records.size(); ++i)
            expected += jsonRecord(records[i]);
        EXPECT_EQ(
            runReader("read_delimited.py", std::string(c.format) + " '" + file("okunan") + "'"),
            expected);
    }
}

TEST_F(CliTest, CsvLinesAndNumbersDoNotDependOnTheLocale) {
    addEveryType(db());
    const CliResult c = cli({"query", db(), kSelectTum, "--format", "csv"});
    ASSERT_EQ(c.status, 0) << c.err;
    // CR LF after every record; an empty text quoted, a NULL not.
    EXPECT_EQ(c.out.rfind("ID,S,B,N,F,D,DT,T,TS,C,V,BL,BO,O\r\n1,-5,9007199254740993,-1234.50,", 0),
              0u)
        << c.out;
    EXPECT_NE(c.out.find("\r\n3,,,,,1e+300,,,,,\"\",,false,\r\n"), std::string::npos) << c.out;
    const CliResult turkish =
        cli({"query", db(), kSelectTum, "--format", "csv"}, {}, {"LC_ALL=tr_TR.UTF-8"});
    ASSERT_EQ(turkish.status, 0) << turkish.err;
    EXPECT_EQ(turkish.out, c.out);
    // The export writes the same bytes to the file.
    const CliResult exported = cli({"query", db(), kSelectTum, "--export", file("tum.csv")});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, "");
    EXPECT_EQ(readFile(file("tum.csv")), c.out);
}

TEST_F(CliTest, XlsxHoldsEveryColumnTypeAndWideIntegersExactly) {
    addEveryType(db());
    const CliResult r = cli({"query", db(), kSelectTum, "--export", file("tum.xlsx")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string cells = runReader("read_xlsx.py", "cells '" + file("tum.xlsx") + "'");
    // Row 2 is the first record; row 3 holds NULLs (no cells) but its ID.
    for (const char* line : {
             "cell A2 int General 1",
             "cell B2 int General -5",
             "cell C2 str General 9007199254740993",
             "cell D2 float General -1234.5",
             "cell E2 float General 0.1",
             "cell F2 float General 1.5",
             "cell G2 datetime dd\\.mm\\.yyyy 2024-12-31T00:00:00",
             "cell H2 time hh:mm:ss.0000 23:59:59.500000",
             "cell I2 str General 01.01.0001",
             "cell J2 str General ab",
             "cell K2 str General Şükrü, \"Öz\"",
             "cell M2 bool General True",
             "cell A3 int General 2",
             "cell F4 float General 1e+300",
             "cell M4 bool General False",
         })
        EXPECT_NE(cells.find(std::string(line)), std::string::npos) << line << "\n" << cells;
    EXPECT_EQ(cells.find("cell B3 "), std::string::npos) << "a NULL is an empty cell";
}

TEST_F(CliTest, RowsAndTimeFollowTheSuccessMessageUnlessQuiet) {
    exec({"CREATE TABLE SAYI (N INTEGER)"});
    exec(
        {"EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1234) DO BEGIN "
         "INSERT INTO SAYI VALUES (:I); I = I + 1; END END"});
    for (const char* format : {"table", "csv", "tsv"}) {
        const CliResult r = cli({"query", db(), "SELECT N FROM SAYI", "--format", format});
        EXPECT_EQ(withoutTime(r.err), std::string(kSqlOk) + "1.234 satır, X sn\n") << format;
    }
    const CliResult update = cli({"query", db(), "UPDATE SAYI SET N = N + 1"});
    EXPECT_EQ(withoutTime(update.err), std::string(kSqlOk) + "X sn\n");
    const CliResult quiet = cli({"query", db(), "SELECT N FROM SAYI", "--quiet"});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    EXPECT_NE(quiet.out.find("1235"), std::string::npos);
}

// A select that inserts a row and then counts for minutes, one row at a time.
constexpr const char* kCountingSelect =
    "EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN INSERT INTO IZ VALUES (1); N = 0; "
    "WHILE (N < 100000000) DO BEGIN N = N + 1; SUSPEND; END END";
// A statement that inserts a row and then counts for minutes.
constexpr const char* kLongBlock =
    "EXECUTE BLOCK AS DECLARE I BIGINT = 0; BEGIN INSERT INTO IZ VALUES (2); "
    "WHILE (I < 5000000000) DO I = I + 1; END";

TEST_F(CliTest, ClosedPipeEndsTheOutputQuietlyAndKeepsTheWork) {
    exec({"CREATE TABLE IZ (ID INTEGER)"});
    CliChild child({"query", db(), kCountingSelect, "--format", "tsv"}, folder());
    EXPECT_EQ(child.readUntil("\n1\n").substr(0, 4), "N\n1\n");
    child.closeOutput();  // as `| head -2` does
    const CliResult r = child.wait();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The reader going away is no failure: the work is kept as after success.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM IZ"), (TextRows{{"1"}}));
}

TEST_F(CliTest, SignalsCancelRollBackAndGiveTheirExitStatus) {
    exec({"CREATE TABLE IZ (ID INTEGER)"});
    writeFile(file("uzun.sql"), std::string("SET TERM ^ ;\nINSERT INTO IZ VALUES (3)^\n") +
                                    kLongBlock + "^\nSET TERM ; ^\n");
    const struct {
        const char* name;
        std::vector<std::string> args;
        int signal;
        int status;
        const char* firstRows;  // what to wait for on standard output; nullptr: a second
    } cases[] = {
        {"Ctrl+C while rows stream",
         {"query", db(), kCountingSelect, "--format", "csv"},
         SIGINT,
         130,
         "N\r\n1\r\n"},
        {"SIGTERM in a long statement", {"query", db(), kLongBlock}, SIGTERM, 143, nullptr},
        {"SIGHUP in a script", {"script", db(), file("uzun.sql")}, SIGHUP, 129, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CliChild child(c.args, folder());
        if (c.firstRows)
            child.readUntil(c.firstRows);
        else
            std::this_thread::sleep_for(std::chrono::seconds(1));
        child.signal(c.signal);
        const CliResult r = child.wait();
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find("İşlem iptal edildi."), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("başarıyla"), std::string::npos) << r.err;
        // The uncommitted insert is rolled back.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM IZ"), (TextRows{{"0"}}));
    }
}

TEST_F(CliTest, SignalDuringAnExportKeepsTheOldFileOrFinishesTheExport) {
    // The signal comes while the export works (for the text-based writers:
    // once their temporary file appears, in the phase that writes it). A stop
    // keeps the old file and says so (143); once the file has replaced the
    // target the export has happened and says so (0). Never both.
    exec({"CREATE TABLE SAYI (N INTEGER, T VARCHAR(40))"});
    exec({"EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 60000) DO BEGIN "
          "INSERT INTO SAYI VALUES (:I, 'satır ' || :I); I = I + 1; END END"});
    for (const char* extension : {"txt", "html", "xml", "xls"}) {
        SCOPED_TRACE(extension);
        const std::string name = std::string("rapor.") + extension;
        writeFile(file(name), "OLD");
        CliChild child({"query", db(), "SELECT N, T FROM SAYI ORDER BY N", "--export", file(name)},
                       folder());
        const std::string temporary = "." + name + ".tmp-";
        while (!child.exited()) {
            bool writing = false;
            for (const auto& entry : std::filesystem::directory_iterator(folder()))
                writing = writing || entry.path().filename().string().rfind(temporary, 0) == 0;
            if (writing) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        child.signal(SIGTERM);
        const CliResult r = child.wait();
        const bool old = readFile(file(name)) == "OLD";
        if (r.status == 143) {
            EXPECT_TRUE(old) << "stopped, yet the target was replaced";
            EXPECT_NE(r.err.find("İşlem iptal edildi."), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find("başarıyla"), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_FALSE(old) << "finished, yet the target is the old file";
            EXPECT_NE(r.err.find("başarıyla"), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find("iptal"), std::string::npos) << r.err;
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);
    }
}

TEST_F(CliTest, ExportTargetThatIsNoPlainFileIsRefused) {
    // As root, a link to /dev/null would have replaced /dev/null itself.
    makeKisi();
    ASSERT_EQ(::mkfifo(file("boru").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(file("kanal.csv").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", file("null.csv"));
    std::filesystem::create_symlink("/dev/null", file("null.xls"));
    std::filesystem::create_symlink(file("boru"), file("boru.html"));
    for (const char* name : {"null.csv", "null.xls", "boru.html", "kanal.csv"}) {
        const CliResult r = cli({"query", db(), kSelectKisi, "--export", file(name)});
        EXPECT_EQ(r.status, 1) << name << ": " << r.err;
        EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
    }
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    ASSERT_EQ(::lstat(file("boru").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(CliTest, BlobFileThatIsAPipeIsRefusedWithoutWaiting) {
    // Opening it waited for a writer for ever; signals could not stop it.
    ASSERT_EQ(::mkfifo(file("veri.lob").c_str(), 0600), 0);
    writeFile(file("b.sql"), "CREATE TABLE B (X BLOB);\nSET BLOBFILE '" + file("veri.lob") +
                                 "';\nINSERT INTO B VALUES (:h00000000_00000001);\n");
    const CliResult r = cli({"script", db(), file("b.sql")});
    EXPECT_EQ(r.status, 1);
    // The refusal, then the rollback of what ran before it (the CREATE TABLE
    // stays: definitions are committed as they run).
    EXPECT_EQ(r.err, file("b.sql") + ":2: Blob dosyası yalnızca normal bir dosya olabilir: \"" +
                         file("veri.lob") +
                         "\" bir aygıt, klasör ya da boru.\n\nScript geri alındı; son COMMIT'e "
                         "kadar olan değişiklikler kaldı. Tablo, alan gibi tanım komutları "
                         "(CREATE, ALTER, DROP…) çalıştıkları anda onaylandığı için kaldı.\n");
}

TEST_F(CliTest, SqlStartingWithACommentIsTheSqlNotAnOption) {
    makeKisi();
    const std::vector<std::vector<std::string>> cases = {
        {"query", db(), "-- kaç kişi?\nSELECT COUNT(*) AS N FROM KISI"},
        {"query", db(), "--sayım\nSELECT COUNT(*) AS N FROM KISI", "--format", "csv"},
        {"query", "--format=csv", db(), "/* blok */ SELECT COUNT(*) AS N FROM KISI"},
        {"query", "--", db(), "-- ayraçtan sonra\nSELECT COUNT(*) AS N FROM KISI"},
    };
    for (const auto& args : cases) {
        const CliResult r = cli(args);
        EXPECT_EQ(r.status, 0) << args[2] << ": " << r.err;
        EXPECT_NE(r.out.find("2"), std::string::npos) << r.out;
    }
    // An unknown option elsewhere is still one.
    EXPECT_EQ(cli({"query", db(), "SELECT 1 FROM RDB$DATABASE", "--hizli"}).status, 2);
    EXPECT_EQ(cli({"query", "--hizli", db(), "SELECT 1 FROM RDB$DATABASE"}).status, 2);
}

TEST_F(CliTest, SignalDuringAScriptsUpdateStopsItAtItsPlace) {
    // The signal's cancel also hit the rollback after the stopped UPDATE:
    // the program ended with status 1 and the engine's raw text.
    exec({"CREATE TABLE IZ (ID INTEGER)"});
    writeFile(file("guncelle.sql"),
              "INSERT INTO IZ VALUES (3);\nUPDATE IZ SET ID = 4 WHERE (SELECT COUNT(*) FROM "
              "RDB$RELATION_FIELDS A, RDB$RELATION_FIELDS B, RDB$RELATION_FIELDS C) > 0;\n");
    // Placed at the UPDATE (or at the INSERT on a machine too slow to reach
    // the UPDATE in the second waited).
    auto stoppedAt = [this](int line) {
        return file("guncelle.sql") + ":" + std::to_string(line) + ": İşlem iptal edildi.\n";
    };
    for (const auto& [number, status] : {std::pair{SIGTERM, 143}, std::pair{SIGINT, 130}}) {
        CliChild child({"script", db(), file("guncelle.sql")}, folder());
        std::this_thread::sleep_for(std::chrono::seconds(1));
        child.signal(number);
        const CliResult r = child.wait();
        EXPECT_EQ(r.status, status) << r.err;
        EXPECT_TRUE(r.err == stoppedAt(2) || r.err == stoppedAt(1)) << r.err;
        EXPECT_EQ(rows("SELECT COUNT(*) FROM IZ"), (TextRows{{"0"}}));
    }
}

// ---- script --------------------------------------------------------------

TEST_F(CliTest, ScriptRunsCommitsAndReportsOnStandardError) {
    // The file in UTF-8 with a byte-order mark, the second in code page 1254.
    writeFile(file("kur.sql"),
              "\xEF\xBB\xBF"
              "CREATE TABLE SEHIR (ID INTEGER, AD VARCHAR(20));\n"
              "INSERT INTO SEHIR VALUES (1, 'İstanbul');\n"
              "SET TERM ^ ;\n"
              "CREATE PROCEDURE P_EKLE AS BEGIN INSERT INTO SEHIR VALUES (2, 'Muğla'); END ^\n"
              "SET TERM ; ^\n"
              "EXECUTE PROCEDURE P_EKLE;\n");
    writeFile(file("ek.sql"), cp("INSERT INTO SEHIR VALUES (3, 'Çorum');\n"));
    const CliResult r = cli({"script", db(), file("kur.sql")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, kScriptOk);
    EXPECT_EQ(r.out, "");
    ASSERT_EQ(cli({"script", db(), file("ek.sql")}).status, 0);
    EXPECT_EQ(rows("SELECT ID, AD FROM SEHIR ORDER BY ID"),
              (TextRows{{"1", "İstanbul"}, {"2", "Muğla"}, {"3", "Çorum"}}));
}

TEST_F(CliTest, ScriptShowsItsProgressOnATerminalAndErasesIt) {
    // Standard error on a pseudo-terminal: the status line is drawn at once
    // ("\r", the text, erase to the end of the line) and erased before the
    // closing message. With standard error in a file (every other test)
    // nothing but the messages is written.
    std::string script = "CREATE TABLE T (A INTEGER);\nSET LIST ON;\n";
    for (int i = 0; i < 200; ++i) script += "INSERT INTO T VALUES (" + std::to_string(i) + ");\n";
    writeFile(file("uzun.sql"), script);
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    const sqlc::clitest::ChildArguments a({"script", db(), file("uzun.sql")}, {});
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, slave, 2);
    const pid_t pid = sqlc::clitest::spawnCli(a, actions);
    ::close(slave);
    std::string terminal;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n > 0) {
            terminal.append(buf, static_cast<size_t>(n));
        } else if (!(n < 0 && errno == EINTR)) {
            break;  // EIO once the program has closed the terminal
        }
    }
    ::close(master);
    EXPECT_EQ(sqlc::clitest::waitForExit(pid), 0) << terminal;
    EXPECT_EQ(terminal.rfind("\rDoğrulanıyor: 0 komut, 0,0 / 0,0 MB, 0:00\x1b[K", 0), 0u)
        << terminal;
    // The skipped command's message and the closing message each stand on a
    // line of their own, the status line erased before them.
    EXPECT_NE(terminal.find("\r\x1b[KAtlandı (isql'e özgü komut): SET LIST\r\n"),
              std::string::npos)
        << terminal;
    // Nothing of the status line is left after its last erase.
    const size_t erased = terminal.rfind("\r\x1b[K");
    ASSERT_NE(erased, std::string::npos);
    EXPECT_EQ(terminal.find("komut, ", erased), std::string::npos) << terminal;
    EXPECT_TRUE(terminal.ends_with("\nScript başarıyla çalıştırıldı.\r\n") ||
                terminal.ends_with("\x1b[KScript başarıyla çalıştırıldı.\r\n"))
        << terminal;
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T"), (TextRows{{"200"}}));
}

TEST_F(CliTest, ScriptFromStandardInput) {
    const CliResult r = cli({"script", db(), "-"},
                            "CREATE TABLE T (AD VARCHAR(10));\nINSERT INTO T VALUES ('Iğdır');\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, kScriptOk);
    EXPECT_EQ(rows("SELECT AD FROM T"), (TextRows{{"Iğdır"}}));
}

TEST_F(CliTest, ScriptWithAParseErrorReportsItsLineAndRunsNothing) {
    writeFile(file("hatali.sql"),
              "CREATE TABLE T1 (ID INTEGER);\n"
              "INSERT INTO T1 VALUES (1);\n"
              "/* açıklama\n"
              "   iki satır */\n"
              "SET BOGUS;\n"
              "INSERT INTO T1 VALUES (2);\n");
    const CliResult r = cli({"script", db(), file("hatali.sql")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, file("hatali.sql") + ":5: Invalid statement\n");
    EXPECT_FALSE(tableExists("T1"));
}

TEST_F(CliTest, FailingScriptKeepsItsDefinitionsButNotItsUncommittedRows) {
    writeFile(file("yarim.sql"),
              "CREATE TABLE T2 (ID INTEGER);\n"
              "INSERT INTO T2 VALUES (1);\n"
              "INSERT INTO YOK_BOYLE VALUES (1);\n"
              "INSERT INTO T2 VALUES (2);\n");
    const CliResult r = cli({"script", db(), file("yarim.sql")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind(file("yarim.sql") + ":3: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("YOK_BOYLE"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Script başarıyla"), std::string::npos);
    // Definitions are committed one by one; the data change before the
    // failure is rolled back instead of committed, and the message says so.
    EXPECT_NE(r.err.find("Script geri alındı; son COMMIT'e kadar olan değişiklikler kaldı."),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(tableExists("T2"));
    EXPECT_TRUE(rows("SELECT ID FROM T2").empty());
}

TEST_F(CliTest, ScriptWithoutDatabaseCreatesItsOwnAndNamesSkippedCommands) {
    const std::string created = file("yeni.fdb");
    const CliResult r =
        cli({"script", "-"}, "set sql dialect 3;\nset list on;\ncreate database '" + created +
                                 "';\ncreate table t (a int);\nshow tables;\n"
                                 "set list off;\ninsert into t values (1);\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "Atlandı (isql'e özgü komut): SET LIST\n"
              "Atlandı (isql'e özgü komut): SHOW\n" +
                  std::string(kScriptOk));
    EXPECT_EQ(rowsOf(created, "SELECT A FROM T"), (TextRows{{"1"}}));
    // A script whose first statement needs a database is refused before
    // anything runs.
    const CliResult refused =
        cli({"script", "-"}, "set sql dialect 3;\n\ncreate table u (a int);\n");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err.rfind("-:3: Veritabanı verilmedi", 0), 0u) << refused.err;
}

TEST_F(CliTest, CreateDatabaseWithAnApostropheInItsName) {
    // The statement was rebuilt by splicing: the doubled quote of the name
    // ended up around the spliced USER and PASSWORD ("Token unknown").
    const std::string created = file("O'Brien.fdb");
    std::string quoted = "'";
    for (char c : created) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    quoted += "'";
    writeFile(file("yeni.sql"), "CREATE DATABASE " + quoted +
                                    " USER 'SYSDBA' PASSWORD 'Gizli42' DEFAULT CHARACTER SET UTF8;\n"
                                    "CREATE TABLE T (A VARCHAR(5));\nINSERT INTO T VALUES ('ğ');\n");
    const CliResult r = cli({"script", file("yeni.sql")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(rowsOf(created, "SELECT A FROM T"), (TextRows{{"ğ"}}));
    EXPECT_EQ(rowsOf(created, "SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE"),
              (TextRows{{"UTF8"}}));
}

TEST_F(CliTest, ScriptErrorsArePlacedInTheFileTheyCameFrom) {
    // A failing statement of an INPUT file, an INPUT cycle, an unclosed quote
    // and a character the WIN1254 connection lacks: each named as FILE:LINE
    // and, for the last three, nothing runs.
    writeFile(file("inner.sql"), "INSERT INTO T3 VALUES (1);\n\n\nINSERT INTO YOK VALUES (2);\n");
    writeFile(file("self.sql"),
              "CREATE TABLE T4 (A INTEGER);\nINPUT '" + file("self.sql") + "';\n");
    struct Case {
        std::string script;
        std::string errStart;
        const char* table;  // must not exist afterwards (nullptr: not checked)
    };
    for (const Case& c :
         {Case{"CREATE TABLE T3 (A INTEGER);\nINPUT '" + file("inner.sql") + "';\n",
               file("inner.sql") + ":4: ", nullptr},
          Case{"INPUT '" + file("self.sql") + "';\n",
               file("self.sql") + ":2: INPUT döngüsü: ", "T4"},
          Case{"CREATE TABLE T5 (A INTEGER);\nINSERT INTO T5 VALUES ('x);\n",
               "-:2: Unclosed string", "T5"},
          Case{"CREATE TABLE T6 (A VARCHAR(9));\nINSERT INTO T6 VALUES ('Ωμέγα');\n",
               "-:2: Satır 2: U+03A9 karakteri", "T6"}}) {
        const CliResult r = cli({"script", db(), "-", "--charset", "WIN1254"}, c.script);
        EXPECT_EQ(r.status, 1) << c.script;
        EXPECT_EQ(r.err.rfind(c.errStart, 0), 0u) << r.err;
        if (c.table) {
            EXPECT_FALSE(tableExists(c.table)) << c.table;
        }
    }
}

// ---- validate ------------------------------------------------------------

const char* kValidScript =
    "CREATE TABLE A (ID INTEGER);\n"
    "INSERT INTO A VALUES (1);\n"
    "SET TERM ^ ;\n"
    "CREATE PROCEDURE P AS BEGIN EXIT; END ^\n"
    "SET TERM ; ^\n"
    "COMMIT;\n";

TEST_F(CliTest, ValidateVerboseListsEachStatementWithoutADatabase) {
    writeFile(file("gecerli.sql"), kValidScript);
    const CliResult r = cli({"validate", file("gecerli.sql"), "--verbose"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1: DDL\n2: DML\n3: SET TERM\n4: DDL\n5: SET TERM\n6: COMMIT\n");
    EXPECT_EQ(r.err, "");
    const CliResult quiet = cli({"validate", file("gecerli.sql")});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out, "");
}

TEST_F(CliTest, ValidateVerboseNamesSkippedIsqlCommandsAsIsqlNamesThem) {
    const CliResult r = cli({"validate", "-", "--verbose"},
                            "SET KEEP_TRAN_PARAMS ON;\nset maxrows 5;\nSet Keep_Tran off;\n"
                            "SET ROLE R_ADMIN;\nshow tables;\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "1: SKIPPED SET KEEP_TRAN_PARAMS\n2: SKIPPED SET MAXROWS\n"
              "3: SKIPPED SET KEEP_TRAN_PARAMS\n4: DML\n5: SKIPPED SHOW\n");
}

TEST_F(CliTest, ValidateReportsTheFirstErrorWithItsLine) {
    const std::string script = std::string(kValidScript) + "SET BOGUS;\nSET ALSO BAD;\n";
    const CliResult r = cli({"validate", "-", "--verbose"}, script);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "1: DDL\n2: DML\n3: SET TERM\n4: DDL\n5: SET TERM\n6: COMMIT\n");
    EXPECT_EQ(r.err, "-:7: Invalid statement\n");
    const CliResult comment =
        cli({"validate", "-"}, "SELECT 1 FROM RDB$DATABASE;\n\n/* açık kalan");
    EXPECT_EQ(comment.status, 1);
    EXPECT_EQ(comment.err, "-:3: Invalid Comment\n");
}

TEST_F(CliTest, LongScriptsReadInPiecesFromAFileOrStandardInputGiveTheSameLines) {
    // More than three of the pieces a script is read in (standard input goes
    // through a temporary file): every statement keeps its line, and so does
    // the error in the last piece.
    std::string script;
    std::string verbose;
    int lines = 0;
    while (script.size() < 3 * sqlc::script::ScriptReader::kPiece) {
        ++lines;
        script += "INSERT INTO T VALUES (" + std::to_string(lines) +
                  ", 'şu satır; noktalı virgül ve /* yorum değil */');\n";
        verbose += std::to_string(lines) + ": DML\n";
    }
    script += "SELEC 1;\nCOMMIT;\n";
    writeFile(file("uzun.sql"), script);
    const std::string where = ":" + std::to_string(lines + 1) + ": Invalid statement\n";
    const CliResult fromFile = cli({"validate", file("uzun.sql"), "--verbose"});
    EXPECT_EQ(fromFile.status, 1);
    EXPECT_EQ(fromFile.out, verbose);
    EXPECT_EQ(fromFile.err, file("uzun.sql") + where);
    const CliResult fromInput = cli({"validate", "-", "--verbose"}, script);
    EXPECT_EQ(fromInput.status, 1);
    EXPECT_EQ(fromInput.out, verbose);
    EXPECT_EQ(fromInput.err, "-" + where);
}

// ---- exit statuses and messages -------------------------------------------

struct StatusCase {
    const char* name;
    std::vector<std::string> args;  // "{db}" and "{dir}" are replaced
    int status;
    const char* errContains;  // UTF-8, "" for any
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

// The cases share one database with KISI; none of them changes it in a way
// another case sees.
class CliStatusTest : public ::testing::TestWithParam<StatusCase> {
  protected:
    static void SetUpTestSuite() {
        folder_ = sqlc::testsupport::makeTempFolder("sqlc-cli-status-");
        try {
            const std::string path = (folder_ / "test.fdb").string();
            sqlc::testsupport::createDatabaseFile(path);
            addKisi(path);
            ready_ = true;
        } catch (const std::exception& e) {
            failure_ = e.what();
        }
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    void SetUp() override {
        ASSERT_TRUE(ready_) << "The embedded Firebird engine could not make a test database: "
                            << failure_;
    }

    static std::filesystem::path folder_;
    static bool ready_;
    static std::string failure_;
};
std::filesystem::path CliStatusTest::folder_;
bool CliStatusTest::ready_ = false;
std::string CliStatusTest::failure_;

TEST_P(CliStatusTest, ExitStatusAndMessage) {
    const std::string dir = folder_.string() + "/";
    std::vector<std::string> args;
    for (std::string a : GetParam().args) {
        for (auto [key, value] :
             {std::pair<std::string, std::string>{"{db}", dir + "test.fdb"}, {"{dir}", dir}}) {
            for (size_t at; (at = a.find(key)) != std::string::npos;)
                a.replace(at, key.size(), value);
        }
        args.push_back(a);
    }
    const CliResult r = runCli(args, folder_);
    EXPECT_EQ(r.status, GetParam().status) << r.err;
    EXPECT_NE(r.err.find(GetParam().errContains), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliStatusTest,
    ::testing::Values(
        StatusCase{"NoCommand", {}, 2, "Bir komut gerekli"},
        StatusCase{"UnknownCommand", {"sil", "{db}"}, 2, "Bilinmeyen komut: \"sil\""},
        StatusCase{"MissingOperand", {"query", "{db}"}, 2, "Eksik argüman"},
        StatusCase{"ExtraOperand", {"validate", "a.sql", "b.sql"}, 2, "Fazla argüman"},
        StatusCase{
            "UnknownOption", {"script", "{db}", "x.sql", "--hizli"}, 2, "Bilinmeyen seçenek"},
        StatusCase{"ExportWithoutFile",
                   {"query", "{db}", "SELECT 1 FROM RDB$DATABASE", "--export"},
                   2,
                   "--export"},
        StatusCase{"UnknownExportExtension",
                   {"query", "{db}", "SELECT 1 FROM RDB$DATABASE", "--export", "{dir}rapor.pdf"},
                   2,
                   "\"pdf\""},
        StatusCase{"ExportWithoutExtension",
                   {"query", "{db}", "SELECT 1 FROM RDB$DATABASE", "--export", "{dir}rapor"},
                   2,
                   "uzantısı"},
        StatusCase{"UnknownFormat",
                   {"query", "{db}", "SELECT 1 FROM RDB$DATABASE", "--format", "xml"},
                   2,
                   "Bilinmeyen biçim: \"xml\""},
        StatusCase{"FormatWithExport",
                   {"query", "{db}", "SELECT 1 FROM RDB$DATABASE", "--format=csv", "--export",
                    "{dir}rapor.csv"},
                   2,
                   "--format ile --export"},
        StatusCase{"NullWithoutText",
                   {"query", "{db}", "SELECT 1 FROM RDB$DATABASE", "--null"},
                   2,
                   "--null bir değer ister"},
        StatusCase{"BlankDatabasePath",
                   {"query", "  ", "SELECT 1 FROM RDB$DATABASE"},
                   2,
                   "İşleme başlamak için Data Dosyası seçmelisiniz!"},
        StatusCase{"BlankSql",
                   {"query", "{db}", " \t\n"},
                   2,
                   "Çalıştırılacak SQL Kod bilgisi bulunamadı!"},
        StatusCase{"ConnectFails",
                   {"query", "{dir}yok.fdb", "SELECT 1 FROM RDB$DATABASE"},
                   1,
                   "Data Dosyasına Bağlanılamadı!"},
        StatusCase{"StatementFails",
                   {"query", "{db}", "SELECT * FROM YOK_BOYLE"},
                   1,
                   "Form1.FQuery.SelectQuery:"},
        StatusCase{
            "ExportTargetFails",
            {"query", "{db}", "SELECT * FROM KISI", "--export", "{dir}klasor-yok/rapor.html"},
            1,
            ""},
        StatusCase{"ScriptFileMissing", {"script", "{db}", "{dir}yok.sql"}, 1, "yok.sql"},
        StatusCase{"ValidateFileMissing", {"validate", "{dir}yok.sql"}, 1, "yok.sql"},
        StatusCase{"QuerySucceeds",
                   {"query", "{db}", "UPDATE KISI SET MAAS = MAAS + 1"},
                   0,
                   "SQL Kod başarıyla çalıştırıldı."}),
    [](const ::testing::TestParamInfo<StatusCase>& row) { return std::string(row.param.name); });

TEST_F(CliTest, FailedConnectGivesTheReasonOnTheNextLine) {
    const std::string secret = "GizliParola42";
    const std::vector<std::string> env{"ISC_PASSWORD=" + secret};
    // A missing file and a server that does not answer: the same first line,
    // told apart by the client's reason that follows it.
    for (const auto& [database, reason] : std::vector<std::pair<std::string, std::string>>{
             {file("yok.fdb"), "No such file or directory"},
             {"127.0.0.1/1:" + file("yok.fdb"), "Unable to complete network request"}}) {
        const CliResult r = cli({"query", database, "SELECT 1 FROM RDB$DATABASE"}, {}, env);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind("Data Dosyasına Bağlanılamadı!\n", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(secret), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(CliTest, HelpOfEachCommandGoesToStandardOutput) {
    for (const auto& [args, usage] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--help"}, "Kullanım: sqlcalistir-cli KOMUT"},
             {{"query", "--help"},
              "Kullanım: sqlcalistir-cli query VERITABANI SQL [--format table|csv|tsv] "
              "[--export DOSYA]"},
             {{"script", "-h"}, "Kullanım: sqlcalistir-cli script [VERITABANI] DOSYA"},
             {{"validate", "x.sql", "--help"},
              "Kullanım: sqlcalistir-cli validate DOSYA [--verbose]"}}) {
        const CliResult r = cli(args);
        EXPECT_EQ(r.status, 0) << usage;
        EXPECT_EQ(r.out.rfind(usage, 0), 0u) << r.out;
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(CliTest, VersionOfTheBuildGoesToStandardOutput) {
    const CliResult r = cli({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("sqlcalistir-cli ") + sqlc::common::kVersion + "\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(CliTest, PasswordIsTakenFromTheEnvironmentAndNeverPrinted) {
    makeKisi();
    const std::string secret = "GizliParola42";
    const std::vector<std::string> env{"ISC_PASSWORD=" + secret};
    // As an option it is refused without being echoed.
    const CliResult option =
        cli({"query", db(), "SELECT 1 FROM RDB$DATABASE", "--password=" + secret});
    EXPECT_EQ(option.status, 2);
    EXPECT_NE(option.err.find("--password"), std::string::npos);
    for (const CliResult& r :
         {option, cli({"query", db(), "SELECT ID FROM KISI WHERE ID = 1"}, {}, env),
          cli({"query", db(), "SELECT * FROM YOK"}, {}, env),
          cli({"query", file("yok.fdb"), "SELECT 1 FROM RDB$DATABASE"}, {}, env),
          cli({"script", db(), "-"}, "CONNECT 'yok.fdb';\n", env)}) {
        EXPECT_EQ(r.out.find(secret), std::string::npos) << r.out;
        EXPECT_EQ(r.err.find(secret), std::string::npos) << r.err;
    }
}

}  // namespace
