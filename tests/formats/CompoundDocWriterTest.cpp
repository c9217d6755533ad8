// Golden tests of the compound document prefix: expected header fields,
// directory entries, FAT, mini FAT and DIFAT contents worked out by hand.
#include <gtest/gtest.h>

#include <sstream>

#include "export/ExportDataError.h"
#include "export/writers/CompoundDocWriter.h"
#include "formats/XlsTestSupport.h"

namespace sqlc::writers {
namespace {

using test::Bytes;
using test::le32;

// Reserved FAT values: an unused sector, the end of a chain, a sector holding the FAT itself, and
// a sector holding the DIFAT, the list of FAT sectors.
constexpr uint32_t kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFat = 0xFFFFFFFD, kDifat = 0xFFFFFFFC;

// Reads a 32-bit entry of a table sector. Sector 0 starts behind the 512-byte header, so entry 0
// of sector 2 lies at byte 512 * 3 = 1536.
uint32_t entry(const Bytes& p, uint32_t sector, uint32_t index) {
    return le32(p, 512 * (sector + 1) + 4 * index);
}

// A run of FAT entries: sectors first..last hold value, or (value == kNext) the next sector.
constexpr uint32_t kNext = 0x12345678;
// Both ends are inclusive, and successive runs must join without a gap, because the test checks
// that each begins right after the one before.
struct FatRun {
    uint32_t first, last, value;
};

// One row of the table for the large layout, where the stream has its own sectors and no mini FAT.
// The counts are tied together: the prefix is the header, one directory sector, F FAT sectors and
// D DIFAT sectors, and the stream starts at sector F + D + 1.
struct Case {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    int64_t size;                        // S
    uint32_t fat;                        // F
    uint32_t difat;                      // D
    uint64_t prefix;                     // prefix bytes
    uint32_t streamStart;                // first sector of the stream (large layout)
    std::vector<uint32_t> fatPositions;  // where FAT sectors 0, 1, ... lie
    std::vector<uint32_t> difatPositions;
    std::vector<FatRun> runs;  // the whole FAT, in order
};

// Includes both ends: seq(2, 109) yields 108 positions.
std::vector<uint32_t> seq(uint32_t first, uint32_t last) {
    std::vector<uint32_t> v;
    for (uint32_t i = first; i <= last; ++i) v.push_back(i);
    return v;
}
std::vector<uint32_t> cat(std::initializer_list<std::vector<uint32_t>> parts) {
    std::vector<uint32_t> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

// The header's own checks shared by every layout.
void expectSignatureAndSizes(const Bytes& p) {
    EXPECT_EQ(test::toHex(Bytes(p.begin(), p.begin() + 8)), "D0 CF 11 E0 A1 B1 1A E1");
    for (int i = 8; i < 24; ++i) EXPECT_EQ(p[i], 0) << "header byte " << i;
    EXPECT_EQ(test::le16(p, 24), 0x003E);
    EXPECT_EQ(test::le16(p, 26), 3);
    EXPECT_EQ(test::le16(p, 28), 0xFFFE);
    // Sector sizes are stored as powers of two: 2^9 = 512 bytes here, and 2^6 = 64 for mini
    // sectors in the next check.
    EXPECT_EQ(test::le16(p, 30), 9);
    EXPECT_EQ(test::le16(p, 32), 6);
    for (int i = 34; i < 44; ++i) EXPECT_EQ(p[i], 0) << "header byte " << i;
    // Both layouts put the FAT's first sector at 0 and the directory at 1, so these checks need no
    // layout argument.
    EXPECT_EQ(le32(p, 48), 1u) << "first directory sector";
    EXPECT_EQ(le32(p, 52), 0u);
    EXPECT_EQ(le32(p, 56), 4096u) << "mini stream cut-off";
}

// Checks all 128 bytes of one directory entry. An empty name stands for an unused entry, whose
// sibling links are 0, whereas a used entry marks absent siblings with kFree.
void expectDirEntry(const Bytes& p, int index, const std::u16string& name, uint8_t type,
                    uint8_t colour, uint32_t child, uint32_t start, uint64_t size) {
    SCOPED_TRACE("directory entry " + std::to_string(index));
    // The directory is sector 1, hence byte 1024, and holds four entries of 128 bytes.
    const size_t at = 1024 + 128 * index;
    for (size_t i = 0; i < 32; ++i) {
        const uint16_t expected = i < name.size() ? name[i] : 0;
        EXPECT_EQ(test::le16(p, at + 2 * i), expected) << "name unit " << i;
    }
    // The length is in bytes and counts the terminating zero: "Workbook" has 8 units, so 2 * 9 =
    // 18.
    EXPECT_EQ(test::le16(p, at + 64), name.empty() ? 0 : 2 * (name.size() + 1));
    EXPECT_EQ(p[at + 66], type);
    EXPECT_EQ(p[at + 67], colour);
    EXPECT_EQ(le32(p, at + 68), name.empty() ? 0 : kFree) << "left";
    EXPECT_EQ(le32(p, at + 72), name.empty() ? 0 : kFree) << "right";
    EXPECT_EQ(le32(p, at + 76), child) << "child";
    for (size_t i = 80; i < 116; ++i)
        EXPECT_EQ(p[at + i], 0) << "class id, state, times byte " << i;
    EXPECT_EQ(le32(p, at + 116), start) << "start sector";
    EXPECT_EQ(le32(p, at + 120), uint32_t(size)) << "size";
    EXPECT_EQ(le32(p, at + 124), uint32_t(size >> 32)) << "size, high word";
}

// One byte below the 4096 cut-off, the stream still goes into the mini stream. The prefix is the
// header plus three sectors: FAT, directory and mini FAT, 4 * 512 = 2048 bytes.
TEST(CompoundDocWriter, SmallLayoutFor4095Bytes) {
    const Bytes p = CompoundDocWriter::buildPrefix(4095);
    ASSERT_EQ(p.size(), 2048u);
    expectSignatureAndSizes(p);
    EXPECT_EQ(le32(p, 44), 1u) << "FAT sectors";
    EXPECT_EQ(le32(p, 60), 2u) << "first mini FAT sector";
    EXPECT_EQ(le32(p, 64), 1u) << "mini FAT sectors";
    EXPECT_EQ(le32(p, 68), kEnd) << "first DIFAT sector";
    EXPECT_EQ(le32(p, 72), 0u) << "DIFAT sectors";
    // The header's list of FAT sectors starts here. Its first entry names sector 0, and the other
    // 108 are free.
    EXPECT_EQ(le32(p, 76), 0u);
    for (int i = 1; i < 109; ++i) EXPECT_EQ(le32(p, 76 + 4 * i), kFree) << "header FAT entry " << i;

    // FAT (sector 0): itself, directory, mini FAT, then the 8 sectors 3..10 of the mini stream.
    const std::vector<std::pair<uint32_t, uint32_t>> fat = {{0, kFat}, {1, kEnd}, {2, kEnd}, {3, 4},
                                                            {4, 5},    {5, 6},    {6, 7},    {7, 8},
                                                            {8, 9},    {9, 10},   {10, kEnd}};
    for (uint32_t i = 0; i < 128; ++i) {
        const uint32_t expected = i < fat.size() ? fat[i].second : kFree;
        EXPECT_EQ(entry(p, 0, i), expected) << "FAT entry " << i;
    }
    // Mini FAT (sector 2): 64 mini sectors in one chain fill the 4096 bytes.
    for (uint32_t i = 0; i < 128; ++i) {
        const uint32_t expected = i < 63 ? i + 1 : i == 63 ? kEnd : kFree;
        EXPECT_EQ(entry(p, 2, i), expected) << "mini FAT entry " << i;
    }
    // The root entry owns the mini stream: it starts at sector 3 and its size is rounded up to
    // whole sectors, 4096. The workbook entry starts at mini sector 0 and keeps the exact size,
    // 4095.
    expectDirEntry(p, 0, u"Root Entry", 5, 0, 1, 3, 4096);
    expectDirEntry(p, 1, u"Workbook", 2, 1, kFree, 0, 4095);
    expectDirEntry(p, 2, u"", 0, 0, 0, 0, 0);
    expectDirEntry(p, 3, u"", 0, 0, 0, 0, 0);
}

// The smallest stream allowed: one mini sector inside one container sector. The root entry
// therefore reports 512 bytes while the workbook entry reports 1.
TEST(CompoundDocWriter, SmallLayoutForOneByte) {
    const Bytes p = CompoundDocWriter::buildPrefix(1);
    ASSERT_EQ(p.size(), 2048u);
    EXPECT_EQ(entry(p, 0, 3), kEnd) << "one container sector";
    EXPECT_EQ(entry(p, 0, 4), kFree);
    EXPECT_EQ(entry(p, 2, 0), kEnd) << "one mini sector";
    EXPECT_EQ(entry(p, 2, 1), kFree);
    expectDirEntry(p, 0, u"Root Entry", 5, 0, 1, 3, 512);
    expectDirEntry(p, 1, u"Workbook", 2, 1, kFree, 0, 1);
}

// Runs the same checks for each row of the hand table, comparing both the computed layout and the
// bytes of the finished prefix.
class CompoundDocLargeLayout : public ::testing::TestWithParam<Case> {};

// Reads the FAT sector positions as a reader would: header list, then DIFAT chain.
std::vector<uint32_t> fatPositionsOf(const Bytes& p, std::vector<uint32_t>* difats) {
    const uint32_t f = le32(p, 44);
    std::vector<uint32_t> out;
    // The header has room for 109 positions; stopping at F keeps the free entries behind them out
    // of the result.
    for (uint32_t i = 0; i < 109 && out.size() < f; ++i) out.push_back(le32(p, 76 + 4 * i));
    uint32_t d = le32(p, 68);
    for (uint32_t j = 0; j < le32(p, 72); ++j) {
        difats->push_back(d);
        // A DIFAT sector lists 127 FAT sectors, and its last entry, number 127, is the link to the
        // next DIFAT sector.
        for (uint32_t e = 0; e < 127 && out.size() < f; ++e) out.push_back(entry(p, d, e));
        d = entry(p, d, 127);
    }
    return out;
}

TEST_P(CompoundDocLargeLayout, MatchesHandTable) {
    const Case& c = GetParam();
    const CompoundDocWriter::Layout l = CompoundDocWriter::layout(c.size);
    EXPECT_FALSE(l.small);
    EXPECT_EQ(l.fatSectors, c.fat);
    EXPECT_EQ(l.difatSectors, c.difat);
    const Bytes p = CompoundDocWriter::buildPrefix(c.size);
    ASSERT_EQ(p.size(), c.prefix);
    expectSignatureAndSizes(p);
    EXPECT_EQ(le32(p, 44), c.fat) << "FAT sectors";
    EXPECT_EQ(le32(p, 60), kEnd) << "no mini FAT";
    EXPECT_EQ(le32(p, 64), 0u);
    // The first 110 FAT sectors lie at 0 and 2 to 110, with the directory at 1 between them, so
    // the first DIFAT sector is always 111.
    EXPECT_EQ(le32(p, 68), c.difat ? 111u : kEnd) << "first DIFAT sector";
    EXPECT_EQ(le32(p, 72), c.difat);
    for (uint32_t i = std::min<uint32_t>(c.fat, 109); i < 109; ++i) {
        EXPECT_EQ(le32(p, 76 + 4 * i), kFree) << "unused header FAT entry " << i;
    }

    std::vector<uint32_t> difats;
    EXPECT_EQ(fatPositionsOf(p, &difats), c.fatPositions);
    EXPECT_EQ(difats, c.difatPositions);
    if (!difats.empty()) {
        const uint32_t lastDifat = difats.back();
        // Positions held by the last DIFAT sector. For F = 365 and D = 3 that is 256 - 254 = 2, so
        // entries 2 to 127 must be free. This includes the link in entry 127, which is kFree in
        // the last sector and not kEnd.
        const uint32_t listed = (c.fat - 109) - 127 * (c.difat - 1);
        for (uint32_t e = listed; e < 128; ++e)
            EXPECT_EQ(entry(p, lastDifat, e), kFree) << "last DIFAT entry " << e;
    }

    // Walk the FAT across its sectors and compare with the runs.
    std::vector<uint32_t> fat;
    // FAT sectors are not contiguous, so they are joined in list order. After that, the index in
    // the joined vector is the number of the sector that the entry describes.
    for (uint32_t s : c.fatPositions) {
        for (uint32_t e = 0; e < 128; ++e) fat.push_back(entry(p, s, e));
    }
    ASSERT_EQ(fat.size(), 128u * c.fat);
    uint32_t expectedIndex = 0;
    for (const FatRun& r : c.runs) {
        ASSERT_EQ(r.first, expectedIndex) << "the hand table covers the FAT without gaps";
        for (uint32_t s = r.first; s <= r.last; ++s) {
            const uint32_t want = r.value == kNext ? s + 1 : r.value;
            if (fat[s] != want) {
                ADD_FAILURE() << "FAT entry of sector " << s << " is " << fat[s] << ", expected "
                              << want;
                // Reports only the first mismatch of a run, since one shifted chain could
                // otherwise give thousands of failures. The following runs are still checked.
                break;
            }
        }
        expectedIndex = r.last + 1;
    }
    // The runs must reach the very end of the FAT, so the free entries behind the stream are
    // checked too.
    EXPECT_EQ(expectedIndex, fat.size());

    // Without a mini stream the root entry has no chain: its start is kEnd and its size 0.
    expectDirEntry(p, 0, u"Root Entry", 5, 0, 1, kEnd, 0);
    expectDirEntry(p, 1, u"Workbook", 2, 1, kFree, c.streamStart, uint64_t(c.size));
}

// In each row N is the stream length in sectors, rounded up, and the FAT must describe N + F + D +
// 1 sectors, the 1 being the directory. For N = 46,225, F = 364 and D = 3 that makes 46,593, but
// 364 * 128 is only 46,592. With F = 365 there are 46,594 sectors against 46,720 entries, which
// leaves 46594 to 46719 free.
INSTANTIATE_TEST_SUITE_P(
    Layouts, CompoundDocLargeLayout,
    ::testing::Values(
        // N = 8, F = 1: the stream in sectors 2..9.
        Case{"S4096",
             4096,
             1,
             0,
             1536,
             2,
             {0},
             {},
             {{0, 0, kFat}, {1, 1, kEnd}, {2, 8, kNext}, {9, 9, kEnd}, {10, 127, kFree}}},
        // N = 125, F = 2: the first FAT sector describes all 128 sectors, the second is all free.
        Case{"N125",
             125 * 512,
             2,
             0,
             2048,
             3,
             {0, 2},
             {},
             {{0, 0, kFat},
              {1, 1, kEnd},
              {2, 2, kFat},
              {3, 126, kNext},
              {127, 127, kEnd},
              {128, 255, kFree}}},
        // N = 13,841, F = 110: FAT sector 109 at 110, one DIFAT sector at 111.
        Case{"N13841",
             13841 * 512 - 100,
             110,
             1,
             113 * 512,
             112,
             cat({{0}, seq(2, 109), {110}}),
             {111},
             {{0, 0, kFat},
              {1, 1, kEnd},
              {2, 110, kFat},
              {111, 111, kDifat},
              {112, 13951, kNext},
              {13952, 13952, kEnd},
              {13953, 14079, kFree}}},
        // N = 13,968, F = 111: FAT sector 110 at 112, behind the DIFAT sector.
        Case{"N13968",
             13968 * 512,
             111,
             1,
             114 * 512,
             113,
             cat({{0}, seq(2, 109), {110, 112}}),
             {111},
             {{0, 0, kFat},
              {1, 1, kEnd},
              {2, 110, kFat},
              {111, 111, kDifat},
              {112, 112, kFat},
              {113, 14079, kNext},
              {14080, 14080, kEnd},
              {14081, 14207, kFree}}},
        // N = 46,225: the first estimate F = 364 leaves one entry short; F = 365, D = 3.
        Case{"N46225",
             46225 * 512,
             365,
             3,
             370 * 512,
             369,
             cat({{0}, seq(2, 109), {110}, seq(112, 238), seq(240, 366), {368}}),
             {111, 239, 367},
             {{0, 0, kFat},
              {1, 1, kEnd},
              {2, 110, kFat},
              {111, 111, kDifat},
              {112, 238, kFat},
              {239, 239, kDifat},
              {240, 366, kFat},
              {367, 367, kDifat},
              {368, 368, kFat},
              {369, 46592, kNext},
              {46593, 46593, kEnd},
              {46594, 46719, kFree}}}),
    [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

TEST(CompoundDocWriter, RefusesEmptyStreamAndMissingOutput) {
    CompoundDocWriter w;
    std::ostringstream out;
    // Zero, a negative size and one byte above the limit, so both ends of the allowed range are
    // covered.
    for (int64_t bad : {int64_t(0), int64_t(-5), CompoundDocWriter::kMaxStreamSize + 1}) {
        try {
            w.writePrefix(bad, &out);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const exports::ExportDataError& e) {
            EXPECT_STREQ(e.what(), "Error write XLS file");
        }
    }
    EXPECT_THROW(w.writePrefix(100, nullptr), exports::ExportDataError);
    // The size is checked before anything is written, so none of the refused calls may leave part
    // of a header in the output.
    EXPECT_TRUE(out.str().empty());
}

TEST(CompoundDocWriter, WritesThePrefixToTheStream) {
    CompoundDocWriter w;
    std::ostringstream out;
    w.writePrefix(5000, &out);
    const std::string s = out.str();
    // The writer must send exactly the bytes that buildPrefix returns, which lets the layout tests
    // inspect the buffer without a stream.
    EXPECT_EQ(Bytes(s.begin(), s.end()), CompoundDocWriter::buildPrefix(5000));
}

// After the stream data the file is padded with zero bytes to the end of the
// stream's last sector: prefix + stream + suffix is a whole number of sectors.
TEST(CompoundDocWriter, SuffixFillsTheLastSectorWithZeros) {
    struct Row {
        int64_t size;
        uint32_t suffix;
        uint64_t fileSize;
    };
    const Row rows[] = {
        {1, 511, 2048 + 512},      // small layout: one container sector
        {4095, 1, 2048 + 4096},    // small layout: 8 container sectors
        {4096, 0, 1536 + 4096},    // large layout, N = 8: ends on a sector boundary
        {5000, 120, 1536 + 5120},  // large layout, N = 10
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.size);
        // The suffix follows from the size alone: 5000 bytes take 10 sectors, and 5120 - 5000 =
        // 120.
        EXPECT_EQ(CompoundDocWriter::suffixSize(r.size), r.suffix);
        CompoundDocWriter w;
        std::ostringstream out;
        w.writePrefix(r.size, &out);
        out << std::string(static_cast<size_t>(r.size), 'x');
        w.writeSuffix(r.size, &out);
        const std::string s = out.str();
        EXPECT_EQ(s.size(), r.fileSize);
        // Searches from the start of the suffix for a byte that is not zero. With a suffix of 0
        // the search begins at the end of the string and finds nothing, so that row passes as
        // well.
        EXPECT_EQ(s.find_first_not_of('\0', s.size() - r.suffix), std::string::npos);
        // The byte just before the padding must still be stream data, which shows that the padding
        // neither replaces data nor starts early.
        EXPECT_EQ(s[s.size() - r.suffix - 1], 'x');
    }
}

}  // namespace
}  // namespace sqlc::writers
