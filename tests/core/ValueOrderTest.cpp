// The order of cell values when the grid sorts a column: numbers exactly,
// moments (also before 1899-12-30, whose serial numbers do not order by
// size), NULL first, kinds that do not mix kept apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/SerialDate.h"
#include "core/ValueOrder.h"

using namespace sqlc;
using common::Value;

namespace {

Value decimal(int64_t unscaled, int scale) { return Value(common::Decimal{unscaled, scale}); }
Value day(int64_t d, int64_t timeUnits) {
    return Value(common::Date{common::serialFromDay(d, timeUnits)});
}

// Each list is in ascending order: every earlier value sorts before every later one.
TEST(ValueOrder, ListsInAscendingOrder) {
    const int64_t hour = common::kTimeUnitsPerDay / 24;
    const std::vector<std::vector<Value>> lists = {
        // Fixed point of different scales, integers, NaN last among numbers.
        {Value(), decimal(-1000000000000000001, 2), Value(int32_t{-5}), decimal(-449, 2),
         Value(int64_t{0}), decimal(1, 18), Value(common::Currency{1234}), decimal(124, 3),
         Value(int32_t{2}), Value(2.5), Value(int64_t{9007199254740993}),
         Value(std::nan(""))},
        // 1899-12-29 06:00 and 18:00 (serials -1.25 and -1.75), then the epoch.
        {Value(), day(-2, 23 * hour), day(-1, 6 * hour), day(-1, 18 * hour), day(0, 0),
         day(0, 1), day(45000, 0)},
        {Value(), Value(false), Value(true)},
        {Value(), Value(common::Bytes{""}), Value(common::Bytes{std::string("\x00", 1)}),
         Value(common::Bytes{"\x7f"}), Value(common::Bytes{"\x80"})},
    };
    for (const auto& list : lists) {
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(core::compareValues(list[i], list[i]), 0) << i;
            for (size_t j = i + 1; j < list.size(); ++j) {
                EXPECT_LT(core::compareValues(list[i], list[j]), 0) << i << " < " << j;
                EXPECT_GT(core::compareValues(list[j], list[i]), 0) << j << " > " << i;
            }
        }
    }
}

TEST(ValueOrder, EqualValuesOfDifferentScaleOrKind) {
    EXPECT_EQ(core::compareValues(decimal(150, 2), decimal(15, 1)), 0);
    EXPECT_EQ(core::compareValues(Value(common::Currency{20000}), Value(int32_t{2})), 0);
    EXPECT_EQ(core::compareValues(Value(), Value::empty()), 0);
    // A time stamp and the serial date of the same moment.
    common::TimeStamp ts{1980, 5, 17, 10, 30, 0, 0};
    EXPECT_EQ(core::compareValues(Value(ts), Value(ts.toDate())), 0);
}

TEST(ValueOrder, TextsAreLeftToTheCollation) {
    EXPECT_TRUE(core::isText(Value("ç")));
    EXPECT_TRUE(core::isText(Value(std::u16string(u"ı"))));
    EXPECT_FALSE(core::isText(Value(common::Bytes{"x"})));
    EXPECT_FALSE(core::isText(Value()));
    // Without one, bytes of the UTF-8.
    EXPECT_LT(core::compareValues(Value("c"), Value("ç")), 0);
    EXPECT_LT(core::compareValues(Value(), Value("")), 0);
}

}  // namespace
