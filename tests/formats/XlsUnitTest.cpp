// Unit tests of the workbook writer's parts: palette, record lists, shared
// strings, and the provider's cells, formats, merges, limits and file handling.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>

#include "common/CodePage.h"
#include "export/AtomicFile.h"
#include "export/ExportCellStyle.h"
#include "export/ExportDataError.h"
#include "export/writers/BiffRecords.h"
#include "export/writers/BiffStreamWriter.h"
#include "export/writers/XlsExportProvider.h"
#include "export/writers/XlsPalette.h"
#include "export/writers/XlsRecordList.h"
#include "export/writers/XlsSharedStringTable.h"
#include "formats/XlsTestSupport.h"

namespace sqlc::writers {
namespace {

using exports::ExportCellStyle;
using test::Bytes;
using test::le16;
using test::le32;
using test::Record;

// ---- palette ----

TEST(XlsPalette, AutomaticColours) {
    // Palette colours live in 56 slots, numbered 0 to 55, and a slot's index in the file is its
    // number plus 8. Black for fonts and borders and white for fills are automatic instead: a font
    // then gets 0x7FFF, and a border or fill gets 64.
    XlsPalette p(0xFFFFFF);
    EXPECT_EQ(p.paletteIndex(0, XlsColourUse::Font), 0x7FFF);
    EXPECT_EQ(p.paletteIndex(0, XlsColourUse::Border), 64);
    EXPECT_EQ(p.paletteIndex(0xFFFFFF, XlsColourUse::Fill), 64);
    EXPECT_EQ(p.nextFree(), 55) << "automatic colours take no slot";
}

TEST(XlsPalette, ColoursGatherAtTheTopInOrderOfFirstUse) {
    // Colours in use are collected from slot 55 downwards. A default colour is exchanged with the
    // one in the next free slot, so it moves without another default being lost.
    XlsPalette p(0xFFFFFF);
    // 0x0000FF is red (0x00BBGGRR), default slot 2; it moves to slot 55.
    EXPECT_EQ(p.paletteIndex(0x0000FF, XlsColourUse::Font), 63);
    EXPECT_EQ(p.colours()[55], 0x0000FFu);
    EXPECT_EQ(p.colours()[2], 0x333333u) << "slot 55's colour went to the old slot";
    EXPECT_EQ(p.paletteIndex(0x0000FF, XlsColourUse::Border), 63) << "already at the top";
    // A colour not in the palette takes the next free slot.
    EXPECT_EQ(p.paletteIndex(0x123456, XlsColourUse::Fill), 62);
    EXPECT_EQ(p.colours()[54], 0x123456u);
    // Two distinct colours were used, so two slots are gone. The repeated red took none.
    EXPECT_EQ(p.nextFree(), 53);
}

TEST(XlsPalette, The57thColourFallsBack) {
    XlsPalette p(0xFFFFFF);
    // The 56 colours receive indexes 63 down to 8, which uses up the palette.
    for (int i = 0; i < 56; ++i)
        EXPECT_EQ(p.paletteIndex(0x010000 + i, XlsColourUse::Font), 63 - i);
    // With no slot left, the result depends on the use, and it is the same as for an automatic
    // colour.
    EXPECT_EQ(p.paletteIndex(0x020000, XlsColourUse::Font), 0x7FFF);
    EXPECT_EQ(p.paletteIndex(0x020000, XlsColourUse::Border), 64);
    EXPECT_EQ(p.paletteIndex(0x020000, XlsColourUse::Fill), 64);
    // A known colour must be looked up before the palette is checked for being full. The use does
    // not matter: the colour was entered for a font and is found for a border.
    EXPECT_EQ(p.paletteIndex(0x010000, XlsColourUse::Border), 63)
        << "colours in use keep their index";
}

// ---- record list ----

TEST(XlsRecordList, DeduplicatesEqualBodiesOnly) {
    // The flag turns on the search for equal bodies. add then returns the index of the earlier
    // entry instead of appending a second one.
    XlsRecordList fonts(BiffRecords::kFont, true);
    const Bytes a = test::hex("01 02 03"), b = test::hex("01 02 04"), prefix = test::hex("01 02");
    EXPECT_EQ(fonts.add(a), 0);
    EXPECT_EQ(fonts.add(b), 1);
    EXPECT_EQ(fonts.add(prefix), 2) << "a shorter body is a different body";
    EXPECT_EQ(fonts.add(a), 0);
    // Each record costs 4 header bytes besides its body: 12 + 3 + 3 + 2 = 20. The repeated body
    // adds nothing.
    EXPECT_EQ(fonts.streamSize(), 3u * 4 + 3 + 3 + 2);

    // Without the flag, equal bodies stay separate records, since each stands for its own row.
    XlsRecordList rows(BiffRecords::kRow, false);
    EXPECT_EQ(rows.add(a), 0);
    EXPECT_EQ(rows.add(a), 1);
    std::ostringstream out;
    BiffStreamWriter w(&out);
    rows.write(w);
    // The writer buffers, so the bytes are complete in the string stream only after flush.
    w.flush();
    const std::string written = out.str();
    // Each record starts with its id and length, low byte first: 08 02 is 0x0208, and 03 00 is the
    // length of the body.
    EXPECT_EQ(test::toHex(Bytes(written.begin(), written.end())),
              "08 02 03 00 01 02 03 08 02 03 00 01 02 03");
}

// ---- shared strings ----

std::vector<Record> writeStrings(const XlsSharedStringTable& t) {
    // Serialises the table and splits the bytes into records. Writing starts at stream position 0,
    // so the stream offsets in EXTSST count from the first byte of the SST record.
    std::ostringstream out;
    BiffStreamWriter w(&out);
    t.write(w, 0);
    w.flush();
    const std::string s = out.str();
    // The size must be known without writing, because the container's prefix is written from the
    // stream size before any data. A wrong forecast would make directory and content disagree.
    EXPECT_EQ(s.size(), t.streamSize());
    return test::parseRecords(Bytes(s.begin(), s.end()));
}

// Reads the strings back from SST and CONTINUE records, as a reader does.
std::vector<std::u16string> readStrings(const std::vector<Record>& recs) {
    // Collects the bodies of the SST record and its continuations in stream order. EXTSST is only
    // an index into them and is left out.
    std::vector<Bytes> parts;
    for (const Record& r : recs) {
        if (r.id == BiffRecords::kSst || r.id == BiffRecords::kContinue) parts.push_back(r.body);
    }
    std::vector<std::u16string> out;
    // The SST body opens with two 32-bit counts. The second is the number of stored strings, and
    // the strings themselves start at offset 8.
    const uint32_t count = le32(parts.at(0), 4);
    size_t part = 0, at = 8;
    for (uint32_t i = 0; i < count; ++i) {
        // A string that begins in a new record starts straight with its 3-byte header, with no
        // flags byte before it. Headers are expected in one piece, never split over two records.
        if (at >= parts[part].size()) ++part, at = 0;
        const uint16_t n = le16(parts[part], at);
        EXPECT_EQ(parts[part][at + 2], 1) << "UTF-16 flag";
        at += 3;
        std::u16string s;
        while (s.size() < n) {
            // When a record ends inside a string, the next one starts with one flags byte that
            // repeats the character width. The characters go on at offset 1.
            if (at >= parts[part].size()) {
                ++part;
                EXPECT_EQ(parts[part][0], 1) << "CONTINUE flags byte";
                at = 1;
            }
            // A character must not be cut in half: le16 reads with at(), so a single byte left at
            // the end of a record throws.
            s.push_back(char16_t(le16(parts[part], at)));
            at += 2;
        }
        out.push_back(s);
    }
    return out;
}

// Body lengths, without the 4-byte headers, of the records with one id, in stream order.
std::vector<size_t> recordLengths(const std::vector<Record>& recs, uint16_t id) {
    std::vector<size_t> v;
    for (const Record& r : recs)
        if (r.id == id) v.push_back(r.body.size());
    return v;
}

TEST(XlsSharedStringTable, SplitsLongStringsAcrossContinueRecords) {
    XlsSharedStringTable t;
    // Two strings of 10,000 bytes each, so both have to be split, and the second begins in the
    // middle of a CONTINUE record.
    const std::u16string a(5000, u'a'), b(5000, u'b');
    EXPECT_EQ(t.add(a), 0u);
    EXPECT_EQ(t.add(b), 1u);
    const auto recs = writeStrings(t);
    // SST: counts (8) + header (3) + 4,090 chars (8,181 bytes rounded down to
    // even); CONTINUE: flags + 910 chars, then the second string's header and
    // 3,184 chars; CONTINUE: flags + 1,816 chars.
    EXPECT_EQ(recordLengths(recs, BiffRecords::kSst), std::vector<size_t>{8191});
    // The first continuation is full: 1 + 2 × 910 + 3 + 2 × 3,184 = 8,192. The second holds the
    // rest, 1 + 2 × 1,816 = 3,633.
    EXPECT_EQ(recordLengths(recs, BiffRecords::kContinue), (std::vector<size_t>{8192, 3633}));
    EXPECT_EQ(readStrings(recs), (std::vector<std::u16string>{a, b}));
    // The first count is that of all references, the second that of stored strings. Both are 2
    // after two different strings.
    EXPECT_EQ(le32(recs[0].body, 0), 2u);
    EXPECT_EQ(le32(recs[0].body, 4), 2u);
    // EXTSST: bucket size 8, one bucket at string 0: stream offset 12, record offset 12.
    ASSERT_EQ(recs.back().id, BiffRecords::kExtSst);
    // The first two bytes are the bucket size. A bucket entry follows with a 32-bit stream offset,
    // a 16-bit offset within the record counted from its header, and two zero bytes. Both offsets
    // are 12: 4 bytes of record header and 8 of counts.
    EXPECT_EQ(test::toHex(recs.back().body), "08 00 0C 00 00 00 0C 00 00 00");
}

// One layout at the end of the SST record: how long the first string is, and which record lengths
// must result once "abc" has been added.
struct BoundaryCase {
    const char* name;
    size_t firstChars;  // first string fills the SST record up to 8 + 3 + 2 × this
    std::vector<size_t> sstLengths, continueLengths;
};

class XlsSstBoundary : public ::testing::TestWithParam<BoundaryCase> {};

// "abc" needs a 3-byte header and 6 bytes of text, and its header may stay in a record only
// together with at least one character. For 4,088 first characters, 8 + 3 + 8,176 = 8,187 bytes
// are used. The header reaches 8,190 and "a" fills the record to 8,192, which leaves a flags byte
// and "bc", 5 bytes, for CONTINUE.
TEST_P(XlsSstBoundary, NextStringPlacement) {
    const BoundaryCase& c = GetParam();
    XlsSharedStringTable t;
    t.add(std::u16string(c.firstChars, u'x'));
    t.add(u"abc");
    const auto recs = writeStrings(t);
    EXPECT_EQ(recordLengths(recs, BiffRecords::kSst), c.sstLengths);
    EXPECT_EQ(recordLengths(recs, BiffRecords::kContinue), c.continueLengths);
    // The lengths alone would not show a misplaced flags byte. Reading the string back does.
    EXPECT_EQ(readStrings(recs).at(1), u"abc");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XlsSstBoundary,
    ::testing::Values(
        // 8,189 bytes used (> 8,188): "abc" starts a CONTINUE record of 3 + 6 bytes.
        BoundaryCase{"StartsNewRecord", 4089, {8189}, {9}},
        // 8,187 bytes used: the header and one character fit, "bc" follows behind a flags byte.
        BoundaryCase{"SplitsAfterOneChar", 4088, {8192}, {5}},
        // 8,185 bytes used: the header and two characters fit.
        BoundaryCase{"SplitsAfterTwoChars", 4087, {8192}, {3}},
        // 8,183 bytes used: the whole string fits exactly.
        BoundaryCase{"FitsExactly", 4086, {8192}, {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(XlsSharedStringTable, ExtSstPointsAtBucketStarts) {
    XlsSharedStringTable t;
    // Each string repeats a letter of its own, so the table holds 20 different entries and a
    // mix-up in the order is visible.
    for (int i = 0; i < 20; ++i) t.add(std::u16string(1000, char16_t(u'a' + i)));
    const auto recs = writeStrings(t);
    // Each string takes 2,003 bytes. SST and the first three CONTINUE records
    // fill to 8,191 bytes; string 16 starts in the third CONTINUE record at data
    // offset 7,486: stream offset 3 × 8,195 + 4 + 7,486 = 32,075, record offset 7,490.
    EXPECT_EQ(recordLengths(recs, BiffRecords::kSst), std::vector<size_t>{8191});
    const auto cont = recordLengths(recs, BiffRecords::kContinue);
    // An ASSERT, because the next check builds an iterator range over three elements.
    ASSERT_GE(cont.size(), 3u);
    EXPECT_EQ(std::vector<size_t>(cont.begin(), cont.begin() + 3),
              (std::vector<size_t>{8191, 8191, 8191}));
    ASSERT_EQ(recs.back().id, BiffRecords::kExtSst);
    // 10 00 is a bucket size of 16, so 20 strings need two entries, for strings 0 and 16. The
    // second entry holds 4B 7D, which is 0x7D4B = 32,075, and 42 1D, which is 0x1D42 = 7,490.
    EXPECT_EQ(test::toHex(recs.back().body),
              "10 00 0C 00 00 00 0C 00 00 00 4B 7D 00 00 42 1D 00 00");
    const auto strings = readStrings(recs);
    ASSERT_EQ(strings.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(strings[i], std::u16string(1000, char16_t(u'a' + i)));
}

// 32,767 characters is the most an Excel cell can hold. A longer text is shortened without an
// error.
TEST(XlsSharedStringTable, CutsAt32767Characters) {
    XlsSharedStringTable t;
    std::u16string s;
    // The running alphabet makes neighbouring characters differ, so characters lost or doubled at
    // a record boundary are noticed, not just a wrong length.
    for (int i = 0; i < 40000; ++i) s.push_back(char16_t(u'A' + i % 26));
    t.add(s);
    const auto strings = readStrings(writeStrings(t));
    ASSERT_EQ(strings.size(), 1u);
    EXPECT_EQ(strings[0], s.substr(0, 32767));
}

TEST(XlsSharedStringTable, ExtSstBuckets) {
    // In the rows d is the expected bucket size and k the number of buckets, which is the count
    // divided by d and rounded up: 1,000 / 96 gives 11.
    struct Row {
        uint32_t count;
        uint16_t d, k;
    };
    for (const Row& r : {Row{1, 8, 1}, Row{8, 8, 1}, Row{9, 16, 1}, Row{17, 16, 2}, Row{33, 24, 2},
                         Row{1000, 96, 11}}) {
        const auto shape = XlsSharedStringTable::extSstShape(r.count);
        EXPECT_EQ(shape.bucketSize, r.d) << r.count << " strings";
        EXPECT_EQ(shape.buckets, r.k) << r.count << " strings";
        // The last bucket begins at string d × (k − 1), which must exist. For 1,000 strings that
        // is 96 × 10 = 960, within 0 to 999.
        EXPECT_LE(uint32_t(shape.bucketSize) * (shape.buckets - 1), r.count - 1)
            << "every bucket starts at a string";
    }
}

// ---- provider ----

class XlsProviderTest : public ::testing::Test {
  protected:
    std::string path(const std::string& name = "Sonuc.xls") const { return dir_.file(name); }
    // Saves the workbook, takes its stream out of the container and splits it into records. It can
    // be called once per provider, as a second save throws.
    std::vector<Record> save(XlsExportProvider& p) {
        p.save();
        return test::parseRecords(test::workbookStream(test::readFile(p.diskFileName())));
    }
    // Finds the record of one cell, or nullptr if none was written. The order here is row, then
    // column, the reverse of the provider's calls. The pointer refers into recs, which has to
    // outlive it.
    static const Record* cell(const std::vector<Record>& recs, int row, int col) {
        for (const Record& r : recs) {
            // The id is tested first because bytes 0 to 3 are a row and a column only in cell
            // records. In others the same bytes mean something else.
            const bool isCell = r.id == BiffRecords::kBlank || r.id == BiffRecords::kNumber ||
                                r.id == BiffRecords::kLabel || r.id == BiffRecords::kBoolErr ||
                                r.id == BiffRecords::kLabelSst;
            if (isCell && le16(r.body, 0) == row && le16(r.body, 2) == col) return &r;
        }
        return nullptr;
    }
    // Keeps the stream order, so the position of an XF record in the result is the XF index that
    // cells refer to.
    static std::vector<const Record*> all(const std::vector<Record>& recs, uint16_t id) {
        std::vector<const Record*> v;
        for (const Record& r : recs)
            if (r.id == id) v.push_back(&r);
        return v;
    }
    // The number format of the cell's XF.
    static uint16_t formatOf(const std::vector<Record>& recs, const Record& cellRec) {
        // A cell record holds its XF index at offset 4, and an XF record holds its number format
        // at offset 2.
        return le16(all(recs, BiffRecords::kXf).at(le16(cellRec.body, 4))->body, 2);
    }
    // A NUMBER record keeps its double at offset 6, behind row, column and XF index, lowest byte
    // first. The loop starts at the highest byte, and bit_cast turns the collected bits into the
    // value.
    static double numberOf(const Record& r) {
        uint64_t bits = 0;
        for (int i = 7; i >= 0; --i) bits = (bits << 8) | r.body[6 + i];
        return std::bit_cast<double>(bits);
    }
    exports::ExportEnvironment env_;
    test::TempFolder dir_;
};

TEST_F(XlsProviderTest, CellOperationsBeforeTheTableIsSizedFail) {
    XlsExportProvider p(path(), env_);
    ExportCellStyle s = exports::defaultCellStyle();
    // Reading a style counts as a cell operation too. The lambdas hold references to p and s, and
    // all of them run against the same unsized provider.
    const std::vector<std::function<void()>> ops = {
        [&] { p.putText(0, 0, "x"); },  [&] { p.putValue(0, 0, common::Value(1.5)); },
        [&] { p.cellStyle(0, 0); },     [&] { p.applyStyleToArea(0, 0, 1, 2, 0); },
        [&] { p.applyStyle(0, 0, s); }, [&] { p.putFloat(0, 0, 1); }};
    for (size_t i = 0; i < ops.size(); ++i) {
        // Written with try instead of EXPECT_THROW so that the message can be compared as well.
        try {
            ops[i]();
            ADD_FAILURE() << "operation " << i << " raised nothing";
        } catch (const exports::ExportDataError& e) {
            EXPECT_STREQ(e.what(), "Invalid cell dimension") << "operation " << i;
        }
    }
}

TEST_F(XlsProviderTest, RefusesTablesLargerThanASheet) {
    struct Row {
        int cols, rows;
        const char* message;
    };
    // The Turkish refusal names the table's size and the sheet's limits.
    const Row rows[] = {{10, 65537,
                         "Tablo 65.537 satır ve 10 sütundan oluşuyor; bir Excel çalışma sayfası "
                         "en çok 65.536 satır ve 256 sütun alabilir. Excel dosyası yazılmadı."},
                        {257, 3,
                         "Tablo 3 satır ve 257 sütundan oluşuyor; bir Excel çalışma sayfası en "
                         "çok 65.536 satır ve 256 sütun alabilir. Excel dosyası yazılmadı."}};
    for (const Row& r : rows) {
        XlsExportProvider p(path(), env_);
        try {
            p.setTableSize(r.cols, r.rows, false);
            ADD_FAILURE() << "no error for " << r.cols << " x " << r.rows;
        } catch (const exports::ExportDataError& e) {
            EXPECT_EQ(std::string(e.what()), r.message);
        }
        // After a refusal the provider is in the same state as before sizing, so a caller that
        // ignores the error cannot fill a partial table.
        EXPECT_THROW(p.putText(0, 0, "x"), exports::ExportDataError) << "no table was created";
    }
    XlsExportProvider p(path(), env_);
    // The limits themselves are allowed: 65,536 rows and 256 columns.
    EXPECT_NO_THROW(p.setTableSize(1, 65536, false));
    EXPECT_NO_THROW(p.setTableSize(256, 1, false));
}

TEST_F(XlsProviderTest, ValuesAndTheirNumberFormats) {
    XlsExportProvider p(path(), env_);
    p.setBaseStyle(exports::defaultCellStyle());
    p.setTableSize(1, 14, false);
    // The number is compared only where a NUMBER record is expected. A Decimal is an integer and a
    // count of decimals: {-12345, 2} is -123.45. The last field of a TimeStamp counts
    // ten-thousandths of a second, so 1234 adds 0.1234 s.
    struct Row {
        common::Value value;
        uint16_t id;
        double number;
        uint16_t format;
    };
    // Date-times and times in the workbook's own formats: 164 dd.mm.yyyy
    // hh:mm:ss, 166 hh:mm:ss, and 165, 167 with a fraction of a second.
    const std::vector<Row> rows = {
        {common::Value(common::Date{60.5}), BiffRecords::kNumber, 59.5, 164},
        {common::Value(common::Date{61.0}), BiffRecords::kNumber, 61.0, 14},
        {common::Value(common::Date{0.25}), BiffRecords::kNumber, 0.25, 166},
        {common::Value(common::Date{0.75 + 0.5 / 86400}), BiffRecords::kNumber, 0.75 + 0.5 / 86400,
         167},
        {common::Value(common::Currency{123456}), BiffRecords::kNumber, 12.3456, 7},
        {common::Value(common::Decimal{-12345, 2}), BiffRecords::kNumber, -123.45, 7},
        {common::Value(common::Decimal{123456789, 6}), BiffRecords::kNumber, 123.456789, 0},
        {common::Value(int32_t(-7)), BiffRecords::kNumber, -7, 0},
        // Beyond 2^53 a double would round it: its exact text instead.
        {common::Value(int64_t(9007199254740993LL)), BiffRecords::kLabel, 0, 0},
        {common::Value(2.5), BiffRecords::kNumber, 2.5, 0},
        {common::Value(common::TimeStamp{2024, 3, 1, 12, 0, 0, 0}), BiffRecords::kNumber, 45352.5,
         164},
        {common::Value(common::TimeStamp{2024, 3, 1, 12, 0, 0, 1234}), BiffRecords::kNumber,
         45352.5 + 0.1234 / 86400, 165},
        {common::Value::null(), BiffRecords::kBlank, 0, 0},
        {common::Value::empty(), BiffRecords::kBlank, 0, 0}};
    // Value i goes to row i of the single column, which lets the loop below find each record by
    // its index.
    for (size_t i = 0; i < rows.size(); ++i) p.putValue(0, int(i), rows[i].value);
    const auto recs = save(p);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const Record* r = cell(recs, int(i), 0);
        // An ASSERT, because the pointer is used in the lines that follow.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->id, rows[i].id);
        if (r->id == BiffRecords::kNumber) {
            // Compared with the tolerance of a few last digits, since fractions of a day such as
            // 0.1234 / 86400 are rounded on the way.
            EXPECT_DOUBLE_EQ(numberOf(*r), rows[i].number);
        }
        // Text and blank cells are checked too: they must keep the general format 0.
        EXPECT_EQ(formatOf(recs, *r), rows[i].format);
        EXPECT_GE(le16(r->body, 4), 17) << "a cell XF of the list";
    }
}

TEST_F(XlsProviderTest, BooleansAndNonFiniteNumbers) {
    XlsExportProvider p(path(), env_);
    p.setTableSize(1, 3, false);
    p.putValue(0, 0, common::Value(true));
    // A double can be NaN or infinite, but a cell number cannot. Such a value becomes an error
    // cell, and a date holding infinity takes the same path.
    p.putFloat(0, 1, std::nan(""));
    p.putValue(0, 2, common::Value(common::Date{INFINITY}));
    const auto recs = save(p);
    // Behind row, column and XF index, a BOOLERR record has a value byte and a kind byte: 01 00 is
    // the Boolean true, while 24 01 is the error with code 0x24.
    EXPECT_EQ(test::toHex(Bytes(cell(recs, 0, 0)->body.begin() + 6, cell(recs, 0, 0)->body.end())),
              "01 00");
    EXPECT_EQ(test::toHex(Bytes(cell(recs, 1, 0)->body.begin() + 6, cell(recs, 1, 0)->body.end())),
              "24 01")
        << "#NUM! error";
    EXPECT_EQ(cell(recs, 2, 0)->id, BiffRecords::kBoolErr);
}

TEST_F(XlsProviderTest, TextsChooseLabelOrSharedString) {
    XlsExportProvider p(path(), env_);
    ExportCellStyle turkish = exports::defaultCellStyle();
    turkish.fontCharset = 162;
    p.setTableSize(1, 8, false);
    const int t = p.addStyle(turkish);
    // The Turkish character set goes onto each row before any text is put there.
    for (int r = 0; r < 8; ++r) p.applyStyleIndex(0, r, t);
    const std::string tr10 = "ŞşĞğİıÇçÖü";
    std::string tr200;
    // 20 × 10 = 200 characters: fewer than 255, but outside ASCII, and therefore expected as a
    // shared string and not as a LABEL.
    for (int i = 0; i < 20; ++i) tr200 += tr10;
    p.putText(0, 0, tr10);
    p.putText(0, 1, tr200);
    p.putText(0, 2, std::string(255, 'a'));
    p.putText(0, 3, std::string(256, 'b'));
    p.putText(0, 4, "bir\r\niki\r\n");
    p.putValue(0, 5, common::Value(std::u16string(u"Çok güzel\r\nşey")));
    p.putText(0, 6, "");
    // 130 characters take 260 bytes as UTF-16. They go to the shared strings, although 255
    // single-byte characters still fit in a LABEL.
    p.putWideText(0, 7, std::u16string(130, u'ı'));
    const auto recs = save(p);

    const Record* r0 = cell(recs, 0, 0);
    ASSERT_EQ(r0->id, BiffRecords::kLabel);
    // The text part starts at offset 6 with a 16-bit length and a flag, where 1 means UTF-16 and 0
    // means one byte per character. The characters follow at offset 9.
    EXPECT_EQ(test::toHex(Bytes(r0->body.begin() + 6, r0->body.begin() + 9)), "0A 00 01")
        << "10 UTF-16 characters";
    const std::u16string expected10 = u"ŞşĞğİıÇçÖü";
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(le16(r0->body, 9 + 2 * i), expected10[i]) << "character " << i;
    EXPECT_EQ(cell(recs, 1, 0)->id, BiffRecords::kLabelSst);
    // A LABELSST cell holds the string's index at offset 6 instead of the text. Indexes are given
    // in the order of the calls, so row 1 has 0 and row 3 has 1.
    EXPECT_EQ(le32(cell(recs, 1, 0)->body, 6), 0u);
    EXPECT_EQ(cell(recs, 2, 0)->id, BiffRecords::kLabel);
    EXPECT_EQ(le16(cell(recs, 2, 0)->body, 6), 255);
    EXPECT_EQ(cell(recs, 2, 0)->body[8], 0) << "8-bit characters";
    EXPECT_EQ(cell(recs, 3, 0)->id, BiffRecords::kLabelSst);
    EXPECT_EQ(le32(cell(recs, 3, 0)->body, 6), 1u);
    const Record* r4 = cell(recs, 4, 0);
    EXPECT_EQ(std::string(r4->body.begin() + 9, r4->body.end()), "bir\niki\n");
    const Record* r5 = cell(recs, 5, 0);
    // The text is 14 characters long with its CR LF: 9, then 2, then 3. Dropping the CR leaves 13.
    EXPECT_EQ(le16(r5->body, 6), 13) << "CR removed from the wide text";
    EXPECT_EQ(cell(recs, 6, 0)->id, BiffRecords::kBlank) << "empty text changes nothing";
    EXPECT_EQ(cell(recs, 7, 0)->id, BiffRecords::kLabelSst);
    const auto strings = readStrings(recs);
    // Only rows 1, 3 and 7 use the table. Short texts must not leave entries in it.
    ASSERT_EQ(strings.size(), 3u);
    EXPECT_EQ(strings[0].size(), 200u);
    EXPECT_EQ(strings[0].substr(0, 10), expected10);
    EXPECT_EQ(strings[1], std::u16string(256, u'b'));
    EXPECT_EQ(strings[2], std::u16string(130, u'ı'));
}

TEST_F(XlsProviderTest, MergedAreas) {
    XlsExportProvider p(path(), env_);
    p.setBaseStyle(exports::defaultCellStyle());
    p.setTableSize(5, 2, false);
    ExportCellStyle s = exports::defaultCellStyle();
    s.fontStyle = exports::kFontBold;
    const int idx = p.addStyle(s);
    // The last two sizes are the height and then the width: one row and three columns from column
    // 1, which covers columns 1 to 3 of row 0.
    p.applyStyleToArea(1, 0, 1, 3, idx);
    p.applyStyleToArea(0, 1, 1, 1, idx);
    p.applyStyleToArea(4, 1, 5, 5, idx);  // cut to one cell: not merged
    const auto recs = save(p);
    const auto merged = all(recs, BiffRecords::kMergedCells);
    ASSERT_EQ(merged.size(), 1u);
    // A count of 1, then first row, last row, first column and last column, all inclusive: row 0,
    // columns 1 to 3.
    EXPECT_EQ(test::toHex(merged[0]->body), "01 00 00 00 00 00 01 00 03 00");
    const uint16_t xf = le16(cell(recs, 0, 1)->body, 4);
    // Each covered cell must have a record of its own with the same XF, not just the top left one.
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(le16(cell(recs, 0, c)->body, 4), xf) << "column " << c;
    const auto xfs = all(recs, BiffRecords::kXf);
    // Byte 8 of an XF record carries the merge bit, 0x20.
    EXPECT_EQ(xfs.at(xf)->body[8], 0x20) << "merge flag";
    EXPECT_EQ(xfs.at(le16(cell(recs, 1, 0)->body, 4))->body[8], 0x00)
        << "a 1 x 1 area is not merged";
    EXPECT_EQ(xfs.at(le16(cell(recs, 1, 4)->body, 4))->body[8], 0x00);
}

TEST_F(XlsProviderTest, MergedCellsRecordsHoldAtMost1024Ranges) {
    for (int ranges : {1024, 1025}) {
        XlsExportProvider p(path(), env_);
        p.setTableSize(2, 2 * ranges, false);
        // The areas start two rows apart, so none overlaps the next.
        for (int i = 0; i < ranges; ++i) p.mergeCells(0, 2 * i, 2, 1);
        const auto recs = save(p);
        const auto merged = all(recs, BiffRecords::kMergedCells);
        std::vector<uint16_t> counts;
        for (const Record* r : merged) counts.push_back(le16(r->body, 0));
        // The 1,025th range has to open a second record, and exactly 1,024 must not leave an empty
        // one behind.
        EXPECT_EQ(counts,
                  (ranges == 1024 ? std::vector<uint16_t>{1024} : std::vector<uint16_t>{1024, 1}));
        // A 16-bit count, then four 16-bit bounds for each range.
        EXPECT_EQ(merged.back()->body.size(), 2u + 8 * counts.back());
    }
}

TEST_F(XlsProviderTest, ColumnWidthsFollowTheScreenFactor) {
    // The third argument is the screen factor by which pixel widths are divided.
    const exports::ExportEnvironment wide({}, '.', 1.25);
    XlsExportProvider p(path(), wide);
    p.setColWidth(0, 100);  // 100 × 36.6 / 1.25 = 2,928
    // Column 256 is one past the last column of a sheet. The call is ignored without an error, so
    // a single COLINFO record is expected.
    p.setColWidth(256, 100);
    const auto recs = save(p);
    const auto cols = all(recs, BiffRecords::kColInfo);
    ASSERT_EQ(cols.size(), 1u);
    // First and last column are both 0, then comes the width: 70 0B is 0x0B70 = 2,928.
    EXPECT_EQ(test::toHex(cols[0]->body), "00 00 00 00 70 0B 0F 00 00 00 00");
    // Widths can be set and saved without a table, and no rows come into being through them.
    EXPECT_TRUE(all(recs, BiffRecords::kRow).empty());
}

TEST_F(XlsProviderTest, SavingWithoutATableWritesAnEmptySheet) {
    XlsExportProvider p(path(), env_);
    const auto recs = save(p);
    const auto dims = all(recs, BiffRecords::kDimensions);
    ASSERT_EQ(dims.size(), 1u);
    // With no table, the used area in DIMENSIONS is empty, so all its bounds are zero.
    EXPECT_EQ(test::toHex(dims[0]->body), "00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(recs.back().id, BiffRecords::kEof);
}

TEST_F(XlsProviderTest, PreviousFileSurvivesAnUnsavedExport) {
    const std::string target = path("Eski.xls");
    { std::ofstream(target) << "previous contents"; }
    {
        // The block ends the provider's life without save. Its destructor has to remove the
        // temporary file and leave the target untouched.
        XlsExportProvider p(target, env_);
        p.setTableSize(2, 2, false);
        p.putText(0, 0, "half done");
        // destroyed without save, as after a failure while filling the table
    }
    // The bytes are the ASCII codes of "previous contents".
    EXPECT_EQ(test::readFile(target),
              test::hex("70 72 65 76 69 6F 75 73 20 63 6F 6E 74 65 6E 74 73"));
    // Counts the entries of the folder: the target alone may be there, so anything left over by
    // the provider raises the number.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1)
        << "no temporary file left";

    XlsExportProvider p(target, env_);
    p.setTableSize(1, 1, false);
    p.save();
    // D0 is the first byte of the compound file signature, which shows that the old text has been
    // replaced by a workbook.
    EXPECT_EQ(test::readFile(target).at(0), 0xD0) << "replaced once complete";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
    EXPECT_THROW(p.save(), exports::ExportDataError) << "a provider saves once";
}

TEST_F(XlsProviderTest, MissingFolderFailsAtConstruction) {
    // The constructor already creates its output file, so a bad folder is reported before any cell
    // is filled.
    EXPECT_THROW(XlsExportProvider p(path("yok/Sonuc.xls"), env_), exports::FileCreateError);
}

TEST_F(XlsProviderTest, DateInAMergedAreaKeepsTheMergeAndGetsItsFormat) {
    XlsExportProvider p(path(), env_);
    p.setBaseStyle(exports::defaultCellStyle());
    p.setTableSize(3, 1, false);
    // One row and three columns, merged with the base style. The date that follows goes into the
    // top left cell.
    p.applyStyleToArea(0, 0, 1, 3, 0);
    p.putValue(0, 0, common::Value(common::Date{45000.0}));
    const auto recs = save(p);
    const auto xfs = all(recs, BiffRecords::kXf);
    const Bytes& dated = xfs.at(le16(cell(recs, 0, 0)->body, 4))->body;
    // The date needs an XF with format 14, but the merge bit of the old one must be carried over.
    // The neighbour at column 1 keeps its bit as well.
    EXPECT_EQ(le16(dated, 2), 14);
    EXPECT_EQ(dated[8], 0x20);
    EXPECT_EQ(xfs.at(le16(cell(recs, 0, 1)->body, 4))->body[8], 0x20);
}

TEST_F(XlsProviderTest, SheetNameFromTheFileName) {
    struct Row {
        const char* file;
        std::u16string sheet;
    };
    // Only the last extension is removed, so the inner dot stays. Brackets are not allowed in
    // Excel sheet names and become underscores, and the 40 digits are cut to Excel's limit of 31
    // characters.
    for (const Row& r : {Row{"rapor.2024.xls", u"rapor.2024"}, Row{"a[b]c.xls", u"a_b_c"},
                         Row{"0123456789012345678901234567890123456789.xls",
                             u"0123456789012345678901234567890"}}) {
        XlsExportProvider p(path(r.file), env_);
        EXPECT_EQ(p.sheetName(), r.sheet) << r.file;
    }
}

TEST_F(XlsProviderTest, UnknownStyleIndexIsRefused) {
    XlsExportProvider p(path(), env_);
    p.setTableSize(1, 1, false);
    // No style was added, so index 3 refers to nothing and is refused for a cell inside the table.
    EXPECT_THROW(p.applyStyleIndex(0, 0, 3), exports::ExportDataError);
    // The position is checked before the index: outside the table even an invalid index is
    // ignored.
    EXPECT_NO_THROW(p.applyStyleIndex(5, 5, 3)) << "outside the table: nothing";
    // Once the table has a size, asking for a cell outside it gives an empty optional. Before
    // sizing, the same call throws.
    EXPECT_FALSE(p.cellStyle(3, 0).has_value());
}

}  // namespace
}  // namespace sqlc::writers
