// The cell matrix of the text-based writers: operations, errors and the
// empty-cell pass, checked through the HTML writer's table.
#include <gtest/gtest.h>

#include <functional>

#include "export/ExportDataError.h"
#include "export/StyleCache.h"
#include "export/writers/CellTableProvider.h"
#include "export/writers/HtmlExportProvider.h"
#include "export/writers/TextExportProvider.h"

using namespace sqlc::exports;
using namespace sqlc::writers;

namespace {

// Gives each test a fresh HTML writer whose cell table starts unsized. The environment is declared
// before the table because members are initialised in declaration order and the table's
// constructor takes it.
class CellTable : public ::testing::Test {
  protected:
    ExportEnvironment env_;
    HtmlExportProvider table{"/tmp/cell-table-test.html", env_};

    // Turns the outcome of a call into a string, so that a call that wrongly succeeds shows up as
    // a mismatch with "(no error)". Only ExportDataError is caught; another exception type escapes
    // and fails the test.
    static std::string errorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const ExportDataError& e) {
            return e.what();
        }
        return "(no error)";
    }
    ExportCellStyle styled(ExportAlignment a) {
        ExportCellStyle s = defaultCellStyle();
        s.alignment = a;
        return s;
    }
};

}  // namespace

// An unsized table has no columns, so even column 0 is out of bounds. The column is checked before
// the row, which is why the message names the column.
TEST_F(CellTable, OperationsBeforeTheTableIsSizedFailOnTheColumn) {
    EXPECT_EQ(errorOf([&] { table.putText(0, 0, "x"); }), "The column index 0 out of bounds");
    EXPECT_EQ(errorOf([&] { table.setColWidth(0, 1); }), "The column index 0 out of bounds");
}

TEST_F(CellTable, BadIndicesAndSizesAreRefusedWithTheirMessages) {
    table.setTableSize(3, 2, false);
    ExportCellStyle s = defaultCellStyle();
    // The calls run in order against the same 3 by 2 table, so each refusal must leave it usable
    // for the next. With both indices wrong, as in putFloat(5, 9), the column is reported. Style
    // index 0 is invalid here because no style has been added yet.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { table.putText(3, 0, "x"); }, "The column index 3 out of bounds"},
        {[&] { table.putText(-1, 0, "x"); }, "The column index -1 out of bounds"},
        {[&] { table.putWideText(0, 2, u"x"); }, "The row index 2 out of bounds"},
        {[&] { table.putFloat(5, 9, 1.0); }, "The column index 5 out of bounds"},
        {[&] { table.putInteger(0, -2, 1); }, "The row index -2 out of bounds"},
        {[&] { table.putValue(0, 7, sqlc::common::Value(1)); }, "The row index 7 out of bounds"},
        {[&] { table.cellStyle(0, 2); }, "The row index 2 out of bounds"},
        {[&] { table.applyStyle(3, 0, s); }, "The column index 3 out of bounds"},
        {[&] { table.mergeCells(0, 3, 1, 1); }, "The row index 3 out of bounds"},
        {[&] { table.applyStyleIndex(0, 0, 0); }, "Invalid style index 0"},
        {[&] { table.applyStyleToArea(0, 0, 1, 1, 4); }, "Invalid style index 4"},
        {[&] { table.setTableSize(0, 5, true); }, "Invalid column or row count"},
        {[&] { table.setTableSize(5, 0, true); }, "Invalid column or row count"},
        {[&] { table.setColWidth(3, 1); }, "The column index 3 out of bounds"},
        {[&] { table.setColWidth(0, -1); }, "Illegal width of the column"},
    };
    for (const auto& [call, message] : cases) EXPECT_EQ(errorOf(call), message);
    // nothing changed on the way
    EXPECT_EQ(table.colCount(), 3);
    EXPECT_EQ(table.rowCount(), 2);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 2; ++r) {
            EXPECT_EQ(table.item(c, r).dataKind, kDataNone);
            EXPECT_EQ(table.item(c, r).styleIndex, -1);
            EXPECT_FALSE(table.item(c, r).merged);
        }
    }
    // applyStyle with a bad column must fail before it adds its style, otherwise the cache would
    // hold an entry that no cell uses.
    EXPECT_EQ(table.styles().count(), 0);
}

TEST_F(CellTable, ValuesAreStoredWithTheirKindAndBytes) {
    table.setTableSize(2, 3, false);
    table.putText(0, 0, "abc");
    EXPECT_EQ(table.item(0, 0).dataKind, kDataText);
    EXPECT_EQ(table.dataOf(table.item(0, 0)), "abc");
    // Storing an empty text replaces "abc" but keeps the text kind, so an empty text stays
    // distinct from a cell that was never written (kDataNone).
    table.putText(0, 0, "");
    EXPECT_EQ(table.item(0, 0).dataKind, kDataText);
    EXPECT_FALSE(table.item(0, 0).hasData());
    table.putWideText(1, 0, u"\u015Fa");
    EXPECT_EQ(table.item(1, 0).dataKind, kDataWideText);
    // UTF-16 is stored low byte first: U+015F gives 5F 01 and the letter a gives 61 00. The
    // literal is split because the a would otherwise be read as another hex digit of the escape,
    // and the length 4 keeps the final zero byte.
    EXPECT_EQ(table.dataOf(table.item(1, 0)), std::string("\x5F\x01"
                                                          "a\0",
                                                          4));
    EXPECT_EQ(table.item(1, 0).dataSize(), 4);
    table.putInteger(0, 1, -2);
    // Integers are kept as four bytes in little-endian two's complement, so -2 is FE FF FF FF.
    EXPECT_EQ(table.dataOf(table.item(0, 1)), "\xFE\xFF\xFF\xFF");
    table.putFloat(1, 1, 1.5);
    // The eight bytes of the double 1.5 (0x3FF8000000000000), low byte first. The explicit length
    // is needed because the literal begins with zero bytes.
    EXPECT_EQ(table.dataOf(table.item(1, 1)), std::string("\0\0\0\0\0\0\xF8\x3F", 8));
    table.putValue(0, 2, sqlc::common::Value::null());
    EXPECT_EQ(table.item(0, 2).dataKind, kDataText);
    EXPECT_FALSE(table.item(0, 2).hasData());
    // putValue stores the display text, so 42 becomes the two characters "42" and not the four
    // bytes that putInteger would store.
    table.putValue(1, 2, sqlc::common::Value(int32_t{42}));
    EXPECT_EQ(table.dataOf(table.item(1, 2)), "42");

    // cellText decodes the stored bytes by the cell's kind, so the UTF-16, integer and float cells
    // written above come back as readable text.
    EXPECT_EQ(table.cellText(table.item(1, 0)), "şa");
    EXPECT_EQ(table.cellText(table.item(0, 1)), "-2");
    EXPECT_EQ(table.cellText(table.item(1, 1)), "1.5");
}

TEST_F(CellTable, StylesSelectTheBaseOrACachedStyle) {
    table.setTableSize(2, 2, true);
    // a cell without a style shows the base style with the grid-line widths
    std::optional<ExportCellStyle> base = table.cellStyle(0, 0);
    ASSERT_TRUE(base);
    // The last argument of setTableSize switches the grid lines: it decides whether the base style
    // has border width 1 or 0.
    for (const ExportBorder& b : base->borders) EXPECT_EQ(b.width, 1);
    table.setTableSize(2, 2, false);
    const ExportCellStyle without = *table.cellStyle(0, 0);
    for (const ExportBorder& b : without.borders) EXPECT_EQ(b.width, 0);

    ExportCellStyle right = styled(ExportAlignment::Right);
    const int index = table.addStyle(right);
    EXPECT_EQ(index, 0);
    table.applyStyleIndex(1, 1, index);
    EXPECT_EQ(table.cellStyle(1, 1)->alignment, ExportAlignment::Right);
    // Index -1 detaches the cell from the cached style, and the base style with its centred
    // alignment shows again.
    table.applyStyleIndex(1, 1, -1);
    EXPECT_EQ(table.cellStyle(1, 1)->alignment, ExportAlignment::Center);
    ExportCellStyle left = styled(ExportAlignment::Left);
    table.applyStyle(0, 0, left);
    // The right-aligned style already holds index 0, so the new one gets 1. applyStyle also writes
    // the computed hash back into the caller's style, which the next line checks.
    EXPECT_EQ(table.item(0, 0).styleIndex, 1);
    EXPECT_EQ(left.hash, styleHash(left));
    // With two styles in the cache, 0 and 1 are valid and 2 is the first index refused.
    EXPECT_EQ(errorOf([&] { table.applyStyleIndex(0, 0, 2); }), "Invalid style index 2");
}

TEST_F(CellTable, MergedAreasAreCutToTheTable) {
    table.setTableSize(3, 2, false);
    // Spans of 5 by 5 from the corner are cut to the 3 columns and 2 rows that exist. The top left
    // cell carries the spans, and the other five are only marked as covered.
    table.mergeCells(0, 0, 5, 5);
    EXPECT_TRUE(table.item(0, 0).merged);
    EXPECT_FALSE(table.item(0, 0).covered);
    EXPECT_EQ(table.item(0, 0).colSpan, 3);
    EXPECT_EQ(table.item(0, 0).rowSpan, 2);
    for (auto [c, r] : std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}) {
        EXPECT_TRUE(table.item(c, r).covered) << c << "," << r;
        EXPECT_FALSE(table.item(c, r).merged);
    }

    table.setTableSize(3, 2, false);  // resets every cell
    EXPECT_FALSE(table.item(1, 0).covered);
    ExportCellStyle s = defaultCellStyle();
    // Applying a style to an area also merges it. An area of one cell is marked merged with spans
    // of 1 and covers no neighbour.
    table.applyStyleToArea(1, 1, 1, 1, table.addStyle(s));
    EXPECT_TRUE(table.item(1, 1).merged);
    EXPECT_EQ(table.item(1, 1).colSpan, 1);
    EXPECT_EQ(table.item(1, 1).rowSpan, 1);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 2; ++r) EXPECT_FALSE(table.item(c, r).covered);
    }
    table.mergeCells(2, 0, 0, -4);  // spans of at least one
    EXPECT_EQ(table.item(2, 0).colSpan, 1);
    EXPECT_EQ(table.item(2, 0).rowSpan, 1);
}

TEST_F(CellTable, SizingAgainResetsCellsAndWidths) {
    table.setTableSize(2, 2, false);
    table.putText(1, 1, "x");
    table.setColWidth(1, 50);
    table.setTableSize(2, 3, true);
    // Cell (1,1) exists in both sizes, yet its text is gone: sizing starts from blank cells and
    // does not carry over the overlap. The column width likewise returns to 0.
    EXPECT_EQ(table.item(1, 1).dataKind, kDataNone);
    EXPECT_EQ(table.colWidth(1), 0);
}

TEST_F(CellTable, EmptyCellPassShrinksEmptyCellsOnce) {
    table.setTableSize(4, 1, false);
    ExportCellStyle right = styled(ExportAlignment::Right);
    // This is style 0. Shrinking does not alter it but adds a copy with font size 1 as style 1,
    // and cells 0 and 3 then share that copy.
    const int r = table.addStyle(right);
    table.applyStyleIndex(0, 0, r);
    table.putText(0, 0, "");         // empty 8-bit text: shrunk
    table.putWideText(1, 0, u"");    // empty UTF-16 text: not shrunk
    table.putText(2, 0, "x");        // a value: not shrunk
    table.applyStyleIndex(3, 0, r);  // no value: shrunk
    table.shrinkEmptyCells();
    EXPECT_EQ(table.styles().count(), 2);
    EXPECT_EQ(table.item(0, 0).styleIndex, 1);
    EXPECT_EQ(table.item(3, 0).styleIndex, 1);
    EXPECT_EQ(table.item(1, 0).styleIndex, -1);
    EXPECT_EQ(table.item(2, 0).styleIndex, -1);
    EXPECT_EQ(table.styles().item(1).fontSize, 1);
    EXPECT_EQ(table.styles().item(1).alignment, ExportAlignment::Right);
    // A second pass finds the cells already shrunk, so it neither adds a style nor moves a cell to
    // another index.
    table.shrinkEmptyCells();
    EXPECT_EQ(table.styles().count(), 2);
    EXPECT_EQ(table.item(0, 0).styleIndex, 1);
}

// Writers for the same file name, compared without regard to case, use one style cache. It lives
// as long as some writer uses it, so the count drops to 0 only once both are gone.
TEST(CellTableLife, WritersShareTheirFilesCacheWhileTheyLive) {
    const ExportEnvironment env;
    {
        HtmlExportProvider first("/tmp/life/list.html", env);
        EXPECT_EQ(first.fileName(), u"/tmp/life/list.html");
        EXPECT_EQ(env.styleCaches().liveCount(), 1);
        {
            TextExportProvider second("/tmp/life/LIST.html", env);
            EXPECT_EQ(&second.styles(), &first.styles());  // same file, another case
            // The HTML writer alone adds no style, so this entry comes from constructing the text
            // writer and is visible through the first one because the cache is shared.
            EXPECT_EQ(first.styles().count(), 1);          // the default style was added
            EXPECT_EQ(env.styleCaches().liveCount(), 1);
        }
    }
    EXPECT_EQ(env.styleCaches().liveCount(), 0);
}
