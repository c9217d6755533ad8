// XML document output (styles and table) and the fixed XSL style sheet.
#include "export/writers/XmlExportProvider.h"

#include "export/ExportFileName.h"
#include "export/writers/CellEncoding.h"

namespace sqlc::writers {

using exports::ExportCellStyle;

namespace {

constexpr const char* kCrlf = "\r\n";

// The value is inserted as it is, so a caller has to escape text that may hold markup characters.
std::string quoted(const std::string& name, const std::string& value) {
    return " " + name + "=\"" + value + "\"";
}

// The style sheet tests for this exact spelling, as in @Bold='True', so the two have to change
// together.
const char* trueFalse(bool on) { return on ? "True" : "False"; }

// Pieces of the style sheet text.
std::string templ(const std::string& x) { return "<xsl:template match=\"" + x + "\">" + kCrlf; }
std::string endTempl() { return std::string("</xsl:template>") + kCrlf + kCrlf; }
// The argument lands between double quotes here and in the other pieces, so an XPath expression
// passed in may quote with single quotes only.
std::string apply(const std::string& x) {
    return "<xsl:apply-templates select=\"" + x + "\" />" + kCrlf;
}
// Unlike its neighbours this piece adds no line end, so it can stand inside a line of CSS or an
// attribute.
std::string value(const std::string& x) { return "<xsl:value-of select=\"" + x + "\" />"; }
std::string ifTest(const std::string& x) { return "<xsl:if test=\"" + x + "\">" + kCrlf; }
std::string endIf() { return std::string("</xsl:if>") + kCrlf; }
std::string attr(const std::string& n, const std::string& x) {
    return "<xsl:attribute name=\"" + n + "\">" + value(x) + "</xsl:attribute>" + kCrlf;
}
std::string line(const std::string& text) { return text + kCrlf; }

// A browser renders the transformed page by the standards, where class names
// match case-sensitively and a length needs its unit: the cells' class is
// "Style<n>" like the rules, widths and padding ("0px" or " 3") get "px".
const char* const kPaddingInPixels =
    "concat(translate(normalize-space(@CellPadding), 'px', ''), 'px')";

// The XML element and the CSS side have separate names: BORDER_UP with "top" gives lines such as
// "border-top-width: 1px;".
std::string borderTemplate(const std::string& element, const std::string& side) {
    return templ(element) + "border-" + side + "-width: " + value("@Width") + "px;" + kCrlf +
           "border-" + side + "-color: " + value("@Color") + ";" + kCrlf + endTempl();
}

}  // namespace

const exports::ProviderClass& XmlExportProvider::providerClass() {
    static const exports::ProviderClass cls{kind(), description(),
                                            &exports::makeProvider<XmlExportProvider>};
    return cls;
}

void XmlExportProvider::save() {
    exports::AtomicFile xml(diskFileName());

    // <name without its last extension>.xsl, the extension taken from the
    // last path component only.
    const std::u16string& name = fileName();
    // For "/out.d/report.v2.xml" start is 7 and the last dot ends the stem, which gives
    // "/out.d/report.v2.xsl". For "/out.d/report" the only dot is at 4, before start, so the whole
    // name is the stem.
    const size_t slash = name.rfind(u'/');
    const size_t start = slash == std::u16string::npos ? 0 : slash + 1;
    const size_t dot = name.rfind(u'.');
    const size_t stemEnd = dot != std::u16string::npos && dot >= start ? dot : name.size();
    styleSheetFileName_ = name.substr(0, stemEnd) + u".xsl";
    exports::AtomicFile xsl(exports::fileNameToDisk(styleSheetFileName_));

    const std::u16string sheetName = styleSheetFileName_.substr(start);
    const std::u16string title = name.substr(start, stemEnd - start);
    // A processing instruction expands no character references, so the link
    // names the style sheet as a URL relative to this file.
    std::string head = std::string("<?xml version=\"1.0\"?>") + kCrlf +
                       "<?xml-stylesheet type=\"text/xsl\" href=\"" + urlEscape(sheetName) +
                       "\"?>" + kCrlf + "<CACHE>" + kCrlf + "<TITLE>" + xmlName(title) +
                       "</TITLE>" + kCrlf;
    xml.write(head);
    // This call writes nothing. While preparation is pending it runs dotPass(), which changes cell
    // styles, so it has to come before writeStyleSheet() lists them. Without it, the call with the
    // file would do the preparation and return with no table written.
    writeTable(nullptr);
    // The styles go before the table in the document, although the cells refer to them by index.
    writeStyleSheet(&xml);
    writeTable(&xml);
    xml.write("</CACHE>");
    xsl.write(styleSheetText());

    // Both files are complete before either target is replaced, so an error while writing leaves
    // both as they were. The style sheet is committed first, so a new document is not in place
    // before the sheet it links to.
    xml.finish();
    xsl.finish();
    environment().beforeReplace();
    xsl.commit();
    xml.commit();
}

// Cells with nothing to show get a dot, which dotPass() hides by colour. A nested table returns an
// empty text because its content is written by writeNested().
std::string XmlExportProvider::xmlCellText(const CacheItem& item) const {
    if (item.hasCache) return {};
    switch (item.dataKind) {
        case kDataText:
        case kDataWideText:
            return item.hasData() ? cellText(item) : ".";
        case kDataFloat:
        case kDataInteger:
            return cellText(item);
        default:
            return ".";
    }
}

// This has to agree with xmlCellText() on which cells end up as a dot. For narrow text it compares
// the stored data directly instead of building the cell's text. A cell whose own text is a single
// dot counts as well.
bool XmlExportProvider::showsDot(const CacheItem& item) const {
    switch (item.dataKind) {
        case kDataText:
            return !item.hasData() || dataOf(item) == ".";
        case kDataWideText:
        case kDataFloat:
        case kDataInteger:
            return xmlCellText(item) == ".";
        default:
            return true;
    }
}

void XmlExportProvider::dotPass() {
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < colCount(); ++c) {
            const CacheItem& cell = itemAt(c, r);
            if (cell.hasCache) {
                // Nested tables get a call without output too, matching the first writeTable()
                // call in save().
                nestedCache(c, r)->writeNested(nullptr);
            } else if (showsDot(cell)) {
                // The style is changed in a copy, because other cells may share the same entry.
                // With the font in the background colour the dot cannot be seen.
                ExportCellStyle style = styleOf(cell);
                style.fontColor = style.backColor;
                applyStyle(c, r, style);
            }
        }
    }
}

void XmlExportProvider::writeTable(exports::AtomicFile* out) {
    shrinkEmptyCells();
    // A table's first call does the preparation and nothing else, even when it is given a file.
    // The flag is cleared so that the next call produces the text.
    if (preparationPending_) {
        dotPass();
        preparationPending_ = false;
        return;
    }
    std::string g = "<LINES" + quoted("ColCount", std::to_string(colCount())) +
                    quoted("RowCount", std::to_string(rowCount())) + ">" + kCrlf;
    // The first line holds no data: its cells have the column widths and a height of 0, so the
    // rendered table gets its columns from them. RowCount does not include this line.
    g += line("<LINE>");
    for (int c = 0; c < colCount(); ++c) {
        g += "<CELL" + quoted("Width", std::to_string(colWidth(c))) + quoted("Height", "0") + ">" +
             kCrlf + "</CELL>" + kCrlf;
    }
    g += line("</LINE>");
    for (int r = 0; r < rowCount(); ++r) {
        // Text is written out as each row begins, so g holds about one row at a time. The first
        // write carries the table's opening, and the last row goes out after the loop.
        if (out) out->write(g);
        g = line("<LINE>");
        for (int c = 0; c < colCount(); ++c) writeCell(c, r, out, g);
        g += "</LINE>";
    }
    g += "</LINES>";
    if (out) out->write(g);
}

void XmlExportProvider::writeCell(int col, int row, exports::AtomicFile* out, std::string& g) {
    const CacheItem& cell = item(col, row);
    // A covered cell lies under a merged one, whose spans already take its place; writing it would
    // push the rest of the row to the right.
    if (cell.covered) return;
    const ExportCellStyle& style = styleOf(cell);

    long long width = colWidth(col);
    if (cell.merged) {
        width = 0;
        // The width of a merged cell is the sum of its columns, stopping at the table's edge: a
        // span of 3 from column 4 of 6 adds columns 4 and 5.
        for (int k = 0; k < cell.colSpan && col + k < colCount(); ++k) width += colWidth(col + k);
    }
    g += "<CELL";
    if (width > 0) g += quoted("Width", std::to_string(width));
    switch (style.alignment) {
        case exports::ExportAlignment::Left:
            g += quoted("Align", "left");
            break;
        case exports::ExportAlignment::Center:
            g += quoted("Align", "center");
            break;
        case exports::ExportAlignment::Right:
            g += quoted("Align", "right");
            break;
        default:
            g += quoted("Align", "");
            break;
    }
    if (cell.merged) {
        // A span of 1 is the HTML default and is left out.
        if (cell.colSpan > 1) g += quoted("ColSpan", std::to_string(cell.colSpan));
        if (cell.rowSpan > 1) g += quoted("RowSpan", std::to_string(cell.rowSpan));
    }
    // The number is the cell's index in the style list, the same as the Id in writeStyleSheet(): 5
    // gives the class "Style5" and the rule ".Style5".
    g += quoted("StyleClass", std::to_string(cell.styleIndex)) + ">";

    if (cell.hasCache) {
        // The nested table writes straight to the file, so the text gathered so far has to go out
        // first; otherwise the nested rows would land before their own cell tag. Clearing g keeps
        // that text from being written twice.
        if (out) out->write(g);
        g.clear();
        nestedCache(col, row)->writeNested(out);
    } else {
        appendXmlText(g, xmlCellText(cell));
    }
    g += line("</CELL>");
}

void XmlExportProvider::writeStyleSheet(exports::AtomicFile* out) {
    // The names follow the order of the style's borders: index 0 is left, 1 up, 2 right and 3
    // down.
    static const char* const kBorders[4] = {"<BORDER_LEFT", "<BORDER_UP", "<BORDER_RIGHT",
                                            "<BORDER_DOWN"};
    shrinkEmptyCells();
    std::string g = line("<STYLES>");
    // The Id is the position in the list, so styles are written without gaps, including ones that
    // no cell uses.
    for (int n = 0; n < styles().count(); ++n) {
        if (out) out->write(g);
        g.clear();
        const ExportCellStyle& s = styles().item(n);
        g += "<STYLE" + quoted("Id", std::to_string(n)) + " ";
        switch (s.alignment) {
            case exports::ExportAlignment::Left:
                g += "AlignText=\"Left\"";
                break;
            case exports::ExportAlignment::Center:
                g += "AlignText=\"Center\"";
                break;
            case exports::ExportAlignment::Right:
                g += "AlignText=\"Right\"";
                break;
            default:
                g += "AlignText=\"\"";
                break;
        }
        // The style sheet brings both spellings to one form: it trims the blanks, removes the
        // letters p and x and appends "px", so " 3" becomes "3px" and "0px" stays "0px".
        g += quoted("CellPadding", s.fontSize == 1 ? "0px" : " 3");
        // The font name is free text and needs escaping; the other values are numbers, fixed words
        // or colours.
        g += quoted("FontName", xmlText(exports::fontNameOf(s)));
        g += quoted("FontCharset", std::to_string(s.fontCharset));
        g += quoted("Bold", trueFalse(s.fontStyle & exports::kFontBold));
        g += quoted("Italic", trueFalse(s.fontStyle & exports::kFontItalic));
        g += quoted("Underline", trueFalse(s.fontStyle & exports::kFontUnderline));
        g += quoted("StrikeOut", trueFalse(s.fontStyle & exports::kFontStrikeOut));
        g += quoted("FontColor", cssColor(s.fontColor));
        g += quoted("FontSize", std::to_string(s.fontSize));
        g += quoted("BrushStyle", s.brushStyle == 0 ? "Clear" : s.brushStyle == 1 ? "Solid" : "");
        g += quoted("BrushBkColor", cssColor(s.backColor));
        g += quoted("BrushFgColor", cssColor(s.patternColor));
        g += line(">");
        // Omitted borders are written too, marked by IsDefault, so a style has four border
        // elements in any case.
        for (int i = 0; i < 4; ++i) {
            const exports::ExportBorder& b = s.borders[static_cast<size_t>(i)];
            g += kBorders[i];
            g += quoted("IsDefault", trueFalse(b.omitted));
            g += quoted("Width", std::to_string(b.width));
            g += quoted("Color", cssColor(b.color));
            g += line("/>");
        }
        g += line("</STYLE>");
    }
    g += line("</STYLES>");
    // This writes the last style with the closing tag, or an empty STYLES element when there are
    // no styles.
    if (out) out->write(g);
}

// The text depends on no table data. The templates follow the document's nesting: CACHE puts the
// title and styles in the head and LINES in the body.
std::string XmlExportProvider::styleSheetText() {
    std::string t;
    t += std::string("<?xml version=\"1.0\"?>") + kCrlf + kCrlf;
    t +=
        line("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">");
    t += templ("/") + apply("CACHE") + endTempl();
    t += templ("CACHE") + line("<html>") + line("<head>") + apply("TITLE") + apply("STYLES") +
         line("</head>") + line("<body>") + apply("LINES") + line("</body>") + line("</html>") +
         endTempl();
    t += templ("TITLE") + line("<title>") + line(value(".")) + line("</title>") + endTempl();
    t += templ("STYLES") + line("<style type=\"text/css\">") + apply("STYLE") + line("</style>") +
         endTempl();
    // The rule's closing brace comes after the four border templates, so the lines they produce
    // fall inside the rule.
    t += templ("STYLE") + line(".Style" + value("@Id")) + line("{ border-style: solid;") +
         line("  padding: " + value(kPaddingInPixels) + ";") +
         line("  font-family: " + value("@FontName") + ";") +
         line("  mso-font-charset: " + value("@FontCharset") + ";") +
         line("  font-size: " + value("@FontSize") + "pt;") +
         line("  color: " + value("@FontColor") + ";") +
         line("  background-color: " + value("@BrushBkColor") + ";") + ifTest("@Bold='True'") +
         line("  font-weight: bold;") + endIf() + ifTest("@Italic='True'") +
         line("  font-style: italic;") + endIf() + ifTest("@Underline='True'") +
         line("  text-decoration: underline;") + endIf() + ifTest("@StrikeOut='True'") +
         line("  text-decoration: line-through;") + endIf() + apply("BORDER_LEFT") +
         apply("BORDER_UP") + apply("BORDER_RIGHT") + apply("BORDER_DOWN") + line("}") + endTempl();
    t += borderTemplate("BORDER_LEFT", "left");
    t += borderTemplate("BORDER_UP", "top");
    t += borderTemplate("BORDER_RIGHT", "right");
    t += borderTemplate("BORDER_DOWN", "bottom");
    // The same template serves nested tables: a CELL that contains LINES applies it again.
    t += templ("LINES") + line("<table border=\"0\" cellspacing=\"0\">") + apply("LINE") +
         line("</table>") + endTempl();
    t += templ("LINE") + line("<tr>") + apply("CELL") + line("</tr>") + endTempl();
    // XSLT requires an element's attributes before its content, so these stand ahead of the choice
    // between nested table, image and text. An attribute the cell lacks, such as ColSpan, comes
    // out empty.
    t += templ("CELL") + line("<td>") + line("<xsl:attribute name=\"nowrap\"></xsl:attribute>") +
         attr("width", "@Width") + attr("height", "@Height") + attr("align", "@Align") +
         attr("colspan", "@ColSpan") + attr("rowspan", "@RowSpan") +
         line("<xsl:attribute name=\"class\">Style" + value("@StyleClass") + "</xsl:attribute>") +
         line("<xsl:choose>") + line("<xsl:when test=\"LINES\">") + apply("LINES") +
         line("</xsl:when>") + line("<xsl:when test=\"IMAGE\">") + apply("IMAGE") +
         line("</xsl:when>") + line("<xsl:otherwise>") + line(value(".")) +
         line("</xsl:otherwise>") + line("</xsl:choose>") + line("</td>") + endTempl();
    t += templ("IMAGE") + line("<img>") + attr("src", "@Src") + line("</img>") + endTempl();
    t += line("</xsl:stylesheet>");
    return t;
}

}  // namespace sqlc::writers
