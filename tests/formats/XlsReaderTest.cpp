// Written workbooks read back by independent readers (Debian's python3 with
// olefile and xlrd): the container's stream, cell values and types, dates and
// their formats, Turkish and long texts, widths, merges, colours, a full sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "common/CodePage.h"
#include "export/ExportCellStyle.h"
#include "export/ExportRegistry.h"
#include "export/GridExport.h"
#include "export/GridExportError.h"
#include "export/GridViewSource.h"
#include "export/writers/CompoundDocWriter.h"
#include "export/writers/StandardProviders.h"
#include "export/writers/XlsExportProvider.h"
#include "formats/XlsTestSupport.h"
#include "support/Process.h"

namespace sqlc::writers {
namespace {

using exports::ExportCellStyle;

// Gives the UTF-8 bytes of a text as spaced upper-case hex: u"ş" becomes "C5 9F". An empty text
// becomes "-", so the result always holds at least one visible word.
std::string utf8Hex(const std::u16string& s) {
    const std::string u = common::utf16ToUtf8(s);
    return u.empty() ? "-" : test::toHex(test::Bytes(u.begin(), u.end()));
}
// Brings hex into the form the expectations compare with, one lower-case word: "C5 9F" becomes
// "c59f". readBack splits lines at blanks, so spaced hex would fall apart into several values.
std::string plainHex(std::string h) {
    std::string out;
    // The cast to unsigned char below matters because std::tolower is undefined for negative
    // values, which a plain char can hold.
    for (char c : h)
        if (c != ' ') out.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

// The reader's lines, keyed by their first words ("cell 3 1", "colwidth 0").
struct ReadBack {
    // Maps the key words of a line to the words behind them. A later line with the same key
    // replaces the earlier one.
    std::map<std::string, std::vector<std::string>> facts;
    // The script's whole output with its error stream, used in failure messages and searched for
    // warnings.
    std::string raw;
    // Returns an empty list both for a key that was not printed and for a line with nothing behind
    // its key. Where the difference matters, the tests also ask facts.count.
    std::vector<std::string> get(const std::string& key) const {
        auto it = facts.find(key);
        return it == facts.end() ? std::vector<std::string>{} : it->second;
    }
};

// Runs read_xls.py in the given mode and splits its output into facts. keyWords says how many
// leading words form the key of a "cell" line: with 3, "cell 0 0 2 42.0" is stored under "cell 0
// 0" with the values "2" and "42.0".
ReadBack readBack(const std::string& mode, const std::string& path, int keyWords,
                  const std::string& extra = "") {
    ReadBack rb;
    // The quotes keep a file name with a blank in it one argument. Joining the error stream to the
    // output puts reader warnings and Python tracebacks into raw.
    const testsupport::CommandResult r = testsupport::runCommand(
        testsupport::readerCommand("read_xls.py", mode + " '" + path + "' " + extra) + " 2>&1");
    rb.raw = r.out;
    // An ASSERT cannot be used in a function that returns a value, so after a failed run the
    // parsing goes on with whatever was printed. The message is cut to 2,000 characters.
    EXPECT_EQ(r.status, 0) << rb.raw.substr(0, 2000);
    std::istringstream in(rb.raw);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        if (w.empty()) continue;
        // A "merged" line is keyed by its word and four bounds together, since one sheet has many
        // ranges and each needs its own key. Other lines use two words, or one if there is no
        // second.
        const int k = w[0] == "cell"     ? keyWords
                      : w[0] == "merged" ? 5
                                         : std::min<int>(2, int(w.size()));
        std::string key;
        for (int i = 0; i < k && i < int(w.size()); ++i) key += (i ? " " : "") + w[i];
        // k can exceed the number of words on a short "cell" or "merged" line. The minimum keeps
        // the start iterator from passing the end, and the values are then empty.
        rb.facts[key] =
            std::vector<std::string>(w.begin() + std::min<size_t>(k, w.size()), w.end());
    }
    return rb;
}

// GoogleTest builds a new fixture object for each test, so the tests share neither the folder nor
// the environment.
class XlsReaderTest : public ::testing::Test {
  protected:
    exports::ExportEnvironment env_;
    test::TempFolder dir_;
};

TEST_F(XlsReaderTest, ContainerStreamReadsBackWhole) {
    // 100 and 4,095 lie below the 4,096 bytes at which a compound file stops using its mini
    // stream, and 4,096 is the first size stored in ordinary sectors. 125 × 512 = 64,000 ends
    // exactly on a sector boundary, while the last size, 7,086,492 bytes, leaves 100 bytes of its
    // last sector unused.
    for (int64_t size : {int64_t(100), int64_t(4095), int64_t(4096), int64_t(125 * 512),
                         int64_t(13841) * 512 - 100}) {
        SCOPED_TRACE("S = " + std::to_string(size));
        const std::string path = dir_.file("c" + std::to_string(size) + ".xls");
        {
            // The inner block closes the stream, and so flushes it, before the reader opens the
            // file.
            std::ofstream out(path, std::ios::binary);
            // Prefix and suffix come from two separate temporary writers, so the size is all that
            // links them. Both calls must get the same size, and exactly that many bytes must be
            // written in between.
            CompoundDocWriter().writePrefix(size, &out);
            std::string data(static_cast<size_t>(size), '\0');
            // 7 is odd, so the pattern 3, 10, 17, ... takes each byte value once in every 256
            // bytes. Lost or swapped bytes then show up as wrong content even when the length is
            // right.
            for (int64_t i = 0; i < size; ++i) data[size_t(i)] = char((i * 7 + 3) & 0xFF);
            out.write(data.data(), std::streamsize(data.size()));
            CompoundDocWriter().writeSuffix(size, &out);
        }
        const ReadBack rb = readBack("ole", path, 0, std::to_string(size));
        // The key must have nothing behind it, which means that no second stream name follows
        // "Workbook". As get also returns an empty list for a missing line, the next check proves
        // that the line was printed.
        EXPECT_EQ(rb.get("streams Workbook"), std::vector<std::string>{}) << rb.raw;
        EXPECT_TRUE(rb.facts.count("streams Workbook")) << rb.raw;
        EXPECT_EQ(rb.get("workbook " + std::to_string(size)), std::vector<std::string>{"ok"})
            << rb.raw;
    }
}

// Fills one sheet with a case per cell, saves it and compares what xlrd sees. The provider takes
// the column first and the row second, while the reader's keys name the row first: putValue(3, 1,
// ...) is checked as "cell 1 3".
TEST_F(XlsReaderTest, ValuesFormatsTextsWidthsMergesAndColours) {
    const std::string path = dir_.file("Müşteri Listesi.xls");
    const std::u16string turkish = u"Şeker ığdır ÇÖÜ";  // 15 characters: a LABEL
    std::u16string longText;  // longer than 4,096 characters: shared string over CONTINUE records
    // 1,200 × 4 gives 4,800 UTF-16 units, or 9,600 bytes, which is more than one shared string
    // record takes.
    for (int i = 0; i < 1200; ++i) longText += u"ğüşi";
    ExportCellStyle red = exports::defaultCellStyle();
    red.fontColor = exports::rgbColor(0xFF, 0, 0);
    red.backColor = exports::rgbColor(0xFF, 0xFF, 0x99);
    red.fontStyle = exports::kFontBold;
    // 162 is the Windows character set number for Turkish.
    red.fontCharset = 162;
    {
        XlsExportProvider p(path, env_);
        p.setBaseStyle(exports::defaultCellStyle());
        // Four columns and eight rows. The "sheet" line read back below lists them the other way
        // round, as "8", "4".
        p.setTableSize(4, 8, true);
        for (int c = 0; c < 4; ++c) p.setColWidth(c, 50 * (c + 1));
        const int r = p.addStyle(red);
        p.putValue(0, 0, common::Value(int32_t(42)));
        // Day 60 counted from 1899-12-30 is 28 February 1900. Excel numbers that day 59, because
        // its calendar has a 29 February 1900 as serial 60. So 60.5 is expected back as 59.5,
        // while 61.0, 1 March, is the same in both counts.
        p.putValue(1, 0, common::Value(common::Date{60.5}));
        p.putValue(2, 0, common::Value(common::Date{61.0}));
        // A value below one day is a pure time, here 06:00. It is not shifted like the early dates
        // and gets the time format.
        p.putValue(3, 0, common::Value(common::Date{0.25}));
        // Currency counts ten-thousandths: 123456 is 12.3456.
        p.putValue(0, 1, common::Value(common::Currency{123456}));
        // Below 2^53, so a double holds it exactly and the cell stays a number.
        p.putValue(1, 1, common::Value(int64_t(1234567890123LL)));
        p.putValue(2, 1, common::Value(-0.125));
        p.putValue(3, 1, common::Value(true));
        // The style is set before the value, and the value must not undo it: "cell 2 0" is
        // expected with the text as well as the red bold font and the fill.
        p.applyStyleIndex(0, 2, r);
        p.putValue(0, 2, common::Value(common::utf16ToUtf8(turkish)));
        p.putValue(1, 2, common::Value(longText));
        // 255 and 256 single-byte characters lie on either side of the limit between a LABEL cell
        // and a shared string.
        p.putText(2, 2, std::string(255, 'x'));
        p.putText(3, 2, std::string(256, 'y'));
        // The line break goes in as CR LF and is expected back as a bare LF.
        p.putValue(0, 3, common::Value(common::utf16ToUtf8(u"satır 1\r\nsatır 2")));
        p.putValue(1, 3, common::Value::null());
        // Before 1899-12-30 a date has no serial a spreadsheet shows: its text.
        p.putValue(2, 3, common::Value(common::Date{-693593.0}));
        // A timestamp this early becomes text as well, with its time of day, whereas the plain
        // date in the cell before it gives only the day.
        p.putValue(3, 3, common::Value(common::TimeStamp{1850, 6, 1, 12, 30, 0, 0}));
        p.putValue(3, 4, common::Value(false));
        p.applyStyleToArea(0, 4, 2, 3, r);  // rows 4-5, columns 0-2
        // The merged area's text belongs in its top left cell, the one a spreadsheet displays.
        p.putText(0, 4, common::utf16ToUtf8(u"Birleşik"));
        // The merged area's red text, grey borders and yellow fill hold three
        // palette slots; 53 new font colours take the other 53, the 54th falls back.
        auto coloured = [](int i) {
            ExportCellStyle s = exports::defaultCellStyle();
            // Colours are 0x00BBGGRR, so i changes only the red part and each i gives a new
            // colour.
            s.fontColor = 0x010100 + i;
            return s;
        };
        // The order of these calls decides who gets a slot: i = 0 to 52 take the 53 left over, and
        // 53 to 55 find the palette full.
        for (int i = 0; i < 56; ++i) p.buildFont(coloured(i));
        // Both styles repeat colours already asked for in the loop, so applying them takes no
        // further slot.
        ExportCellStyle lastFitting = coloured(52), firstOver = coloured(53);
        p.applyStyle(3, 6, lastFitting);
        p.applyStyle(3, 7, firstOver);
        p.putText(3, 7, "57");
        // Has to run before the block ends: a provider destroyed without saving leaves no workbook
        // at the target.
        p.save();
    }
    const ReadBack rb = readBack("styled", path, 3);
    SCOPED_TRACE(rb.raw.substr(0, 3000));
    // The sheet is named after the file without its extension. The name is compared as hex, so its
    // blank cannot split the line.
    EXPECT_EQ(rb.get("sheet " + plainHex(utf8Hex(u"Müşteri Listesi"))),
              (std::vector<std::string>{"8", "4"}));

    // cell r c -> type, value, format, font colour, weight, fill
    using V = std::vector<std::string>;
    // The first value is xlrd's cell type: 1 text, 2 number, 3 date, 4 Boolean, 6 blank. "none"
    // stands for an automatic colour.
    EXPECT_EQ(rb.get("cell 0 0"), (V{"2", "42.0", "0", "none", "normal", "none"}));
    // Date-times and times carry the workbook's own formats, 164 and 166;
    // xlrd reads the cells as dates.
    EXPECT_EQ(rb.get("cell 0 1"), (V{"3", "59.5", "164", "none", "normal", "none"}));
    EXPECT_EQ(rb.get("cell 0 2"), (V{"3", "61.0", "14", "none", "normal", "none"}));
    EXPECT_EQ(rb.get("cell 0 3"), (V{"3", "0.25", "166", "none", "normal", "none"}));
    EXPECT_EQ(rb.get("cell 1 0"), (V{"2", "12.3456", "7", "none", "normal", "none"}));
    EXPECT_EQ(rb.get("cell 1 1"), (V{"2", "1234567890123.0", "0", "none", "normal", "none"}));
    EXPECT_EQ(rb.get("cell 1 2"), (V{"2", "-0.125", "0", "none", "normal", "none"}));
    // at() throws when the cell was not reported, so a missing line fails the test instead of
    // reading past an empty list.
    EXPECT_EQ(rb.get("cell 1 3").at(0), "4") << "Boolean";
    EXPECT_EQ(rb.get("cell 1 3").at(1), "1");
    EXPECT_EQ(rb.get("cell 2 0"),
              (V{"1", plainHex(utf8Hex(turkish)), "0", "FF0000", "bold", "FFFF99"}));
    EXPECT_EQ(rb.get("cell 2 1").at(1), plainHex(utf8Hex(longText))) << "4,800 characters intact";
    EXPECT_EQ(rb.get("cell 2 2").at(1), plainHex(utf8Hex(std::u16string(255, u'x'))));
    EXPECT_EQ(rb.get("cell 2 3").at(1), plainHex(utf8Hex(std::u16string(256, u'y'))));
    EXPECT_EQ(rb.get("cell 3 0").at(1), plainHex(utf8Hex(u"satır 1\nsatır 2")));
    EXPECT_EQ(rb.get("cell 3 1").at(0), "6") << "blank";
    EXPECT_EQ(rb.get("cell 3 2").at(1), plainHex(utf8Hex(u"01.01.0001")));
    EXPECT_EQ(rb.get("cell 3 3").at(1), plainHex(utf8Hex(u"01.06.1850 12:30:00")));
    EXPECT_EQ(rb.get("cell 4 3").at(0), "4") << "Boolean";
    EXPECT_EQ(rb.get("cell 4 3").at(1), "0");
    // The file is a whole number of sectors: xlrd has nothing to warn about.
    EXPECT_EQ(rb.raw.find("WARNING"), std::string::npos);
    EXPECT_EQ(rb.get("cell 4 0"),
              (V{"1", plainHex(utf8Hex(u"Birleşik")), "0", "FF0000", "bold", "FFFF99"}));
    // Row 5, column 2 is the far corner of the area, and no text was ever put there.
    EXPECT_EQ(rb.get("cell 5 2").at(5), "FFFF99") << "covered cells carry the area's style";
    // i = 52 is 0x34, so the colour is 0x010134. Read as red, green, blue, that is 34 01 01.
    EXPECT_EQ(rb.get("cell 6 3").at(3), "340101") << "the 53rd new colour takes the last slot";
    EXPECT_EQ(rb.get("cell 7 3").at(3), "none") << "the next colour falls back to automatic";
    // The bounds are first row, end row, first column, end column, with the ends exclusive: rows
    // 4-5 and columns 0-2. Both checks are needed because get cannot tell an empty line from a
    // missing one.
    EXPECT_EQ(rb.get("merged 4 6 0 3"), V{});
    EXPECT_TRUE(rb.facts.count("merged 4 6 0 3"));
    // The expected widths are 1,830, 3,660, 5,490 and 7,320. They are rounded because 36.6 has no
    // exact double, and plain truncation could end up one too low.
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(rb.get("colwidth " + std::to_string(c)),
                  V{std::to_string(int(std::nearbyint(50 * (c + 1) * 36.6)))});
    }
}

TEST_F(XlsReaderTest, MergedRangesAcrossTwoRecords) {
    // 1,025 is one range more than a single MERGEDCELLS record holds.
    for (int ranges : {1025}) {
        const std::string path = dir_.file("birlesik" + std::to_string(ranges) + ".xls");
        {
            XlsExportProvider p(path, env_);
            p.setBaseStyle(exports::defaultCellStyle());
            p.setTableSize(2, 2 * ranges, false);
            // Area i covers rows 2i and 2i + 1 in both columns, so the areas touch but never
            // overlap. Style index 0 can be used without a call to addStyle.
            for (int i = 0; i < ranges; ++i) p.applyStyleToArea(0, 2 * i, 2, 2, 0);
            p.save();
        }
        const ReadBack rb = readBack("styled", path, 3);
        int merged = 0;
        // rfind with position 0 tests for a prefix, and the comparison adds 1 or 0. Equal ranges
        // would share one key in the map, so the count is of distinct ranges.
        for (const auto& [key, rest] : rb.facts) merged += key.rfind("merged ", 0) == 0;
        EXPECT_EQ(merged, ranges);
        // For i = 1,024 the rows are 2,048 and 2,049, which makes the key "merged 2048 2050 0 2".
        EXPECT_TRUE(rb.facts.count("merged " + std::to_string(2 * ranges - 2) + " " +
                                   std::to_string(2 * ranges) + " 0 2"))
            << "the last range";
    }
}

// Row 65,535 is the largest index that fits a cell record's 16-bit row field, so this is the
// fullest sheet the format can hold.
TEST_F(XlsReaderTest, FullSheetOf65536Rows) {
    const std::string path = dir_.file("buyuk.xls");
    {
        XlsExportProvider p(path, env_);
        p.setTableSize(2, 65536, false);
        for (int r = 0; r < 65536; ++r) {
            p.putValue(0, r, common::Value(int32_t(r)));
            p.putText(1, r, common::utf16ToUtf8(u"satır ") + std::to_string(r));
        }
        p.save();
    }
    // The values behind the key are checked as the column count, the number count, their sum, the
    // text count and the last text. A lost or repeated row changes a count or the sum.
    const ReadBack rb = readBack("summary", path, 0);
    // 65,536 numbers 0..65,535 sum to 2,147,450,880; the last text is "satır 65535".
    EXPECT_EQ(rb.get("summary 65536"),
              (std::vector<std::string>{"2", "65536", "2147450880.0", "65536",
                                        plainHex(utf8Hex(u"satır 65535"))}))
        << rb.raw;
}

// A grid of three columns (ID as a spin editor, AD as text, TARIH as a date
// editor) and three rows, as the window would present it.
class SmallGrid : public exports::GridViewSource {
  public:
    // Each entry pairs a column with its width. The 120 of column 1 is traced into the workbook at
    // the end of the export test.
    std::vector<exports::GridHeaderCell> headerCells() const override {
        return {{0, 40}, {1, 120}, {2, 80}};
    }
    std::string caption(int c) const override { return c == 0 ? "ID" : c == 1 ? "AD" : "TARIH"; }
    exports::GridAlignment headerAlignment(int) const override {
        return exports::GridAlignment::Center;
    }
    exports::GridAlignment editorAlignment(int c) const override {
        return c == 1 ? exports::GridAlignment::Left : exports::GridAlignment::Right;
    }
    exports::GridEditorKind editorKind(int c) const override {
        return c == 0   ? exports::GridEditorKind::Spin
               : c == 1 ? exports::GridEditorKind::Text
                        : exports::GridEditorKind::Date;
    }
    exports::GridCellLook headerLook(int) const override { return {0xC0C0C0, 0, {}}; }
    bool headerShown() const override { return true; }
    exports::GridLines gridLines() const override { return exports::GridLines::Both; }
    int rowCount() const override { return 3; }
    // For ID and TARIH this returns the row number, which differs from value(): the first row
    // shows "0" while its ID is 1. An export that took the displayed text instead of the value
    // would therefore be noticed.
    std::string displayText(int r, int c) const override {
        return c == 1 ? common::utf16ToUtf8(r == 0   ? u"Ayşe"
                                          : r == 1 ? u"Çiğdem"
                                                   : u"Ilgın")
                      : std::to_string(r);
    }
    // IDs count from 1. The dates are 45000 and 45001, and the third row has none.
    common::Value value(int r, int c) const override {
        if (c == 0) return common::Value(int32_t(r + 1));
        if (c == 1) return common::Value(displayText(r, c));
        return r == 2 ? common::Value::null() : common::Value(common::Date{45000.0 + r});
    }
    exports::GridCellLook contentLook(int, int) const override { return {0xFFFFFF, 0, {}}; }
};

TEST_F(XlsReaderTest, GridExportThroughTheRegistry) {
    const exports::ExportEnvironment standard = standardExportEnvironment();
    // Stops the test before classes()[3] is read from a list that is too short.
    ASSERT_GE(standard.providers().classes().size(), 4u);
    // The addresses are compared, so the list must refer to the very object that providerClass()
    // returns.
    EXPECT_EQ(standard.providers().classes()[3], &XlsExportProvider::providerClass())
        << "registered after HTML, text and XML";
    // The argument is not a position in classes(): 1 finds the provider that stands at position 3.
    EXPECT_EQ(standard.providers().providerClassOf(1).description, "Export to MS Excel (*.xls)");

    SmallGrid grid;
    // The name is given with .txt, but the result is read from sonuc.xls: the export puts its own
    // extension in place of the one it was given.
    const std::string path = dir_.file("sonuc.txt");
    exports::saveGridAsExcel(standard, path, &grid, true, true, true);
    const ReadBack rb = readBack("styled", dir_.file("sonuc.xls"), 3);
    SCOPED_TRACE(rb.raw);
    using V = std::vector<std::string>;
    // The captions fill sheet row 0, so grid row r is found in sheet row r + 1.
    EXPECT_EQ(rb.get("cell 0 0").at(1), plainHex(utf8Hex(u"ID")));
    EXPECT_EQ(rb.get("cell 0 2").at(5), "C0C0C0") << "header fill";
    EXPECT_EQ(rb.get("cell 1 0"), (V{"2", "1.0", "0", "none", "normal", "none"}));
    EXPECT_EQ(rb.get("cell 2 1").at(1), plainHex(utf8Hex(u"Çiğdem")));
    EXPECT_EQ(rb.get("cell 2 2"), (V{"3", "45001.0", "14", "none", "normal", "none"}));
    EXPECT_EQ(rb.get("cell 3 2").at(0), "6") << "a null date stays blank";
    EXPECT_EQ(rb.get("colwidth 1"), V{std::to_string(int(std::nearbyint(120 * 36.6)))});

    // The failure must reach the caller of saveGridAsExcel as a GridExportError, the type that
    // belongs to the grid export.
    EXPECT_THROW(
        exports::saveGridAsExcel(standard, dir_.file("yok/sonuc.xls"), &grid, true, true, true),
        exports::GridExportError)
        << "a folder that does not exist";
}

}  // namespace
}  // namespace sqlc::writers
