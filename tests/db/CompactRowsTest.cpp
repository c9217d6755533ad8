// The compact row form gives back exactly the values it was given, for every
// field type, with nulls anywhere and texts of every length class.
#include <gtest/gtest.h>

#include <limits>

#include "db/CompactRows.h"
#include "db/DatabaseError.h"

namespace sqlc::db {
namespace {

using common::Value;

FieldInfo field(FieldType type, int scale = 0, bool octets = false) {
    FieldInfo f;
    f.type = type;
    f.scale = scale;
    f.octets = octets;
    return f;
}

// One column of every storage, texts between fixed columns, and a column
// after the eighth so that the null bitmap takes two bytes.
const std::vector<FieldInfo> kFields{
    field(FieldType::SmallInt), field(FieldType::VarChar),    field(FieldType::Integer),
    field(FieldType::BigInt),   field(FieldType::Numeric, 2), field(FieldType::Float),
    field(FieldType::Double),   field(FieldType::Date),       field(FieldType::TimeStamp),
    field(FieldType::Time),     field(FieldType::Boolean),    field(FieldType::Char, 0, true),
    field(FieldType::BlobText), field(FieldType::BlobBinary),
};

std::vector<std::vector<Value>> sampleRows() {
    const std::string longText(20000, '\xFE');  // a length in three bytes
    return {
        {Value(int32_t{-32768}), Value(std::string("\xDE\xFC\xF0")), Value(int32_t{2147483647}),
         Value(std::numeric_limits<int64_t>::min()), Value(common::Decimal{-123456, 2}),
         Value(double{0.1f}), Value(1e300), Value(common::Date{-693593.0}),
         Value(common::Date{45657.99999421296}), Value(common::Date{0.5}), Value(true),
         Value(common::Bytes{std::string("\x00\xFF", 2)}), Value(longText),
         Value(common::Bytes{std::string(200, '\x01')})},
        // Nulls everywhere but the last column, the texts among them.
        {Value::null(), Value::null(), Value::null(), Value::null(), Value::null(), Value::null(),
         Value::null(), Value::null(), Value::null(), Value::null(), Value::null(), Value::null(),
         Value::null(), Value(common::Bytes{})},
        // Empty texts are not nulls; a null text between two present ones.
        {Value(int32_t{7}), Value(std::string()), Value(int32_t{-1}), Value(int64_t{0}),
         Value(common::Decimal{5, 2}), Value(double{-2.5f}), Value(-0.0), Value(common::Date{-1.0}),
         Value(common::Date{-1.25}), Value(common::Date{0.0}), Value(false), Value::null(),
         Value(std::string(127, 'a')), Value::null()},
    };
}

TEST(CompactRows, GivesBackEveryValueAsItWasAppended) {
    CompactRows rows;
    rows.reset(kFields);
    const auto sample = sampleRows();
    // Enough rows to fill more than one block.
    for (int i = 0; i < 200; ++i)
        for (const auto& row : sample) rows.append(row);
    ASSERT_EQ(rows.size(), 600u);
    std::vector<Value> read;
    for (std::size_t r = 0; r < rows.size(); r += 37) {
        const auto& expected = sample[r % sample.size()];
        SCOPED_TRACE(r);
        rows.readRow(r, read);
        EXPECT_EQ(read, expected);
        for (std::size_t c = 0; c < kFields.size(); ++c) {
            EXPECT_EQ(rows.value(r, c), expected[c]) << "column " << c;
            EXPECT_EQ(rows.isNull(r, c), expected[c].isNull()) << "column " << c;
        }
    }
}

TEST(CompactRows, ClearKeepsTheColumnsAndResetTakesNewOnes) {
    CompactRows rows;
    rows.reset(kFields);
    for (const auto& row : sampleRows()) rows.append(row);
    rows.clear();
    EXPECT_EQ(rows.size(), 0u);
    rows.append(sampleRows()[0]);
    EXPECT_EQ(rows.value(0, 1), sampleRows()[0][1]);
    rows.reset({field(FieldType::Integer)});
    EXPECT_EQ(rows.size(), 0u);
    rows.append({Value(int32_t{5})});
    EXPECT_EQ(rows.value(0, 0), Value(int32_t{5}));
}

TEST(CompactRows, RefusesValuesItCannotGiveBackExactly) {
    const struct {
        FieldInfo field;
        Value value;
    } cases[] = {
        {field(FieldType::SmallInt), Value(int32_t{40000})},
        {field(FieldType::Integer), Value(std::string("1"))},
        {field(FieldType::Numeric, 2), Value(common::Decimal{1, 3})},
        {field(FieldType::Float), Value(0.1)},
        {field(FieldType::Date), Value(common::Date{1.5})},
        {field(FieldType::VarChar, 0, true), Value(std::string("x"))},
    };
    for (const auto& c : cases) {
        CompactRows rows;
        rows.reset({c.field});
        EXPECT_THROW(rows.append({c.value}), DatabaseError);
        EXPECT_EQ(rows.size(), 0u);
    }
}

}  // namespace
}  // namespace sqlc::db
