// HTML page output: head, one CSS rule per style, middle, table, tail.
#include "export/writers/HtmlExportProvider.h"

#include "common/CodePage.h"
#include "export/ExportFileName.h"
#include "export/writers/CellEncoding.h"

namespace sqlc::writers {

using exports::ExportCellStyle;

namespace {

// Streams the page into a temporary file: head, style rules, then the table row by row. Rules are
// named after their index in the style table and cells refer to them by that index, so the indexes
// tie the two parts together. Nested tables write themselves into the same file in the middle of a
// row, which makes the order of flushing matter.
constexpr const char* kCrlf = "\r\n";

const char* alignmentName(exports::ExportAlignment a) {
    switch (a) {
        case exports::ExportAlignment::Left:
            return "LEFT";
        case exports::ExportAlignment::Center:
            return "CENTER";
        case exports::ExportAlignment::Right:
            return "RIGHT";
    }
    return "";
}

}  // namespace

const exports::ProviderClass& HtmlExportProvider::providerClass() {
    static const exports::ProviderClass cls{kind(), description(),
                                            &exports::makeProvider<HtmlExportProvider>};
    return cls;
}

void HtmlExportProvider::save() {
    exports::AtomicFile file(diskFileName());
    // The page is in code page 1254 and says so, so that no reader guesses;
    // characters the code page lacks are character references.
    std::string head =
        "<HTML>\r\n<HEAD>\r\n<META http-equiv=\"Content-Type\" content=\"text/html; "
        "charset=windows-1254\">\r\n<TITLE>";
    // The file's own name: the folders it lies in are nobody's business
    // where the page is passed on.
    const std::u16string& name = fileName();
    // Only the part after the last slash becomes the title: out/report.html gives report.html, and
    // a name without a slash is used whole.
    const size_t slash = name.rfind(u'/');
    head += htmlEscape(common::utf16ToUtf8(
        slash == std::u16string::npos ? name : name.substr(slash + 1)));
    head += "</TITLE>\r\n<STYLE TYPE=\"text/css\"><!--\r\n";
    // The text is built as UTF-8 and converted here; the fixed ASCII pieces below need no
    // conversion.
    file.write(legacyPageText(head));
    writeStyleSheet(&file);
    file.write("--></STYLE>\r\n</HEAD>\r\n<BODY>\r\n");
    writeTable(&file);
    file.write("</BODY>\r\n</HTML>");
    file.finish();
    // Runs once the new file is complete and before commit. An exception up to here leaves commit
    // unreached.
    environment().beforeReplace();
    file.commit();
}

std::string HtmlExportProvider::ruleText(const ExportCellStyle& style) {
    // The order must match the order of style.borders, as both are read with the same index.
    static const char* const kSides[4] = {"left", "top", "right", "bottom"};
    std::string t = " border-style: solid;";
    // Font size 1 is what shrinkEmptyCells sets, so those cells lose their padding too and can
    // collapse.
    t += style.fontSize == 1 ? "padding:0px;" : " padding: 3;";
    for (int i = 0; i < 4; ++i) {
        const exports::ExportBorder& b = style.borders[static_cast<size_t>(i)];
        t += std::string(" border-") + kSides[i] +
             "-width: " + std::to_string(b.omitted ? 0 : b.width) + ";";
    }
    for (int i = 0; i < 4; ++i) {
        const exports::ExportBorder& b = style.borders[static_cast<size_t>(i)];
        t += std::string(" border-") + kSides[i] + "-color: " + cssColor(b.omitted ? 0 : b.color) +
             ";";
    }
    t += " font-family: '" + exports::fontNameOf(style) + "';";
    t += " mso-font-charset: " + std::to_string(style.fontCharset) + ";";
    if (style.fontStyle & exports::kFontBold) t += " font-weight: bold;";
    if (style.fontStyle & exports::kFontItalic) t += " font-style: italic;";
    // Underline wins: a font with both flags shows no strike-through.
    if (style.fontStyle & exports::kFontUnderline) {
        t += " text-decoration: underline;";
    } else if (style.fontStyle & exports::kFontStrikeOut) {
        t += " text-decoration: line-through;";
    }
    t += " font-size: " + std::to_string(style.fontSize) + "pt;";
    t += " color: " + cssColor(style.fontColor) + ";";
    t += " background-color: " + cssColor(style.backColor);
    return t;
}

void HtmlExportProvider::writeStyleSheet(exports::AtomicFile* out) {
    // The pass can add styles, so it has to run before the loop counts them; otherwise cells could
    // name a class without a rule.
    shrinkEmptyCells();
    std::string sheet;
    for (int n = 0; n < styles().count(); ++n) {
        sheet +=
            ".Style" + std::to_string(n) + " {" + ruleText(styles().item(n)) + "}" + kCrlf + kCrlf;
    }
    if (out) out->write(legacyPageText(sheet));
}

void HtmlExportProvider::writeTable(exports::AtomicFile* out) {
    // A nested table enters here through writeNested, which runs no style sheet step, so the pass
    // is made here as well.
    shrinkEmptyCells();
    // Summed in a wider type, since int widths together could exceed int.
    long long total = 0;
    for (int c = 0; c < colCount(); ++c) total += colWidth(c);
    std::string gathered = "<TABLE BORDER=0 CELLSPACING=0 WIDTH=" + std::to_string(total) + ">" +
                           kCrlf + "<TR>" + kCrlf;
    // A row of empty cells with no height sets the column widths, independent of the spans in the
    // rows below.
    for (int c = 0; c < colCount(); ++c) {
        gathered += "<TD  WIDTH=" + std::to_string(colWidth(c)) + " HEIGHT=0></TD>" + kCrlf;
    }
    gathered += std::string("</TR>") + kCrlf;
    for (int r = 0; r < rowCount(); ++r) {
        gathered += std::string("<TR>") + kCrlf;
        for (int c = 0; c < colCount(); ++c) cellHtml(c, r, out, gathered);
        gathered += std::string("</TR>") + kCrlf;
        // Writing after each row keeps at most one row of this table in memory. Without a file the
        // text is simply dropped.
        if (out) out->write(legacyPageText(gathered));
        gathered.clear();
    }
    gathered += std::string("</TABLE>") + kCrlf;
    if (out) out->write(legacyPageText(gathered));
}

void HtmlExportProvider::cellHtml(int col, int row, exports::AtomicFile* out, std::string& g) {
    const CacheItem& cell = item(col, row);
    // The merged cell's spans already take this place; another TD would push the rest of the row
    // to the right.
    if (cell.covered) return;
    g += "<TD";
    if (cell.merged) {
        if (cell.colSpan > 1) g += " COLSPAN=" + std::to_string(cell.colSpan);
        if (cell.rowSpan > 1) g += " ROWSPAN=" + std::to_string(cell.rowSpan);
    }
    g += " NOWRAP ALIGN=";
    g += alignmentName(styleOf(cell).alignment);
    // Rows are never given a height of their own: every cell says 0px.
    g += " CLASS=Style" + std::to_string(cell.styleIndex) + " HEIGHT=0px>";
    // Remembers where the content begins, so that a cell that added no text is recognised below.
    const size_t start = g.size();
    if (cell.hasCache) {
        // The opening tag must be in the file before the nested table writes there itself, or the
        // table would land ahead of its cell.
        if (out) out->write(legacyPageText(g));
        g.clear();
        nestedCache(col, row)->writeNested(out);
    } else if (cell.dataKind == kDataText) {
        appendHtmlText(g, dataOf(cell));
    } else if (cell.dataKind == kDataWideText) {
        appendHtmlText(g, cellText(cell));
    } else {
        // Both text kinds are handled above, so this is a number's text or nothing, and neither
        // needs escaping.
        g += cellText(cell);
    }
    // An empty cell, and the cell around a nested table, hold a space.
    if (cell.hasCache || g.size() == start) g += "&nbsp";
    g += "</TD>";
    g += kCrlf;
}

}  // namespace sqlc::writers
