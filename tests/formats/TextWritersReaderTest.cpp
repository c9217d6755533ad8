// Files written through the grid export entry points, read back by
// independent readers: xsltproc with the written style sheet, and Python's
// HTML parser; Turkish text checked in the bytes of all three files.
#include <gtest/gtest.h>

#include <cstdio>

#include "export/ExportCellStyle.h"
#include "export/ExportTestSupport.h"
#include "export/GridExport.h"
#include "export/writers/StandardProviders.h"
#include "support/Process.h"

using namespace sqlc::exports;
using namespace sqlc::exporttest;

namespace {

using sqlc::testsupport::runReader;
using sqlc::testsupport::shellOutput;

std::string readTable(const std::string& file, const std::string& encoding) {
    return runReader("read_html.py", "'" + file + "' " + encoding);
}

class TextWritersReader : public ::testing::Test {
  protected:
    void SetUp() override {
        grid = FakeGridView::simple({{"ID", 40}, {cp("ÇALIŞAN ADI"), 160}},
                                    {{"1", cp("Şükrü Öztürk")}, {"2", cp("İğdır ılıcası")}});
    }
    const ExportEnvironment env_ = sqlc::writers::standardExportEnvironment();
    FakeGridView grid;
    TempFolder dir;
};

// The cells as the readers give them back, in UTF-8.
const char* const kRows =
    " | \n"
    "ID | ÇALIŞAN ADI\n"
    "1 | Şükrü Öztürk\n"
    "2 | İğdır ılıcası\n";

}  // namespace

TEST_F(TextWritersReader, XsltprocTurnsTheXmlIntoTheTable) {
    saveGridAsXml(env_, dir.file("sonuc"), &grid, true, true, "xml");
    const std::string xml = readFile(dir.file("sonuc.xml"));
    // Turkish text travels as character references of its UTF-16 code units.
    EXPECT_NE(xml.find("&#350;&#252;&#107;&#114;&#252;&#32;&#214;&#122;&#116;&#252;&#114;&#107;"),
              std::string::npos);
    for (char c : xml) ASSERT_LT(static_cast<unsigned char>(c), 128u) << "not plain ASCII";

    const std::string html = dir.file("out.html");
    // The style sheet given by name; the run says nothing, not even a warning.
    EXPECT_EQ(shellOutput("xsltproc -o '" + html + "' '" + dir.file("sonuc.xsl") + "' '" +
                          dir.file("sonuc.xml") + "' 2>&1"),
              "");
    EXPECT_EQ(readTable(html, "utf-8"), kRows);
    const std::string page = readFile(html);
    EXPECT_NE(page.find(".Style0"), std::string::npos);
    EXPECT_NE(page.find("class=\"Style0\""), std::string::npos);
}

TEST_F(TextWritersReader, PythonReadsTheHtmlPageInCodePage1254) {
    saveGridAsHtml(env_, dir.file("sonuc.txt"), &grid, true, true, "html");
    const std::string page = readFile(dir.file("sonuc.html"));
    EXPECT_NE(page.find(win1254("Şükrü Öztürk")), std::string::npos);
    EXPECT_NE(page.find("\xDD\xF0"
                        "d\xFDr"),
              std::string::npos);  // İğdır in code page 1254
    EXPECT_EQ(readTable(dir.file("sonuc.html"), "cp1254"), kRows);
}

TEST_F(TextWritersReader, TextFileHoldsCodePage1254Lines) {
    saveGridAsText(env_, dir.file("sonuc"), &grid, true, true, "", "", "", "txt");
    // widths 2 and 13 characters (bytes of code page 1254)
    EXPECT_EQ(readFile(dir.file("sonuc.txt")), win1254("ID  ÇALIŞAN ADI    \r\n"
                                                                   "1   Şükrü Öztürk   \r\n"
                                                                   "2   İğdır ılıcası  \r\n"));
    saveGridAsText(env_, dir.file("sonuc"), &grid, true, true, "\t", "", "", "csv");
    EXPECT_EQ(readFile(dir.file("sonuc.csv")),
              win1254("ID\tÇALIŞAN ADI\r\n1\tŞükrü Öztürk\r\n2\tİğdır ılıcası\r\n"));
}

TEST_F(TextWritersReader, TurkishFileNamesAreCreatedInUtf8) {
    saveGridAsHtml(env_, dir.file("şirket çalışanları"), &grid, true, true, "html");
    saveGridAsXml(env_, cp(dir.file("şirket çalışanları")), &grid, true, true, "xml");
    EXPECT_EQ(dir.entries(),
              (std::vector<std::string>{"şirket çalışanları.html", "şirket çalışanları.xml",
                                        "şirket çalışanları.xsl"}));
}
