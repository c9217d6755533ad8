// Exact bytes of the HTML writer, worked out by hand from its page layout.
#include <gtest/gtest.h>

#include "GoldenPieces.h"
#include "export/writers/HtmlExportProvider.h"

using namespace sqlc::exports;
using namespace sqlc::writers;
using namespace sqlc::writertest;

namespace {

// The page names its character set before anything else in its head.
const std::string kCharsetMeta =
    "<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1254\">";

// The rule text of a style made from the standard light default style.
std::string defaultRule(const std::string& padding, int fontSize) {
    // All four sides share this colour, since the default style draws its borders alike. The
    // padding argument brings its own leading blank or none: the normal rule passes " padding: 3;"
    // while the shrunk one passes "padding:0px;" right against the border style.
    const std::string grey = "rgb(160,160,160)";
    return " border-style: solid;" + padding +
           " border-left-width: 1; border-top-width: 1; border-right-width: 1;"
           " border-bottom-width: 1;"
           " border-left-color: " +
           grey + "; border-top-color: " + grey + "; border-right-color: " + grey +
           "; border-bottom-color: " + grey + ";" + " font-family: 'Tahoma'; mso-font-charset: 0;" +
           " font-size: " + std::to_string(fontSize) + "pt;" +
           " color: rgb(0,0,0); background-color: rgb(255,255,255)";
}

// The environment is default-built, with no providers registered, because these tests construct
// the writer directly instead of asking the environment for one.
class HtmlWriterGolden : public ::testing::Test {
  protected:
    ExportEnvironment env_;
    TempFolder dir;
};

}  // namespace

// The helper adds styles 0 and 1 only, yet the page must define a Style2: the empty cell at column
// 1, row 1 gets its own copy of style 1 with no padding and a 1pt font. Changing how empty cells
// shrink therefore changes both the style block and the CLASS of that cell.
TEST_F(HtmlWriterGolden, TwoColumnTableWithAnEmptyCell) {
    const std::string file = dir.file("list.html");
    {
        HtmlExportProvider w(file, env_);
        fillIdNameTable(w);
        // An ASSERT inside fillIdNameTable returns from the helper alone, so the test has to stop
        // itself here before saving a half-filled table.
        if (HasFatalFailure()) return;
        w.save();
    }
    // Style0 and Style1 have the same rule text although one is left-aligned and the other
    // right-aligned, because alignment goes into each cell's ALIGN attribute. The table width is
    // the sum of the columns, 40 + 80 = 120, and the row of zero-height cells repeats the single
    // widths.
    expectPieces(
        readFile(file),
        {
            // The title is the file's own name, without its folders.
            {"head", "<HTML>\r\n<HEAD>\r\n" + kCharsetMeta +
                         "\r\n<TITLE>list.html</TITLE>\r\n<STYLE TYPE=\"text/css\"><!--\r\n"},
            {"Style0", ".Style0 {" + defaultRule(" padding: 3;", 8) + "}\r\n\r\n"},
            {"Style1", ".Style1 {" + defaultRule(" padding: 3;", 8) + "}\r\n\r\n"},
            {"Style2 (empty cell)", ".Style2 {" + defaultRule("padding:0px;", 1) + "}\r\n\r\n"},
            {"middle", "--></STYLE>\r\n</HEAD>\r\n<BODY>\r\n"},
            {"table", "<TABLE BORDER=0 CELLSPACING=0 WIDTH=120>\r\n"},
            {"width row",
             "<TR>\r\n<TD  WIDTH=40 HEIGHT=0></TD>\r\n"
             "<TD  WIDTH=80 HEIGHT=0></TD>\r\n</TR>\r\n"},
            {"row 0",
             "<TR>\r\n"
             "<TD NOWRAP ALIGN=LEFT CLASS=Style0 HEIGHT=0px>ID</TD>\r\n"
             "<TD NOWRAP ALIGN=LEFT CLASS=Style0 HEIGHT=0px>NAME</TD>\r\n"
             "</TR>\r\n"},
            {"row 1",
             "<TR>\r\n"
             "<TD NOWRAP ALIGN=RIGHT CLASS=Style1 HEIGHT=0px>1</TD>\r\n"
             "<TD NOWRAP ALIGN=RIGHT CLASS=Style2 HEIGHT=0px>&nbsp</TD>\r\n"
             "</TR>\r\n"},
            {"table end", "</TABLE>\r\n"},
            {"tail", "</BODY>\r\n</HTML>"},
        });
}

TEST_F(HtmlWriterGolden, RuleTextOfFontBitsAndOmittedBorders) {
    ExportCellStyle s = defaultCellStyle();
    // All four bits are set, but the expected text has just one text-decoration: underline wins
    // over strike-out when both are present.
    s.fontStyle = kFontBold | kFontItalic | kFontUnderline | kFontStrikeOut;
    // With the first field true, the width 3 and colour 0x123456 are ignored: the side comes out
    // with width 0 and rgb(0,0,0).
    s.borders[kBorderLeft] = ExportBorder{true, 3, 0x123456};
    // Colours keep red in the lowest byte, so 0x0000FF must give rgb(255,0,0). The font and back
    // colours below check the other two bytes: 0x00FF0000 is blue and 0x0000FF00 is green.
    s.borders[kBorderBottom].color = 0x0000FF;
    s.fontCharset = 162;
    setFontName(s, "Arial");
    s.fontColor = 0x00FF0000;
    s.backColor = 0x0000FF00;
    s.fontSize = 10;
    const std::string grey = "rgb(160,160,160)";
    expectPieces(
        HtmlExportProvider::ruleText(s),
        {{"border style", " border-style: solid;"},
         {"padding", " padding: 3;"},
         {"widths",
          " border-left-width: 0; border-top-width: 1;"
          " border-right-width: 1; border-bottom-width: 1;"},
         {"colours", " border-left-color: rgb(0,0,0); border-top-color: " + grey +
                         "; border-right-color: " + grey + "; border-bottom-color: rgb(255,0,0);"},
         {"font", " font-family: 'Arial'; mso-font-charset: 162;"},
         {"bits", " font-weight: bold; font-style: italic; text-decoration: underline;"},
         {"size", " font-size: 10pt;"},
         {"colour", " color: rgb(0,0,255);"},
         {"background", " background-color: rgb(0,255,0)"}});
    // With underline gone, the strike-out bit has to show up as line-through.
    s.fontStyle = kFontStrikeOut;
    EXPECT_NE(HtmlExportProvider::ruleText(s).find(" text-decoration: line-through;"),
              std::string::npos);
}

TEST_F(HtmlWriterGolden, MergedAreasEscapesAndUnstyledCells) {
    const std::string file = dir.file("m.html");
    {
        HtmlExportProvider w(file, env_);
        w.setTableSize(3, 2, false);
        // The spans are given as rows, then columns: 1 and 3 here, which is why the page shows
        // COLSPAN=3 and no row span.
        w.mergeCells(0, 0, 1, 3);
        // Covers the three kinds of line end in one text: CR LF and a lone LF each become one
        // <BR>, while a lone CR is passed through unchanged. The four markup characters become
        // entities.
        w.putText(0, 0, "<a & \"b\">\r\nc\nd\re");
        w.putInteger(0, 1, 5);
        w.putFloat(1, 1, 0.5);
        w.putWideText(2, 1, u"\u015E");
        w.save();
    }
    const std::string page = readFile(file);
    const size_t table = page.find("<TABLE");
    ASSERT_NE(table, std::string::npos);
    // The first row end after the table tag closes the row of column widths, which this test skips
    // because it sets no widths.
    const size_t widthRowEnd = page.find("</TR>\r\n", table);
    ASSERT_NE(widthRowEnd, std::string::npos);
    // 7 is the length of "</TR>" plus CR LF, so the cut falls exactly at the first data row.
    const size_t firstRow = widthRowEnd + 7;
    // The unstyled cells keep the base style (centred); only the covered,
    // unwritten cells of row 0 are empty and get a shrunk style.
    expectPieces(page.substr(firstRow),
                 {{"row 0",
                   "<TR>\r\n<TD COLSPAN=3 NOWRAP ALIGN=CENTER CLASS=Style-1 HEIGHT=0px>"
                   "&lt;a &amp; &quot;b&quot;&gt;<BR>c<BR>d\re</TD>\r\n</TR>\r\n"},
                  {"row 1",
                   "<TR>\r\n"
                   "<TD NOWRAP ALIGN=CENTER CLASS=Style-1 HEIGHT=0px>5</TD>\r\n"
                   "<TD NOWRAP ALIGN=CENTER CLASS=Style-1 HEIGHT=0px>0.5</TD>\r\n"
                   "<TD NOWRAP ALIGN=CENTER CLASS=Style-1 HEIGHT=0px>\xDE</TD>\r\n"
                   "</TR>\r\n"},
                  {"end", "</TABLE>\r\n</BODY>\r\n</HTML>"}});
}

// With no table size set, the page is still complete: the width row is written with no cells in
// it, the table width is 0 and the style block is empty.
TEST_F(HtmlWriterGolden, TableWithoutRows) {
    const std::string file = dir.file("e.html");
    {
        HtmlExportProvider w(file, env_);
        w.save();
    }
    expectPieces(readFile(file),
                 {{"head", "<HTML>\r\n<HEAD>\r\n" + kCharsetMeta +
                               "\r\n<TITLE>e.html</TITLE>\r\n<STYLE TYPE=\"text/css\"><!--\r\n"},
                  {"no styles, middle", "--></STYLE>\r\n</HEAD>\r\n<BODY>\r\n"},
                  {"table",
                   "<TABLE BORDER=0 CELLSPACING=0 WIDTH=0>\r\n<TR>\r\n</TR>\r\n"
                   "</TABLE>\r\n"},
                  {"tail", "</BODY>\r\n</HTML>"}});
}

TEST_F(HtmlWriterGolden, TitleIsTheFilesOwnNameAsText) {
    // The folders a file lies in do not travel with it; markup characters of
    // the name are entities, its letters code page 1254.
    const std::string file = dir.file("Satış & <Özet>.html");
    {
        HtmlExportProvider w(file, env_);
        w.save();
    }
    const std::string page = readFile(file);
    // The name is passed in UTF-8 and must come out in the page's character set: ı is 0xFD, ş is
    // 0xFE and Ö is 0xD6.
    EXPECT_NE(page.find("<TITLE>Sat\xFD\xFE &amp; &lt;\xD6zet&gt;.html</TITLE>"), std::string::npos)
        << page.substr(0, 200);
    EXPECT_EQ(page.find(dir.path().string()), std::string::npos);
}

// The inner writer is never saved; its table reaches the page through the outer one's save,
// without a head or body of its own. The outer cell has no text, so it counts as empty: it takes
// the shrunk style, numbered 0 as no other style was added, and still ends with &nbsp after the
// nested table. The inner cell has text and keeps Style-1.
TEST_F(HtmlWriterGolden, NestedTableIsWrittenInsideItsCell) {
    const std::string file = dir.file("outer.html");
    {
        auto inner = std::make_shared<HtmlExportProvider>(dir.file("inner.html"), env_);
        inner->setTableSize(1, 1, false);
        inner->setColWidth(0, 7);
        inner->putText(0, 0, "in");
        HtmlExportProvider outer(file, env_);
        outer.setTableSize(1, 1, false);
        outer.setNestedCache(0, 0, inner);
        outer.save();
    }
    const std::string page = readFile(file);
    // Cells of the width row start with "<TD  WIDTH", with two blanks, so this search passes over
    // them and stops at the outer data cell.
    const size_t cell = page.find("<TD NOWRAP");
    ASSERT_NE(cell, std::string::npos);
    expectPieces(
        page.substr(cell),
        {{"cell start", "<TD NOWRAP ALIGN=CENTER CLASS=Style0 HEIGHT=0px>"},  // no value: shrunk
         {"nested table",
          "<TABLE BORDER=0 CELLSPACING=0 WIDTH=7>\r\n<TR>\r\n"
          "<TD  WIDTH=7 HEIGHT=0></TD>\r\n</TR>\r\n<TR>\r\n"
          "<TD NOWRAP ALIGN=CENTER CLASS=Style-1 HEIGHT=0px>in</TD>\r\n"
          "</TR>\r\n</TABLE>\r\n"},
         {"cell end", "&nbsp</TD>\r\n</TR>\r\n</TABLE>\r\n"},
         {"tail", "</BODY>\r\n</HTML>"}});
}
