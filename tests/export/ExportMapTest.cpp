/*
 * Runs ExportMap through boundary adding, column lookup and item placement, with numbers small
 * enough to work out by hand. A position passed to addBoundary matches an existing edge, splits a
 * column or extends the map, and columnWidths shows the outcome. Items are added after the
 * boundaries, because their cell column and span are worked out against those edges.
 */
#include <gtest/gtest.h>

#include <climits>

#include "export/ExportMap.h"

using namespace sqlc::exports;

TEST(ExportMap, BoundariesSplitAppendAndExist) {
    ExportMap map;
    map.addBoundary(100);  // empty map: one column
    EXPECT_EQ(map.columnWidths(), (std::vector<int>{100}));
    map.addBoundary(100);  // exists
    EXPECT_EQ(map.columnWidths(), (std::vector<int>{100}));
    map.addBoundary(40);  // inside column 0
    EXPECT_EQ(map.columnWidths(), (std::vector<int>{40, 60}));
    map.addBoundary(150);  // beyond the end
    EXPECT_EQ(map.columnWidths(), (std::vector<int>{40, 60, 50}));
    map.addBoundary(120);  // inside the last column
    EXPECT_EQ(map.columnWidths(), (std::vector<int>{40, 60, 20, 30}));
    map.addBoundary(40);
    EXPECT_EQ(map.columnCount(), 4);
}

TEST(ExportMap, NegativeBoundaryCountsAsZero) {
    ExportMap map;
    map.addBoundary(-5);
    // The clamped position still makes a column, of width 0, so the boundary at 30 becomes a
    // second column instead of widening the first.
    EXPECT_EQ(map.columnWidths(), (std::vector<int>{0}));
    map.addBoundary(30);
    EXPECT_EQ(map.columnWidths(), (std::vector<int>{0, 30}));
}

TEST(ExportMap, ColumnAtCountsBoundariesAtOrRightOfThePoint) {
    ExportMap map;
    map.addBoundary(40);
    map.addBoundary(120);
    struct Case {
        int p, expected;
    };
    // A point on a boundary belongs to the column that ends there: 40 gives 1 and 41 gives 2.
    // Points at or below zero give 0.
    for (Case c : {Case{-3, 0}, Case{0, 0}, Case{1, 1}, Case{40, 1}, Case{41, 2}, Case{120, 2},
                   Case{121, 1}, Case{1000, 1}}) {
        EXPECT_EQ(map.columnAt(c.p), c.expected) << "p = " << c.p;
    }
}

TEST(ExportMap, ItemsCoverTheirCellColumns) {
    ExportMap map;
    map.addBoundary(40);
    map.addBoundary(120);
    map.addBoundary(150);
    const ExportMapItem& first = map.addItem(0, 0, 40, 3, "ID");
    EXPECT_EQ(first.cellColumn, 0);
    EXPECT_EQ(first.cellSpan, 1);
    // The item runs from 40 to 40 + 110 = 150. The edges are 40, 120 and 150, so it starts in
    // column 1 and covers the widths 80 and 30, a span of 2.
    const ExportMapItem& wide = map.addItem(0, 40, 110, 1, "NAME");
    EXPECT_EQ(wide.cellColumn, 1);
    EXPECT_EQ(wide.cellSpan, 2);
    EXPECT_EQ(wide.columnIndex, 1);
    EXPECT_EQ(wide.text, "NAME");
    map.addItem(2, 0, 150, 0, "ALL");  // creates lines 1 and 2
    ASSERT_EQ(map.lines().size(), 3u);
    EXPECT_TRUE(map.lines()[1].empty());
    EXPECT_EQ(map.lines()[2][0].cellSpan, 3);
    EXPECT_EQ(map.lines()[0].size(), 2u);
}

// Widths summed past the range of int (a grid reporting absurd widths) are
// held to it instead of wrapping around to a negative position.
TEST(ExportMap, PositionsPastTheIntRangeAreHeldToIt) {
    EXPECT_EQ(ExportMap::toPosition(int64_t{INT32_MAX} + 5), INT32_MAX);
    EXPECT_EQ(ExportMap::toPosition(int64_t{INT32_MIN} - 5), INT32_MIN);
    EXPECT_EQ(ExportMap::toPosition(-7), -7);
    ExportMap map;
    map.addBoundary(100);
    map.addBoundary(INT32_MAX);
    // The right edge, 100 + INT32_MAX, does not fit an int. Held to INT32_MAX it meets the last
    // boundary exactly, so the span stays 1.
    const ExportMapItem& item = map.addItem(0, 100, INT32_MAX, 0, "WIDE");
    EXPECT_EQ(item.cellColumn, 1);
    EXPECT_EQ(item.cellSpan, 1);
}
