// Golden test of a whole workbook: the 2 × 2 ID/NAME table compared record by
// record with a table of expected records worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "export/ExportCellStyle.h"
#include "export/writers/XlsExportProvider.h"
#include "formats/XlsTestSupport.h"

namespace sqlc::writers {
namespace {

using exports::ExportCellStyle;
using test::Bytes;
using test::hex;

// Builds one small workbook through the export provider, reads the saved file back and checks it
// byte for byte. The provider is given a base style, a table size, column widths and then styled
// cells; save() puts the file on disk. The test checks the container's size and padding, takes the
// workbook stream out of it and splits that into records. These are compared by position with a
// table of entries like this one, so the order of the table is part of what is tested.
struct Expected {
    // Used only as the trace label, so that a failed comparison says which record it was.
    const char* name;
    uint16_t id;
    std::string body;  // hex
};

// Tahoma 8, black text, the given weight; borders and fill as given.
ExportCellStyle style(exports::ExportAlignment a, uint8_t fontStyle, int borderWidth,
                      int32_t back) {
    // Fields not set below keep the values of the default style, so a change to that default can
    // alter the expected records.
    ExportCellStyle s = exports::defaultCellStyle();
    s.alignment = a;
    exports::setFontName(s, "Tahoma");
    s.fontStyle = fontStyle;
    s.fontColor = 0;
    s.fontSize = 8;
    s.fontCharset = 0;
    // All borders get the same width and colour. A width of 0 still carries the grey, yet the
    // content XF record expects zero bytes for both line and colour.
    for (auto& b : s.borders) b = {false, borderWidth, 0x808080};
    s.brushStyle = 1;
    // Every colour this test passes has three equal bytes, so the result does not depend on
    // whether red or blue comes first.
    s.backColor = back;
    s.patternColor = 0;
    return s;
}

// The default palette (colour indexes 8 to 63) as red, green, blue, 0, with
// the four slots the table's colours moved: grey 808080 and silver C0C0C0
// went to slots 55 and 54, and the colours there to their old slots 15 and 14.
std::string expectedPalette() {
    // The position in this array plus 8 is the colour index used by the XF records: silver at
    // position 54 is index 62, grey at position 55 is index 63. Moving an entry therefore also
    // changes the header's XF bytes.
    const char* rgb[56] = {"000000", "FFFFFF", "FF0000", "00FF00", "0000FF", "FFFF00", "FF00FF",
                           "00FFFF", "800000", "008000", "000080", "808000", "800080", "008080",
                           "333399", "333333", "9999FF", "993366", "FFFFCC", "CCFFFF", "660066",
                           "FF8080", "0066CC", "CCCCFF", "000080", "FF00FF", "FFFF00", "00FFFF",
                           "800080", "800000", "008080", "0000FF", "00CCFF", "CCFFFF", "CCFFCC",
                           "FFFF99", "99CCFF", "FF99CC", "CC99FF", "FFCC99", "3366FF", "33CCCC",
                           "99CC00", "FFCC00", "FF9900", "FF6600", "666699", "969696", "003366",
                           "339966", "003300", "333300", "993300", "993366", "C0C0C0", "808080"};
    // The count of colours, 56 = 0x38, low byte first. With four bytes for each colour the body
    // comes to 2 + 56 × 4 = 226 bytes.
    std::string s = "38 00";
    for (const char* c : rgb) s += std::string(" ") + c + " 00";
    return s;
}

TEST(XlsWorkbookGolden, TwoByTwoIdNameTable) {
    const exports::ExportEnvironment env;
    test::TempFolder dir;
    // The base name of the file becomes the sheet name: the BOUNDSHEET record expects the five
    // 16-bit characters of "Rapor".
    const std::string path = dir.file("Rapor.xls");
    {
        // The block ends the provider's life before the file is read back.
        XlsExportProvider p(path, env);
        p.setBaseStyle(exports::defaultCellStyle());
        p.setTableSize(2, 2, false);
        p.setColWidth(0, 50);
        p.setColWidth(1, 100);
        ExportCellStyle header =
            style(exports::ExportAlignment::Center, exports::kFontBold, 1, 0xC0C0C0);
        ExportCellStyle content = style(exports::ExportAlignment::Left, 0, 0, 0xFFFFFF);
        int h = p.addStyle(header);
        p.applyStyleToArea(0, 0, 1, 1, h);
        // Cells are addressed column first, then row.
        p.putText(0, 0, "ID");
        // Adding an equal style again must not create a second one: both header cells expect XF 17
        // (11 00), and the globals hold just one header font and one header XF.
        h = p.addStyle(header);
        p.applyStyleToArea(1, 0, 1, 1, h);
        p.putText(1, 0, "NAME");
        int c = p.addStyle(content);
        p.applyStyleToArea(0, 1, 1, 1, c);
        // An integer is stored as a NUMBER record with a 64-bit floating value, so 1 becomes 00 00
        // 00 00 00 00 F0 3F.
        p.putValue(0, 1, common::Value(int32_t(1)));
        c = p.addStyle(content);
        p.applyStyleToArea(1, 1, 1, 1, c);
        p.putValue(1, 1, common::Value(std::string("Ali")));
        p.save();
    }
    const Bytes file = test::readFile(path);
    // Small container layout, a stream of 1,306 bytes, zeros to the end of its
    // third sector (1,536 bytes).
    ASSERT_EQ(file.size(), 2048u + 1536u);
    // The size assertion above must hold first, as it keeps the start of this range inside the
    // file. All 230 bytes after the stream have to be zero.
    EXPECT_EQ(std::count(file.begin() + 2048 + 1306, file.end(), 0), 1536 - 1306);

    const std::string arial =
        "C8 00 00 00 FF 7F 90 01 00 00 00 00 00 00 05 01 41 00 72 00 69 00 61 00 6C 00";
    // The second half of a 20-byte XF body with no borders and no fill. Its last two bytes are
    // 0x20C0, which is colour index 64 plus 65 shifted left by seven bits; the header's silver
    // fill has 0x20BE there, index 62.
    const std::string xfTail = "00 00 00 00 00 00 00 00 C0 20";
    // Cells are expected column by column (ID, 1, NAME, Ali), although they were put row by row.
    // BOUNDSHEET holds the offset of the sheet's BOF, so a change in the length of any record
    // before that BOF also changes this offset, and the stream length checked above. Font numbers
    // skip 4, so XF font index 6 means the sixth FONT record.
    const std::vector<Expected> expected = {
        {"BOF globals", 0x0809, "00 06 05 00 BB 0D CC 07 00 00 00 00 06 00 00 00"},
        {"TABID", 0x013D, "00 00"},
        {"WINDOW1", 0x003D, "E0 01 69 00 CC 42 7F 26 38 00 00 00 00 00 01 00 58 02"},
        {"FONT 0", 0x0031, arial},
        {"FONT 1", 0x0031, arial},
        {"FONT 2", 0x0031, arial},
        {"FONT 3", 0x0031, arial},
        {"FONT 5", 0x0031, arial},
        // Tahoma 8 (160 twips), automatic colour, bold then normal.
        {"FONT 6 header", 0x0031,
         "A0 00 00 00 FF 7F BC 02 00 00 00 00 00 00 06 01 54 00 61 00 68 00 6F 00 6D 00 61 00"},
        {"FONT 7 content", 0x0031,
         "A0 00 00 00 FF 7F 90 01 00 00 00 00 00 00 06 01 54 00 61 00 68 00 6F 00 6D 00 61 00"},
        // The workbook's own number formats: index, character count, 8-bit
        // characters, the code: dd\.mm\.yyyy hh:mm:ss, with .0000, hh:mm:ss, with .0000.
        {"FORMAT 164", 0x041E,
         "A4 00 15 00 00 64 64 5C 2E 6D 6D 5C 2E 79 79 79 79 20 68 68 3A 6D 6D 3A 73 73"},
        {"FORMAT 165", 0x041E,
         "A5 00 1A 00 00 64 64 5C 2E 6D 6D 5C 2E 79 79 79 79 20 68 68 3A 6D 6D 3A 73 73 2E 30 30 "
         "30 30"},
        {"FORMAT 166", 0x041E, "A6 00 08 00 00 68 68 3A 6D 6D 3A 73 73"},
        {"FORMAT 167", 0x041E, "A7 00 0D 00 00 68 68 3A 6D 6D 3A 73 73 2E 30 30 30 30"},
        {"XF 0", 0x00E0, "00 00 00 00 F5 FF 20 00 00 00 " + xfTail},
        {"XF 1", 0x00E0, "01 00 00 00 F5 FF 20 00 00 F4 " + xfTail},
        {"XF 2", 0x00E0, "01 00 00 00 F5 FF 20 00 00 F4 " + xfTail},
        {"XF 3", 0x00E0, "02 00 00 00 F5 FF 20 00 00 F4 " + xfTail},
        {"XF 4", 0x00E0, "02 00 00 00 F5 FF 20 00 00 F4 " + xfTail},
        {"XF 5", 0x00E0, "00 00 00 00 F5 FF 20 00 00 F4 " + xfTail},
        {"XF 6", 0x00E0, "00 00 00 00 F5 FF 20 00 00 F4 " + xfTail},
        {"XF 7", 0x00E0, "00 00 00 00 F5 FF 20 00 00 F4 " + xfTail},
        {"XF 8", 0x00E0, "00 00 00 00 F5 FF 20 00 00 F4 " + xfTail},
        {"XF 9", 0x00E0, "00 00 00 00 F5 FF 20 00 00 F4 " + xfTail},
        {"XF 10", 0x00E0, "00 00 00 00 F5 FF 20 00 00 F4 " + xfTail},
        {"XF 11", 0x00E0, "00 00 00 00 F5 FF 20 00 00 F4 " + xfTail},
        {"XF 12", 0x00E0, "00 00 00 00 F5 FF 20 00 00 F4 " + xfTail},
        {"XF 13", 0x00E0, "00 00 00 00 F5 FF 20 00 00 F4 " + xfTail},
        {"XF 14", 0x00E0, "00 00 00 00 F5 FF 20 00 00 F4 " + xfTail},
        {"XF 15", 0x00E0, "00 00 00 00 01 00 20 00 00 00 " + xfTail},
        {"XF 16", 0x00E0, "01 00 2B 00 F5 FF 20 00 00 F8 " + xfTail},
        // Header: font 6, centre + wrap, thin borders in grey (index 63), solid silver fill (62).
        {"XF 17 header", 0x00E0, "06 00 00 00 01 00 0A 00 00 FC 11 11 BF 1F BF 1F 00 04 BE 20"},
        // Content: font 7, left + wrap, no borders, window-coloured fill drawn as none (64).
        {"XF 18 content", 0x00E0, "07 00 00 00 01 00 09 00 00 FC 00 00 00 00 00 00 00 00 C0 20"},
        {"PALETTE", 0x0092, expectedPalette()},
        {"STYLE 1", 0x0293, "10 80 03 FF"},
        {"STYLE 2", 0x0293, "11 80 06 FF"},
        {"STYLE 3", 0x0293, "10 80 04 FF"},
        {"STYLE 4", 0x0293, "10 80 07 FF"},
        {"STYLE 5", 0x0293, "00 80 00 FF"},
        {"STYLE 6", 0x0293, "10 80 05 FF"},
        // The sheet's BOF lies at 1,146 = 0x47A (1,042 before the four
        // FORMAT records of 104 bytes).
        {"BOUNDSHEET", 0x0085, "7A 04 00 00 00 00 05 01 52 00 61 00 70 00 6F 00 72 00"},
        {"SUPBOOK", 0x01AE, "01 00 01 04"},
        {"EXTERNSHEET", 0x0017, "01 00 00 00 00 00 00 00"},
        {"EOF globals", 0x000A, ""},
        {"BOF sheet", 0x0809, "00 06 10 00 BB 0D CC 07 00 00 00 00 06 00 00 00"},
        {"DIMENSIONS", 0x0200, "00 00 00 00 02 00 00 00 00 00 02 00 00 00"},
        {"WINDOW2", 0x023E, "B4 06 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00"},
        // 50 px × 36.6 = 1,830; 100 px × 36.6 = 3,660.
        {"COLINFO 0", 0x007D, "00 00 00 00 26 07 0F 00 00 00 00"},
        {"COLINFO 1", 0x007D, "01 00 01 00 4C 0E 0F 00 00 00 00"},
        {"LABEL ID (row 0, col 0)", 0x0204, "00 00 00 00 11 00 02 00 00 49 44"},
        {"NUMBER 1 (row 1, col 0)", 0x0203, "01 00 00 00 12 00 00 00 00 00 00 00 F0 3F"},
        {"LABEL NAME (row 0, col 1)", 0x0204, "00 00 01 00 11 00 04 00 00 4E 41 4D 45"},
        {"LABEL Ali (row 1, col 1)", 0x0204, "01 00 01 00 12 00 03 00 00 41 6C 69"},
        {"EOF sheet", 0x000A, ""},
    };

    const std::vector<test::Record> records = test::parseRecords(test::workbookStream(file));
    // Stops at the shorter list so that neither is read past its end; the count check after the
    // loop reports records that are missing or extra. One inserted record shifts all those after
    // it, so the first failure is the one to look at.
    for (size_t i = 0; i < std::min(records.size(), expected.size()); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(records[i].id, expected[i].id);
        // Both sides pass through the same formatter, so the spacing of the expected text does not
        // matter and a failure prints readable bytes.
        EXPECT_EQ(test::toHex(records[i].body), test::toHex(hex(expected[i].body)));
    }
    EXPECT_EQ(records.size(), expected.size());
}

}  // namespace
}  // namespace sqlc::writers
