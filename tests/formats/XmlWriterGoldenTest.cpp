// Exact bytes of the XML writer and its style sheet, worked out by hand.
#include <gtest/gtest.h>

#include "GoldenPieces.h"
#include "common/CodePage.h"
#include "export/writers/XmlExportProvider.h"

using namespace sqlc::exports;
using namespace sqlc::writers;
using namespace sqlc::writertest;

namespace {

// Checks the XML export and the style sheet written beside it against exact text. The expected
// style sheet is kept here with plain line feeds and converted to CRLF before use. Small helpers
// build the parts that repeat in the expected XML, and the comparisons take it as a list of named
// pieces in file order, so a failure can be placed. The tests with a table fill a provider, save
// it and read the result from a temporary folder that belongs to the fixture.
const char* const kStyleSheet = R"xsl(<?xml version="1.0"?>

<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:template match="/">
<xsl:apply-templates select="CACHE" />
</xsl:template>

<xsl:template match="CACHE">
<html>
<head>
<xsl:apply-templates select="TITLE" />
<xsl:apply-templates select="STYLES" />
</head>
<body>
<xsl:apply-templates select="LINES" />
</body>
</html>
</xsl:template>

<xsl:template match="TITLE">
<title>
<xsl:value-of select="." />
</title>
</xsl:template>

<xsl:template match="STYLES">
<style type="text/css">
<xsl:apply-templates select="STYLE" />
</style>
</xsl:template>

<xsl:template match="STYLE">
.Style<xsl:value-of select="@Id" />
{ border-style: solid;
  padding: <xsl:value-of select="concat(translate(normalize-space(@CellPadding), 'px', ''), 'px')" />;
  font-family: <xsl:value-of select="@FontName" />;
  mso-font-charset: <xsl:value-of select="@FontCharset" />;
  font-size: <xsl:value-of select="@FontSize" />pt;
  color: <xsl:value-of select="@FontColor" />;
  background-color: <xsl:value-of select="@BrushBkColor" />;
<xsl:if test="@Bold='True'">
  font-weight: bold;
</xsl:if>
<xsl:if test="@Italic='True'">
  font-style: italic;
</xsl:if>
<xsl:if test="@Underline='True'">
  text-decoration: underline;
</xsl:if>
<xsl:if test="@StrikeOut='True'">
  text-decoration: line-through;
</xsl:if>
<xsl:apply-templates select="BORDER_LEFT" />
<xsl:apply-templates select="BORDER_UP" />
<xsl:apply-templates select="BORDER_RIGHT" />
<xsl:apply-templates select="BORDER_DOWN" />
}
</xsl:template>

<xsl:template match="BORDER_LEFT">
border-left-width: <xsl:value-of select="@Width" />px;
border-left-color: <xsl:value-of select="@Color" />;
</xsl:template>

<xsl:template match="BORDER_UP">
border-top-width: <xsl:value-of select="@Width" />px;
border-top-color: <xsl:value-of select="@Color" />;
</xsl:template>

<xsl:template match="BORDER_RIGHT">
border-right-width: <xsl:value-of select="@Width" />px;
border-right-color: <xsl:value-of select="@Color" />;
</xsl:template>

<xsl:template match="BORDER_DOWN">
border-bottom-width: <xsl:value-of select="@Width" />px;
border-bottom-color: <xsl:value-of select="@Color" />;
</xsl:template>

<xsl:template match="LINES">
<table border="0" cellspacing="0">
<xsl:apply-templates select="LINE" />
</table>
</xsl:template>

<xsl:template match="LINE">
<tr>
<xsl:apply-templates select="CELL" />
</tr>
</xsl:template>

<xsl:template match="CELL">
<td>
<xsl:attribute name="nowrap"></xsl:attribute>
<xsl:attribute name="width"><xsl:value-of select="@Width" /></xsl:attribute>
<xsl:attribute name="height"><xsl:value-of select="@Height" /></xsl:attribute>
<xsl:attribute name="align"><xsl:value-of select="@Align" /></xsl:attribute>
<xsl:attribute name="colspan"><xsl:value-of select="@ColSpan" /></xsl:attribute>
<xsl:attribute name="rowspan"><xsl:value-of select="@RowSpan" /></xsl:attribute>
<xsl:attribute name="class">Style<xsl:value-of select="@StyleClass" /></xsl:attribute>
<xsl:choose>
<xsl:when test="LINES">
<xsl:apply-templates select="LINES" />
</xsl:when>
<xsl:when test="IMAGE">
<xsl:apply-templates select="IMAGE" />
</xsl:when>
<xsl:otherwise>
<xsl:value-of select="." />
</xsl:otherwise>
</xsl:choose>
</td>
</xsl:template>

<xsl:template match="IMAGE">
<img>
<xsl:attribute name="src"><xsl:value-of select="@Src" /></xsl:attribute>
</img>
</xsl:template>

</xsl:stylesheet>
)xsl";

// One STYLE element of a style made from the standard light default style.
std::string styleElement(int id, const std::string& align, const std::string& padding, int fontSize,
                         const std::string& fontColor) {
    // The tail shared by the four border elements: each is one pixel wide and in the same grey.
    const std::string border = " IsDefault=\"False\" Width=\"1\" Color=\"rgb(160,160,160)\"/>\r\n";
    // Just the five parameters vary between the expected styles; the order of the attributes is
    // part of the comparison. The padding arrives as " 3" or "0px". The style sheet strips spaces
    // and the letters p and x, then adds px, so the two become 3px and 0px.
    return "<STYLE Id=\"" + std::to_string(id) + "\" AlignText=\"" + align + "\" CellPadding=\"" +
           padding +
           "\" FontName=\"Tahoma\" FontCharset=\"0\" Bold=\"False\" Italic=\"False\""
           " Underline=\"False\" StrikeOut=\"False\" FontColor=\"" +
           fontColor + "\" FontSize=\"" + std::to_string(fontSize) +
           "\" BrushStyle=\"Solid\" BrushBkColor=\"rgb(255,255,255)\""
           " BrushFgColor=\"rgb(0,0,0)\">\r\n" +
           "<BORDER_LEFT" + border + "<BORDER_UP" + border + "<BORDER_RIGHT" + border +
           "<BORDER_DOWN" + border + "</STYLE>\r\n";
}

// Every character of an ASCII name as a character reference.
std::string refs(const std::string& ascii) {
    std::string out;
    // Works for ASCII only, since a char above 127 may be negative and would give a negative
    // number. "list" becomes &#108;&#105;&#115;&#116;
    for (char c : ascii) out += "&#" + std::to_string(static_cast<int>(c)) + ";";
    return out;
}

class XmlWriterGolden : public ::testing::Test {
  protected:
    // Default settings, shared by the providers of a test and kept alive longer than each of them.
    ExportEnvironment env_;
    TempFolder dir;
};

}  // namespace

TEST_F(XmlWriterGolden, StyleSheetText) {
    const std::vector<std::string> expected = [] {
        std::vector<std::string> lines;
        std::string all = crlf(kStyleSheet);
        // Relies on the text ending with a line break: find has to succeed on each pass for the
        // position to move forward.
        for (size_t at = 0; at < all.size();) {
            const size_t end = all.find("\r\n", at);
            // The two characters of the line break stay with the line, so the pieces joined
            // together give back the full text and the line ends are compared too.
            lines.push_back(all.substr(at, end + 2 - at));
            at = end + 2;
        }
        return lines;
    }();
    Pieces pieces;
    for (size_t i = 0; i < expected.size(); ++i) {
        // Named by line number, counted from 1, so a difference points to a line of the style
        // sheet.
        pieces.emplace_back("line " + std::to_string(i + 1), expected[i]);
    }
    expectPieces(XmlExportProvider::styleSheetText(), pieces);
}

TEST_F(XmlWriterGolden, TwoColumnTableAndItsStyleSheetFile) {
    const std::string file = dir.file("list.xml");
    {
        XmlExportProvider w(file, env_);
        // Before saving there is only this placeholder; the real name is known once save() has
        // run.
        EXPECT_EQ(w.styleSheetFileName(), u"_");
        fillIdNameTable(w);
        // A fatal failure inside the helper ends only the helper. Without this check the test
        // would go on to save a half-filled table.
        if (HasFatalFailure()) return;
        w.save();
        // The provider reports the full path, while the link inside the XML holds just list.xsl,
        // so the two files can be moved together.
        EXPECT_EQ(w.styleSheetFileName(), sqlc::common::utf8ToUtf16(dir.file("list.xsl")));
    }
    // The empty cell first gets a copy of style 1 with font size 1 (style 2),
    // then the dot pass a copy of that with the text in the background colour
    // (style 3); the cache keeps both.
    expectPieces(
        readFile(file),
        {
            {"declaration", "<?xml version=\"1.0\"?>\r\n"},
            {"style sheet link", "<?xml-stylesheet type=\"text/xsl\" href=\"list.xsl\"?>\r\n"},
            {"cache", "<CACHE>\r\n"},
            {"title", "<TITLE>" + refs("list") + "</TITLE>\r\n"},
            {"styles", "<STYLES>\r\n"},
            {"style 0", styleElement(0, "Left", " 3", 8, "rgb(0,0,0)")},
            {"style 1", styleElement(1, "Right", " 3", 8, "rgb(0,0,0)")},
            {"style 2", styleElement(2, "Right", "0px", 1, "rgb(0,0,0)")},
            {"style 3", styleElement(3, "Right", "0px", 1, "rgb(255,255,255)")},
            {"styles end", "</STYLES>\r\n"},
            {"lines", "<LINES ColCount=\"2\" RowCount=\"2\">\r\n"},
            {"width line",
             "<LINE>\r\n<CELL Width=\"40\" Height=\"0\">\r\n</CELL>\r\n"
             "<CELL Width=\"80\" Height=\"0\">\r\n</CELL>\r\n</LINE>\r\n"},
            {"row 0",
             "<LINE>\r\n"
             "<CELL Width=\"40\" Align=\"left\" StyleClass=\"0\">ID</CELL>\r\n"
             "<CELL Width=\"80\" Align=\"left\" StyleClass=\"0\">NAME</CELL>\r\n"
             "</LINE>"},
            {"row 1",
             "<LINE>\r\n"
             "<CELL Width=\"40\" Align=\"right\" StyleClass=\"1\">1</CELL>\r\n"
             "<CELL Width=\"80\" Align=\"right\" StyleClass=\"3\">.</CELL>\r\n"
             "</LINE>"},
            {"end", "</LINES></CACHE>"},
        });
    // The file on disk must equal the text checked line by line in the test before this one.
    EXPECT_EQ(readFile(dir.file("list.xsl")), XmlExportProvider::styleSheetText());
}

TEST_F(XmlWriterGolden, CellTextsSpansAndWidths) {
    const std::string file = dir.file("c.xml");
    {
        XmlExportProvider w(file, env_);
        // Four columns, but only three get a width below. The cells of the last column are
        // therefore expected without a Width attribute.
        w.setTableSize(4, 2, false);
        w.setColWidth(0, 10);
        w.setColWidth(1, 20);
        w.setColWidth(2, 30);
        ExportCellStyle turkish = defaultCellStyle();
        turkish.fontCharset = 162;
        // The third argument is the height in rows and the fourth the width in columns. The area
        // covers columns 0 to 2, so one cell is expected with ColSpan 3 and Width 10 + 20 + 30 =
        // 60.
        w.applyStyleToArea(0, 0, 1, 3, w.addStyle(turkish));
        // The whole text is expected as character references, plain letters and spaces included;
        // the first letter is the single reference 350.
        w.putText(0, 0, "Şek & 'x'");
        // Letters, spaces and these punctuation marks go out unchanged. No style was applied to
        // this cell, so its StyleClass is -1 and it is centred.
        w.putText(3, 0, "a-b (c): d; e/f _!");
        w.applyStyleToArea(0, 1, 1, 1, 0);
        // The cell was given style 0 but is expected with style 3, as the dot pass replaces its
        // style.
        w.putText(0, 1, ".");  // a real dot counts as empty text for the dot pass
        w.putInteger(1, 1, 42);
        // Numbers are written as plain text, with a decimal point and the minus sign.
        w.putFloat(2, 1, -0.25);
        // One character outside the plain set is enough to turn the entire text into references: a
        // and b are written as 97 and 98 here, although they stay letters in the text above.
        w.putText(3, 1, "a#b%");
        w.save();
    }
    const std::string xml = readFile(file);
    // Finds the end of the width line. The rows after it follow each other without a line break
    // between </LINE> and <LINE>, so this pattern fits only there.
    const size_t rows = xml.find("</LINE>\r\n<LINE>");
    // Must be fatal, because the position is used for the substring below.
    ASSERT_NE(rows, std::string::npos);
    expectPieces(
        xml.substr(rows + 9),
        {{"row 0",
          "<LINE>\r\n"
          "<CELL Width=\"60\" Align=\"center\" ColSpan=\"3\" StyleClass=\"0\">"
          "&#350;&#101;&#107;&#32;&#38;&#32;&#39;&#120;&#39;</CELL>\r\n"
          "<CELL Align=\"center\" StyleClass=\"-1\">a-b (c): d; e/f _!</CELL>\r\n</LINE>"},
         {"row 1",
          "<LINE>\r\n"
          "<CELL Width=\"10\" Align=\"center\" StyleClass=\"3\">.</CELL>\r\n"
          "<CELL Width=\"20\" Align=\"center\" StyleClass=\"-1\">42</CELL>\r\n"
          "<CELL Width=\"30\" Align=\"center\" StyleClass=\"-1\">-0.25</CELL>\r\n"
          "<CELL Align=\"center\" StyleClass=\"-1\">&#97;&#35;&#98;&#37;</CELL>\r\n</LINE>"},
         {"end", "</LINES></CACHE>"}});
}

TEST_F(XmlWriterGolden, StyleSheetNameComesFromTheLastComponentOnly) {
    // The folder name has a dot and the file name has none. Cutting the path at its last dot would
    // give arsiv.xsl outside the folder instead of rapor.xsl in it.
    std::filesystem::create_directory(dir.path() / "arsiv.2024");
    const std::string file = dir.file("arsiv.2024/rapor");
    {
        XmlExportProvider w(file, env_);
        // Saved without a table size, styles or cells. The result is still a complete document:
        // the style list is empty, both counts are 0 and the width line is there without cells.
        w.save();
    }
    EXPECT_EQ(readFile(dir.file("arsiv.2024/rapor.xsl")), XmlExportProvider::styleSheetText());
    // The pieces cover the file from its first byte to its last, and the title is the file name
    // without its folder.
    expectPieces(readFile(file), {{"head",
                                   "<?xml version=\"1.0\"?>\r\n<?xml-stylesheet type=\"text/xsl\" "
                                   "href=\"rapor.xsl\"?>\r\n<CACHE>\r\n<TITLE>" +
                                       refs("rapor") + "</TITLE>\r\n"},
                                  {"no styles", "<STYLES>\r\n</STYLES>\r\n"},
                                  {"no lines",
                                   "<LINES ColCount=\"0\" RowCount=\"0\">\r\n<LINE>\r\n</LINE>\r\n"
                                   "</LINES></CACHE>"}});
}
