// Exact bytes of the text writer, worked out by hand from its line layout.
#include <gtest/gtest.h>

#include "GoldenPieces.h"
#include "export/writers/TextExportProvider.h"

using namespace sqlc::exports;
using namespace sqlc::writers;
using namespace sqlc::writertest;

namespace {

// ID/NAME, 1/Ali, 2/Veli, every cell set through a 1 x 1 area.
std::string writeIdName(const std::string& file, const std::vector<std::string>& delimiters) {
    const ExportEnvironment env;
    TextExportProvider w(file, env);
    // Order decides the meaning: first the separator between cells, then the string before each
    // cell, then the one after it. A fourth entry has no effect.
    for (const std::string& d : delimiters) w.addDelimiter(d);
    w.setTableSize(2, 3, false);
    const std::vector<std::vector<std::string>> rows = {
        {"ID", "NAME"}, {"1", "Ali"}, {"2", "Veli"}};
    ExportCellStyle s = defaultCellStyle();
    const int index = w.addStyle(s);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            // The writer takes the column before the row, the reverse of the indexing of rows.
            w.applyStyleToArea(c, r, 1, 1, index);
            w.putText(c, r, rows[r][c]);
        }
    }
    w.save();
    return readFile(file);
}

}  // namespace

// A column is as wide as its longest text, so "1" in the ID column gets 1 + 2 = 3 blanks and "Ali"
// gets 1 + 2 = 3. The last column is padded too.
TEST(TextWriterGolden, PaddedColumnsWithoutSeparator) {
    TempFolder dir;
    // widths 2 and 4; each cell padded to its width plus two spaces
    expectPieces(
        writeIdName(dir.file("t.txt"), {"", "", ""}),
        {{"row 0", "ID  NAME  \r\n"}, {"row 1", "1   Ali   \r\n"}, {"row 2", "2   Veli  \r\n"}});
}

TEST(TextWriterGolden, SeparatorLeavesCellsUnpadded) {
    TempFolder dir;
    expectPieces(writeIdName(dir.file("t.txt"), {";", "", ""}),
                 {{"row 0", "ID;NAME\r\n"}, {"row 1", "1;Ali\r\n"}, {"row 2", "2;Veli\r\n"}});
}

// The fill is worked out from the bare text: "1" still gets three blanks after its closing quote,
// as it does without quotes.
TEST(TextWriterGolden, QuotesAroundCellsDoNotCountForTheFill) {
    TempFolder dir;
    expectPieces(writeIdName(dir.file("t.txt"), {"", "\"", "\""}),
                 {{"row 0", "\"ID\"  \"NAME\"  \r\n"},
                  {"row 1", "\"1\"   \"Ali\"   \r\n"},
                  {"row 2", "\"2\"   \"Veli\"  \r\n"}});
}

TEST(TextWriterGolden, SeparatorWithBeginAndEndStrings) {
    TempFolder dir;
    expectPieces(
        writeIdName(dir.file("t.txt"), {",", "[", "]", "ignored"}),
        {{"row 0", "[ID],[NAME]\r\n"}, {"row 1", "[1],[Ali]\r\n"}, {"row 2", "[2],[Veli]\r\n"}});
}

// Each column ends up 3 wide, so "x" and "y" get 2 + 2 = 4 blanks. The merged text is longer than
// its own column, yet the two blanks after it stay.
TEST(TextWriterGolden, MergedCellSharesItsWidthWithTheNextColumn) {
    TempFolder dir;
    const ExportEnvironment env;
    TextExportProvider w(dir.file("m.txt"), env);
    w.setTableSize(2, 2, false);
    w.mergeCells(0, 0, 1, 2);
    w.putText(0, 0, "ABCDEFG");  // 7 / 2 = 3 towards both columns
    w.putText(0, 1, "x");
    w.putText(1, 1, "y");
    w.save();
    expectPieces(readFile(dir.file("m.txt")),
                 {{"merged row", "ABCDEFG       \r\n"},  // 2 spaces; covered cell 3 + 2
                  {"row 1", "x    y    \r\n"}});
}

TEST(TextWriterGolden, OtherKindsLineBreaksAndEmptyTables) {
    TempFolder dir;
    const ExportEnvironment env;
    {
        TextExportProvider w(dir.file("k.txt"), env);
        // Only the separator is given; the begin and end strings may be left out.
        w.addDelimiter("|");
        w.setTableSize(5, 1, false);
        w.putInteger(0, 0, -7);
        w.putFloat(1, 0, 2.25);
        w.putWideText(2, 0, u"\u015Eu");
        w.putText(3, 0, "a\r\nb");
        w.save();
    }
    // The fifth cell is never written but still has its separator before it, so the line ends in
    // "|". A line break inside a cell is kept as it is, and U+015E becomes the code page 1254 byte
    // 0xDE.
    expectPieces(readFile(dir.file("k.txt")), {{"row", "-7|2.25|\xDEu|a\r\nb|\r\n"}});
    {
        TextExportProvider w(dir.file("e.txt"), env);
        w.save();
    }
    // A table with no size gives no bytes at all, not even a line end.
    EXPECT_EQ(readFile(dir.file("e.txt")), "");
}
