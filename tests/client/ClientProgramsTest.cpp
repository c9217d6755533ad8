// Our files opened by the programs people open them with: LibreOffice Calc
// (headless, saving the workbook as UTF-8 CSV), xsltproc following the XML
// file's own style sheet link, and libxml2's HTML parser, which honours the
// character set a page declares. The rows come from a real database through
// the result grid and the export command, as in the window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ExportCommand.h"
#include "core/ResultGrid.h"
#include "export/writers/StandardProviders.h"
#include "support/CommandFixture.h"
#include "support/NumericLocale.h"
#include "support/Process.h"

using namespace sqlc;
using testsupport::cp;

namespace {

using testsupport::quoted;
using testsupport::readFile;

// Runs a shell command; its standard output, and the exit status in *status.
std::string runProgram(const std::string& command, int* status) {
    testsupport::CommandResult r = testsupport::runCommand(command);
    *status = r.status;
    return r.out;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        at = end + 1;
    }
    return out;
}

// The cells of every table row of an HTML page as libxml2's HTML parser
// reads it, one "a|b|c" line per row, in UTF-8. The parser's complaints
// about markup browsers accept are left out.
std::vector<std::string> htmlRows(const std::string& page, int* status) {
    return lines(runProgram("xsltproc --html " +
                                quoted(testsupport::readerFile("table_cells.xsl")) + " " +
                                quoted(page) + " 2>/dev/null",
                            status));
}

class ClientPrograms : public testsupport::CommandFixture {
  protected:
    const exports::ExportEnvironment exportEnvironment_ = writers::standardExportEnvironment();
    // Runs a select on the "SQL" page into the grid and fetches every row.
    void select(core::ResultGrid& grid, const std::string& sql) {
        core::CommandInputs inputs;
        inputs.typedPath = path();
        inputs.sqlText = sql;
        core::RunCommand(session_, grid, presenter_)
            .execSqlScript(core::CommandSource::SqlButton, inputs);
        ASSERT_EQ(shown(), std::vector<std::string>{"SQL Kod başarıyla çalıştırıldı."});
    }
};

// Every column type with Turkish text and NULLs, 65,535 rows: with the header
// a full worksheet. The dates start on 1900-03-01: for the serials of January
// and February 1900 Calc shows the day before the one Excel shows (Excel
// counts a 29 February 1900, Calc does not), so only later days read alike.
constexpr int kRows = 65535;

const char* const kCreateTable =
    "CREATE TABLE TUMU (ID INTEGER NOT NULL, KUCUK SMALLINT, BUYUK BIGINT, TUTAR NUMERIC(12,2), "
    "TEK FLOAT, CIFT DOUBLE PRECISION, GUN DATE, SAAT TIME, AN TIMESTAMP, AD VARCHAR(40), "
    "KOD CHAR(3), AKTIF BOOLEAN, NOTLAR BLOB SUB_TYPE TEXT)";

std::string fillTable() {
    return cp(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + std::to_string(kRows) +
        ") DO BEGIN INSERT INTO TUMU VALUES (:I, MOD(:I, 30000) - 15000, :I * 1003, :I + 0.25, "
        ":I / 10.0, :I * 1.5, IIF(MOD(:I, 1000) = 0, DATE '0001-01-01', DATE '1900-02-28' + :I), "
        "TIME '00:00:00' + MOD(:I * 7, 86400), DATEADD(:I MINUTE TO TIMESTAMP '2024-01-01 "
        "08:30:00'), "
        "IIF(MOD(:I, 7) = 0, NULL, 'Şükrü Öztürk ' || :I), 'İĞ' || MOD(:I, 10), "
        "IIF(MOD(:I, 3) = 0, NULL, MOD(:I, 2) = 0), IIF(MOD(:I, 5) = 0, NULL, 'ığüşöç ' || :I)); "
        "I = I + 1; END END");
}

// A number as Calc's general format shows it: whole numbers without a point.
std::string general(long long tenths) {
    const std::string whole = std::to_string(tenths / 10);
    return tenths % 10 == 0 ? whole : whole + "." + std::to_string(tenths % 10);
}

// Dates as Calc shows the workbook's built-in date format in the C locale:
// M/D/YYYY.
std::string usDate(std::chrono::sys_days day) {
    const std::chrono::year_month_day d{day};
    return std::to_string(unsigned(d.month())) + "/" + std::to_string(unsigned(d.day())) + "/" +
           std::to_string(int(d.year()));
}
std::string two(long long n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The line Calc writes for table row i, worked out from the fill statement
// (texts unquoted: none holds a comma).
std::string expectedCsvLine(int i) {
    using namespace std::chrono;
    std::string line = std::to_string(i) + "," + std::to_string(i % 30000 - 15000) + "," +
                       std::to_string(i * 1003LL) + "," + std::to_string(i) + ".25," + general(i) +
                       "," + general(i * 15LL) + ",";
    line += i % 1000 == 0 ? "01.01.0001" : usDate(sys_days{1900y / 2 / 28} + days{i});
    const long long seconds = i * 7LL % 86400;
    // Times and time stamps in the workbook's own 24-hour formats with seconds
    // (dd.mm.yyyy, whatever Calc's locale).
    line += "," + two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60) +
            ",";
    const long long minutes = 8 * 60 + 30 + i;
    // A time stamp at midnight has the date format alone.
    const sys_days day = sys_days{2024y / 1 / 1} + days{minutes / 1440};
    if (minutes % 1440 != 0) {
        const year_month_day ymd{day};
        line += two(static_cast<unsigned>(ymd.day())) + "." +
                two(static_cast<unsigned>(ymd.month())) + "." +
                std::to_string(static_cast<int>(ymd.year())) + " " + two(minutes % 1440 / 60) +
                ":" + two(minutes % 60) + ":00";
    } else {
        line += usDate(day);
    }
    line += ",";
    line += i % 7 == 0 ? "" : "Şükrü Öztürk " + std::to_string(i);
    line += ",İĞ" + std::to_string(i % 10) + ",";
    line += i % 3 == 0 ? "" : i % 2 == 0 ? "=TRUE()" : "=FALSE()";
    line += ",";
    line += i % 5 == 0 ? "" : "ığüşöç " + std::to_string(i);
    return line;
}

TEST_F(ClientPrograms, LibreOfficeCalcOpensAFullWorkbookOfEveryColumnType) {
    exec(kCreateTable);
    commit();
    exec(fillTable());
    commit();
    core::ResultGrid grid(session_.selectQuery(), core::DisplayFormat());
    select(grid, "SELECT * FROM TUMU ORDER BY ID");
    if (HasFatalFailure()) return;
    const std::string xls = pathIn("Tüm Sütunlar.xls");
    core::exportGridToFile(exportEnvironment_, exports::ExportKind::Excel, xls, &grid);

    // A private profile folder, so that no user's settings or lock interfere;
    // the C locale fixes how Calc shows dates and times. Cells are saved as
    // shown, formulas as formulas: Calc reads a Boolean cell as the formula
    // =TRUE() or =FALSE(), which tells it apart from the numbers 1 and 0.
    const std::string out = pathIn("csv");
    int status = 0;
    const std::string log = runProgram(
        "LC_ALL=C.UTF-8 soffice --headless -env:UserInstallation=file://" + pathIn("profile") +
            " --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,true' "
            "--outdir " +
            quoted(out) + " " + quoted(xls) + " 2>&1",
        &status);
    ASSERT_EQ(status, 0) << log;
    const std::string csv = readFile(out + "/Tüm Sütunlar.csv");
    const std::vector<std::string> rows = lines(csv);
    ASSERT_EQ(rows.size(), size_t(kRows) + 1) << log;
    EXPECT_EQ(rows[0], "ID,KUCUK,BUYUK,TUTAR,TEK,CIFT,GUN,SAAT,AN,AD,KOD,AKTIF,NOTLAR");
    int wrong = 0;
    for (int i = 1; i <= kRows && wrong < 5; ++i) {
        if (rows[size_t(i)] != expectedCsvLine(i)) {
            ++wrong;
            ADD_FAILURE() << "row " << i << "\n  Calc:     " << rows[size_t(i)]
                          << "\n  expected: " << expectedCsvLine(i);
        }
    }
}

TEST_F(ClientPrograms, LibreOfficeCalcOpensTheWorkbookAndTheCsvAsASpreadsheetWould) {
    core::ResultGrid grid(session_.selectQuery(), core::DisplayFormat());
    select(grid, cp("SELECT 1 ID, 'Çağrı; \"Işık\"' AD, CAST(1234.5 AS DOUBLE PRECISION) ORAN, "
                    "DATE '2024-02-29' GUN, TRUE AKTIF FROM RDB$DATABASE"));
    if (HasFatalFailure()) return;
    // The CSV in both locales' conventions, imported as a spreadsheet of
    // that language imports it (field separator, UTF-8, language), and the
    // workbook as it is; Calc saves each as a workbook that openpyxl reads.
    // What differs: a date as the grid shows it (dd.mm.yyyy) is a date to a
    // Turkish import and a text to an English one; a Boolean's text is
    // English; Calc saves a workbook's Boolean as a formula.
    const struct {
        char decimal;
        const char* name;
        const char* infilter;
        std::vector<std::string> differing;
    } cases[] = {
        {'.',
         "ingilizce.csv",
         "CSV:44,34,76,1,,1033",
         {"cell D2 str General 29.02.2024", "cell E2 bool "}},
        {',',
         "turkce.csv",
         "CSV:59,34,76,1,,1055",
         {"cell D2 datetime ", "2024-02-29T00:00:00", "cell E2 str General True"}},
        {'.',
         "kitap.xlsx",
         nullptr,
         {"cell D2 datetime dd\\.mm\\.yyyy 2024-02-29T00:00:00", "cell E2 str General =TRUE()"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const exports::ExportEnvironment environment =
            writers::standardExportEnvironment({}, c.decimal, 1.0);
        const std::string file = pathIn(c.name);
        core::exportGridToFile(environment,
                               c.infilter ? exports::ExportKind::Csv : exports::ExportKind::Xlsx,
                               file, &grid);
        const std::string out = pathIn(std::string("calc-") + c.name);
        int status = 0;
        const std::string log = runProgram(
            "LC_ALL=C.UTF-8 soffice --headless -env:UserInstallation=file://" + pathIn("profile") +
                (c.infilter ? std::string(" --infilter=") + quoted(c.infilter) : std::string()) +
                " --convert-to 'xlsx:Calc MS Excel 2007 XML' --outdir " + quoted(out) + " " +
                quoted(file) + " 2>&1",
            &status);
        ASSERT_EQ(status, 0) << log;
        const std::string stem = std::string(c.name).substr(0, std::string(c.name).find('.'));
        const std::string cells =
            testsupport::runReader("read_xlsx.py", "cells " + quoted(out + "/" + stem + ".xlsx"));
        // Numbers arrive as numbers, the text whole.
        std::vector<std::string> expected = {"cell A2 int General 1\n",
                                             "cell B2 str General Çağrı; \"Işık\"\n",
                                             "cell C2 float General 1234.5\n"};
        expected.insert(expected.end(), c.differing.begin(), c.differing.end());
        for (const std::string& line : expected)
            EXPECT_NE(cells.find(line), std::string::npos) << line << "\n" << cells;
    }
}

TEST_F(ClientPrograms, LibreOfficeCalcReadsTextOfEveryScriptFromEachWorkbookAndTheCsv) {
    // Texts no single-byte code page holds together, an emoji (a surrogate
    // pair in the .xls) among them, from a UTF8 column of the database.
    const std::vector<std::string> texts = {"Жанна Иванова", "Ωμέγα ş", "مرحبا",
                                            "中文字",        "😀 Ayşe",  "İğdır ılıca"};
    std::string sql;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i) sql += " UNION ALL ";
        sql += "SELECT " + std::to_string(i + 1) + " ID, CAST('" + texts[i] +
               "' AS VARCHAR(20) CHARACTER SET UTF8) AD FROM RDB$DATABASE";
    }
    core::ResultGrid grid(session_.selectQuery(), core::DisplayFormat());
    select(grid, "SELECT ID, AD FROM (" + sql + ") ORDER BY ID");
    if (HasFatalFailure()) return;
    std::vector<std::string> expected = {"ID,AD"};
    for (size_t i = 0; i < texts.size(); ++i)
        expected.push_back(std::to_string(i + 1) + "," + texts[i]);
    const struct {
        exports::ExportKind kind;
        const char* name;
        const char* infilter;
    } cases[] = {
        {exports::ExportKind::Excel, "metin.xls", nullptr},
        {exports::ExportKind::Xlsx, "metin.xlsx", nullptr},
        {exports::ExportKind::Csv, "metin.csv", "CSV:44,34,76,1,,1033"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = pathIn(c.name);
        core::exportGridToFile(exportEnvironment_, c.kind, file, &grid);
        const std::string out = pathIn(std::string("csv-") + c.name);
        int status = 0;
        const std::string log = runProgram(
            "LC_ALL=C.UTF-8 soffice --headless -env:UserInstallation=file://" + pathIn("profile") +
                (c.infilter ? std::string(" --infilter=") + quoted(c.infilter) : std::string()) +
                " --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true' "
                "--outdir " +
                quoted(out) + " " + quoted(file) + " 2>&1",
            &status);
        ASSERT_EQ(status, 0) << log;
        EXPECT_EQ(lines(readFile(out + "/metin.csv")), expected) << log;
    }
}

// A few rows whose texts depend on the locale: under Turkish number formats
// (the C library's LC_NUMERIC Turkish too) and Turkish day-time markers.
const char* const kTurkishRows =
    "SELECT ID, AD, ORAN, AN FROM (SELECT 1 ID, 'Çağrı Işık' AD, CAST(1.5 AS DOUBLE PRECISION) "
    "ORAN, TIMESTAMP '2024-12-31 23:59:59.5' AN FROM RDB$DATABASE UNION ALL SELECT 2, "
    "'Ğİ & <ş>', CAST(3 AS FLOAT), CAST(NULL AS TIMESTAMP) FROM RDB$DATABASE) ORDER BY ID";

core::LocaleTexts turkishTexts() {
    core::LocaleTexts t;
    t.decimalSeparator = ",";
    t.thousandsSeparator = ".";
    return t;
}

// The rows as the readers show them (UTF-8), after the empty width row; the
// XML writes an empty cell as a dot in the background colour.
std::vector<std::string> turkishCells(const std::string& empty) {
    return {"ID|AD|ORAN|AN", "1|Çağrı Işık|1,5|31.12.2024 23:59:59,5000", "2|Ğİ & <ş>|3|" + empty};
}

TEST_F(ClientPrograms, XsltprocRendersTheXmlThroughItsOwnLink) {
    const testsupport::TurkishNumericLocale numeric;
    core::ResultGrid grid(session_.selectQuery(), core::DisplayFormat(turkishTexts()));
    select(grid, cp(kTurkishRows));
    if (HasFatalFailure()) return;
    // A name with Turkish letters and a space: the link is an escaped URL.
    std::filesystem::create_directory(pathIn("dışa aktarım"));
    const std::string xml = pathIn("dışa aktarım/Müşteri listesi.xml");
    core::exportGridToFile(exportEnvironment_, exports::ExportKind::Xml, xml, &grid);

    // No style sheet argument, run from another folder: only the link leads
    // xsltproc to the style sheet. Warnings count as failures.
    int status = 0;
    const std::string html = pathIn("sayfa.html");
    const std::string log =
        runProgram("cd / && xsltproc -o " + quoted(html) + " " + quoted(xml) + " 2>&1", &status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(log, "");
    const std::vector<std::string> rows = htmlRows(html, &status);
    ASSERT_EQ(status, 0);
    const std::vector<std::string> expected = turkishCells(".");
    ASSERT_EQ(rows.size(), 1 + expected.size()) << readFile(html);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rows[i + 1], expected[i]);
    EXPECT_NE(readFile(html).find("class=\"Style0\""), std::string::npos) << "styled cells";
}

TEST_F(ClientPrograms, HtmlParserReadsThePageInItsDeclaredCharacterSet) {
    const testsupport::TurkishNumericLocale numeric;
    core::ResultGrid grid(session_.selectQuery(), core::DisplayFormat(turkishTexts()));
    select(grid, cp(kTurkishRows));
    if (HasFatalFailure()) return;
    const std::string page = pathIn("Çalışanlar.html");
    core::exportGridToFile(exportEnvironment_, exports::ExportKind::Html, page, &grid);
    int status = 0;
    const std::vector<std::string> rows = htmlRows(page, &status);
    ASSERT_EQ(status, 0);
    // An empty cell is "&nbsp" without a semicolon before "</TD>": browsers
    // read a space, libxml2 keeps the reference as it stands.
    const std::vector<std::string> expected = turkishCells("&nbsp");
    ASSERT_EQ(rows.size(), 1 + expected.size()) << ::testing::PrintToString(rows);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rows[i + 1], expected[i]);
}

}  // namespace
