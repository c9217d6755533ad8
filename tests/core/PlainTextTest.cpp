// Plain data texts of values (CSV, TSV): C-locale numbers whatever the
// process's locale, ISO dates and times cut to the shown precision, and the
// CSV quoting and TSV escapes.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "common/CodePage.h"
#include "core/DelimitedText.h"
#include "core/PlainText.h"

namespace sqlc::core {
namespace {

using common::Value;
using db::FieldType;

db::FieldInfo field(FieldType type, const char* name = "F") {
    db::FieldInfo f;
    f.type = type;
    f.name = name;
    return f;
}

// Days since 1899-12-30 plus a time of day in 1/10,000 seconds.
double moment(double days, int64_t units) {
    // A day holds 864,000,000 of these units, so 450,000,000 units are 12:30.
    const double fraction = static_cast<double>(units) / 864000000.0;
    // Before day 0 the fraction is taken away, yet still counts forward in the day: day -1 at
    // 12:30 is about -1.5208 and not -0.4792.
    return days >= 0 ? days + fraction : days - fraction;
}

TEST(PlainText, NumbersDatesAndTexts) {
    // Under a Turkish numeric locale the texts stay those of the C locale.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // The earlier name was copied into a string because this call may overwrite the storage that
    // setlocale returned.
    std::setlocale(LC_NUMERIC, "tr_TR.UTF-8");
    // The BigInt row is 2^53 + 1, which a double cannot hold, so it fails if the digits pass
    // through one. The smallest int32_t is written as a subtraction because 2147483648 does not
    // fit an int. The binary row gives its length, as the zero byte would otherwise end the
    // literal.
    const struct {
        FieldType type;
        Value value;
        const char* expected;
    } cases[] = {
        {FieldType::Integer, Value(int32_t{-2147483647 - 1}), "-2147483648"},
        {FieldType::BigInt, Value(int64_t{9007199254740993}), "9007199254740993"},
        {FieldType::Numeric, Value(common::Decimal{-5, 2}), "-0.05"},
        {FieldType::Numeric, Value(common::Decimal{123456789, 3}), "123456.789"},
        {FieldType::Float, Value(double{0.1f}), "0.1"},
        {FieldType::Double, Value(1234567.25), "1234567.25"},
        {FieldType::Double, Value(1e300), "1e+300"},
        {FieldType::Date, Value(common::Date{45657}), "2024-12-31"},
        {FieldType::Date, Value(common::Date{-18201}), "1850-03-01"},
        {FieldType::Date, Value(common::Date{-693593}), "0001-01-01"},
        // The last half-second of a day stays in that day.
        {FieldType::TimeStamp, Value(common::Date{moment(45657, 863995000)}),
         "2024-12-31 23:59:59.5000"},
        {FieldType::TimeStamp, Value(common::Date{moment(45657, 863999999)}),
         "2024-12-31 23:59:59.9999"},
        {FieldType::TimeStamp, Value(common::Date{moment(-1, 450000000)}),
         "1899-12-29 12:30:00.0000"},
        {FieldType::Time, Value(common::Date{moment(0, 863995000)}), "23:59:59.5000"},
        {FieldType::Time, Value(common::Date{moment(0, 1)}), "00:00:00.0001"},
        {FieldType::Boolean, Value(true), "true"},
        {FieldType::Boolean, Value(false), "false"},
        {FieldType::VarChar, Value(std::string("a,b\n\"c\"")), "a,b\n\"c\""},
        {FieldType::BlobBinary, Value(common::Bytes{std::string("\x00\xAB", 2)}), "00AB"},
        {FieldType::VarChar, Value::null(), ""},
    };
    for (const auto& c : cases) {
        // A new string for each case, because appendPlainText adds to what is already there.
        std::string text;
        appendPlainText(text, field(c.type), c.value);
        EXPECT_EQ(text, c.expected);
    }
    // The locale belongs to the whole process, so later tests would inherit it. The loop uses only
    // EXPECT checks, so a mismatch does not skip this line.
    std::setlocale(LC_NUMERIC, previous.c_str());
}

// The comma in the second name makes the header itself need quotes in CSV, but not in TSV.
std::vector<db::FieldInfo> twoFields() {
    return {field(FieldType::Integer, "NO"), field(FieldType::VarChar, "AD, SOYAD")};
}

TEST(DelimitedText, CsvQuotesWhatNeedsItAndEndsRecordsInCrLf) {
    DelimitedText csv(DelimitedFormat::csv, twoFields());
    std::string out;
    csv.appendHeader(out);
    const std::vector<std::vector<Value>> rows{
        {Value(int32_t{1}), Value(std::string("Şükrü \"Öz\"türk"))},
        {Value(int32_t{2}), Value(std::string("iki\r\nsatır"))},
        {Value::null(), Value(std::string())},
        {Value(int32_t{4}), Value(std::string("sade"))},
    };
    for (const auto& row : rows) csv.appendRow(out, row);
    // Quotes inside a text are doubled, and a line break is kept as it is within quotes. A null
    // writes nothing while an empty string writes two quotes, which keeps the two apart.
    EXPECT_EQ(out,
              "NO,\"AD, SOYAD\"\r\n"
              "1,\"Şükrü \"\"Öz\"\"türk\"\r\n"
              "2,\"iki\r\nsatır\"\r\n"
              ",\"\"\r\n"
              "4,sade\r\n");
}

TEST(DelimitedText, TsvEscapesAndWritesTheNullTextAsGiven) {
    // The last argument is the text for nulls, here a backslash and N.
    DelimitedText tsv(DelimitedFormat::tsv, twoFields(), "\\N");
    std::string out;
    tsv.appendHeader(out);
    tsv.appendRow(out, {Value(int32_t{1}), Value(std::string("a\tb\\c\rd\ne İ"))});
    tsv.appendRow(out, {Value::null(), Value(std::string())});
    // Tab, backslash, carriage return and line feed become two-character escapes, so a record
    // stays on one line. The null text itself is not escaped, whereas a backslash in the data is
    // doubled, so data reading \N cannot pass for a null. An empty string is an empty field.
    EXPECT_EQ(out,
              "NO\tAD, SOYAD\n"
              "1\ta\\tb\\\\c\\rd\\ne İ\n"
              "\\N\t\n");
}

}  // namespace
}  // namespace sqlc::core
