// Display texts of grid cells: date, time and number forms with the locale's
// separators handed in.
#include <gtest/gtest.h>

#include "common/CodePage.h"
#include "core/DisplayFormat.h"
#include "support/NumericLocale.h"

using namespace sqlc;
using common::Value;
using db::FieldType;

namespace {

// Goes through buildGridColumns so that the format sees a column made the same way as a grid's.
// One field gives one column, which makes front() valid, and the column is returned by value
// because the vector is a temporary. The null argument means that no outside names have to be
// avoided.
core::GridColumn columnOf(FieldType type, int scale = 0, bool octets = false) {
    db::FieldInfo f;
    f.name = "C";
    f.type = type;
    f.scale = scale;
    f.octets = octets;
    return core::buildGridColumns({f}, "gridView", nullptr).front();
}

// Sets the two separators only; the other texts keep the defaults of LocaleTexts, so the True and
// (BLOB) rows below rest on those defaults.
core::LocaleTexts turkish() {
    core::LocaleTexts t;
    t.decimalSeparator = ",";
    t.thousandsSeparator = ".";
    return t;
}

struct Case {
    // Becomes the test's name through the lambda at the end of the suite, so it must be unique and
    // hold only letters, digits and underscores.
    const char* label;
    FieldType type;
    // The decimals of the column. For the Numeric rows it agrees with the scale inside the
    // Decimal: {123456789, 2} is 1234567.89.
    int scale;
    Value value;
    // A fraction of a second shows as four digits only when it is not zero: noon ends in 12:00:00,
    // half a second before midnight in 23:59:59,5000. Bytes show as (BLOB) in a BlobBinary column
    // but as hex digits in a Char column.
    const char* expected;  // UTF-8
};

class DisplayTextTest : public ::testing::TestWithParam<Case> {};

// The C library's LC_NUMERIC is Turkish as well, as in a Turkish desktop
// session; only the separators handed in may show.
TEST_P(DisplayTextTest, TurkishLocale) {
    // Declared first so that it is in force while the format is built and while it makes the text.
    const testsupport::TurkishNumericLocale numeric;
    const Case& c = GetParam();
    const core::DisplayFormat format(turkish());
    EXPECT_EQ(std::string(format.text(columnOf(c.type, c.scale), c.value)), c.expected);
}

// 45000 is 15 March 2023; fractions are the time of day.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayTextTest,
    ::testing::Values(
        Case{"date", FieldType::Date, 0, Value(common::Date{45000.0}), "15.03.2023"},
        Case{"timestampNoon", FieldType::TimeStamp, 0, Value(common::Date{45000.5}),
             "15.03.2023 12:00:00"},
        Case{"timestampMorning", FieldType::TimeStamp, 0,
             Value(common::Date{45000.0 + (6 * 60 + 30) / 1440.0}), "15.03.2023 06:30:00"},
        Case{"timeMidnight", FieldType::Time, 0, Value(common::Date{0.0}), "00:00:00"},
        Case{"timeEvening", FieldType::Time, 0, Value(common::Date{0.75 + 5 / 1440.0}), "18:05:00"},
        Case{"lastHalfSecondOfTheYear", FieldType::TimeStamp, 0,
             Value(common::TimeStamp{2024, 12, 31, 23, 59, 59, 5000}), "31.12.2024 23:59:59,5000"},
        Case{"lastHalfSecondAsDate", FieldType::TimeStamp, 0,
             Value(common::TimeStamp{2024, 12, 31, 23, 59, 59, 5000}.toDate()),
             "31.12.2024 23:59:59,5000"},
        Case{"timeLastHalfSecond", FieldType::Time, 0, Value(common::Date{86399.5 / 86400}),
             "23:59:59,5000"},
        Case{"leapDayWithFraction", FieldType::TimeStamp, 0,
             Value(common::TimeStamp{2024, 2, 29, 23, 59, 59, 1234}), "29.02.2024 23:59:59,1234"},
        Case{"timeWithSeconds", FieldType::Time, 0,
             Value(common::Date{(13 * 3600 + 45 * 60 + 59) / 86400.0}), "13:45:59"},
        Case{"firstDayOfTheEra", FieldType::Date, 0, Value(common::Date{-693593.0}), "01.01.0001"},
        Case{"beforeEpoch", FieldType::TimeStamp, 0, Value(common::Date{-1.25}),
             "29.12.1899 06:00:00"},
        Case{"numericThousands", FieldType::Numeric, 2, Value(common::Decimal{123456789, 2}),
             "1.234.567,89"},
        Case{"numericSmallNegative", FieldType::Numeric, 2, Value(common::Decimal{-5, 2}), "-0,05"},
        Case{"numericZero", FieldType::Numeric, 3, Value(common::Decimal{0, 3}), "0,000"},
        Case{"numericFourDecimals", FieldType::Numeric, 4, Value(common::Decimal{12345, 4}),
             "1,2345"},
        Case{"integerPlain", FieldType::Integer, 0, Value(int32_t{1234567}), "1234567"},
        Case{"bigintPlain", FieldType::BigInt, 0, Value(int64_t{-9000000000000000000}),
             "-9000000000000000000"},
        Case{"doubleFraction", FieldType::Double, 0, Value(1.5), "1,5"},
        Case{"doubleLarge", FieldType::Double, 0, Value(1e20), "1E20"},
        Case{"doubleTiny", FieldType::Double, 0, Value(1.5e-6), "1,5E-6"},
        Case{"doubleFixed", FieldType::Double, 0, Value(123456.789), "123456,789"},
        Case{"doubleWhole", FieldType::Double, 0, Value(3.0), "3"},
        Case{"doubleHuge", FieldType::Double, 0, Value(1e300), "1E300"},
        Case{"floatSinglePrecision", FieldType::Float, 0, Value(double(1.1f)), "1,1"},
        Case{"booleanTrue", FieldType::Boolean, 0, Value(true), "True"},
        Case{"null", FieldType::Integer, 0, Value::null(), ""},
        Case{"textAsIs", FieldType::VarChar, 0, Value(std::string("Şişli ğüİ")),
             "Şişli ğüİ"},
        Case{"binaryBlob", FieldType::BlobBinary, 0, Value(common::Bytes{"\x01\x02"}), "(BLOB)"},
        Case{"octets", FieldType::Char, 0, Value(common::Bytes{"\x0A\xFF"}), "0AFF"}),
    [](const auto& row) { return std::string(row.param.label); });

TEST(DisplayFormat, DefaultsUseThePointDecimal) {
    const core::DisplayFormat format;
    // 0.75 of a day is 18 hours, and with no fraction of a second left the text stops at the
    // seconds.
    EXPECT_EQ(format.dateTime(45000.75), "15.03.2023 18:00:00");
    // A day has 864,000,000 ten-thousandths of a second, so this is noon plus a single unit, the
    // smallest step the text can show.
    EXPECT_EQ(format.time(0.5 + 1.0 / 864'000'000), "12:00:00.0001");
    // The first number is unscaled and the second says how many of its digits are decimals:
    // -123456789 with 3 is -123456.789. The default grouping mark is the comma.
    EXPECT_EQ(format.fixed(int64_t{-123456789}, 3, 3), "-123,456.789");
}

TEST(DisplayFormat, FixedRoundsToTheRequestedDecimals) {
    const testsupport::TurkishNumericLocale numeric;
    const core::DisplayFormat format(turkish());
    EXPECT_EQ(format.fixed(int64_t{12345}, 3, 2), "12,35");
    // -12.344 lies nearer to -12.34, so a negative number is rounded to the nearest value and not
    // simply downwards.
    EXPECT_EQ(format.fixed(int64_t{-12344}, 3, 2), "-12,34");
    // -0.004 becomes zero at two decimals, and a zero shows no minus sign.
    EXPECT_EQ(format.fixed(int64_t{-4}, 3, 2), "0,00");
    // With fewer stored decimals than asked for, the text is filled up with zeros.
    EXPECT_EQ(format.fixed(int64_t{7}, 0, 2), "7,00");
    EXPECT_EQ(format.fixed(1234.5, 2), "1.234,50");
}

}  // namespace
