// General and fixed-point number texts: the separators handed in, never the
// C library's locale.
#include <gtest/gtest.h>

#include "common/FixedPointText.h"
#include "common/NumberText.h"
#include "support/NumericLocale.h"

using namespace sqlc::common;

namespace {

// Every test runs with LC_NUMERIC set to Turkish, whose decimal comma must
// not reach these texts.
class NumberTextUnderTurkishLocale : public ::testing::Test {
    // Googletest builds a new fixture object for each test, so this member is in place before the
    // test body starts and goes away after it.
    sqlc::testsupport::TurkishNumericLocale locale_;
};

TEST_F(NumberTextUnderTurkishLocale, GeneralTextWithFifteenAndSevenDigits) {
    struct Row {
        double value;
        int precision;
        const char* comma;  // with "," handed in
    };
    // A number with more whole digits than the precision takes the exponent form: 1234567890123456
    // has sixteen, so it becomes 1,23456789012346E15, while 123456789012345 just fits. At seven
    // digits 9.9999999 carries over to 10.
    const Row rows[] = {
        {1.5, 15, "1,5"},
        {3.0, 15, "3"},
        {1e300, 15, "1E300"},
        {-2.5e-7, 15, "-2,5E-7"},
        {0.00001, 15, "0,00001"},
        {123456789012345.0, 15, "123456789012345"},
        {1234567890123456.0, 15, "1,23456789012346E15"},
        {0.1 + 0.2, 15, "0,3"},
        {double(1.1f), 7, "1,1"},
        {double(0.1f), 7, "0,1"},
        {16777216.0, 7, "1,677722E7"},
        {9.9999999, 7, "10"},
        {0.0, 15, "0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(generalNumberText(r.value, r.precision, ","), r.comma);
    }
    EXPECT_EQ(generalNumberText(-1.5, 15, "."), "-1.5");
}

TEST_F(NumberTextUnderTurkishLocale, FixedPointTextGroupsAndRounds) {
    const NumberSeparators turkish{",", "."};
    EXPECT_EQ(fixedPointText(int64_t{123456789}, 2, 2, turkish), "1.234.567,89");
    // 12345 with three decimals is 12.345; cut to two, the half rounds away from zero to 12,35.
    EXPECT_EQ(fixedPointText(int64_t{12345}, 3, 2, turkish), "12,35");
    // -0.004 rounds to zero and must lose its minus sign as well.
    EXPECT_EQ(fixedPointText(int64_t{-4}, 3, 2, turkish), "0,00");
    EXPECT_EQ(fixedPointText(1234.5, 2, turkish), "1.234,50");
    EXPECT_EQ(fixedPointText(-0.004, 2, turkish), "0,00");
    EXPECT_EQ(fixedPointText(int64_t{65536}, 0, 0, turkish), "65.536");
    // The short form drops trailing zeros, and the separator too when no decimals remain: 12.00
    // gives 12.
    EXPECT_EQ(shortFixedPointText(1200, 2, ","), "12");
    EXPECT_EQ(shortFixedPointText(-5, 3, "."), "-0.005");
    EXPECT_EQ(shortFixedPointText(123450, 4, ","), "12,345");
}

TEST(SingleToDouble, ShortestDecimalFormOfTheSingle) {
    // The comparison is exact, so a plain widening of the single would fail here.
    EXPECT_EQ(singleToDouble(0.1f), 0.1);
    EXPECT_EQ(singleToDouble(1.1f), 1.1);
    EXPECT_EQ(singleToDouble(3.4028235e38f), 3.4028235e38);
    // The literal itself already rounds to 16777216, as a single has no 2^24 + 1.
    EXPECT_EQ(singleToDouble(16777217.0f), 16777216.0);
    EXPECT_EQ(singleToDouble(-2.5f), -2.5);
}

}  // namespace
