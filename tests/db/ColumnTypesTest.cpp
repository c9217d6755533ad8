// Every column type of Firebird 3 as a field type and a Value, one case per
// type; dialect 1 storage of NUMERIC and DATE in a database of its own.
#include <gtest/gtest.h>

#include "db/DbDataSet.h"
#include "support/FirebirdTestDb.h"

namespace sqlc::db {
namespace {

using common::Value;
using testsupport::valueText;

// The last three members have defaults, so a row names scale, length or octets only where its type
// has them.
struct ColumnCase {
    const char* name;      // test name
    const char* declared;  // column type as written in CREATE TABLE
    // The literal is pasted into the INSERT as it stands, so it brings its own quotes or x'' form.
    const char* literal;   // value inserted, UTF-8 (sent in code page 1254)
    FieldType type;
    Value::Kind kind;
    const char* expected;  // valueText of the fetched value, text in UTF-8
    // Digits after the decimal point, as the field reports them: NUMERIC(9,3) gives 3, and a type
    // without a scale gives 0.
    int scale = 0;
    // Length counts characters, not bytes: the UTF8 column of VARCHAR(10) expects 10 although a
    // letter may take up to four bytes.
    int length = 0;
    bool octets = false;
};

// With this operator GoogleTest prints a failing case by its name instead of dumping the bytes of
// the struct.
std::ostream& operator<<(std::ostream& os, const ColumnCase& c) { return os << c.name; }

// Storage and scale decide the type: NUMERIC(18,0) has no fraction and is a BigInt, while
// NUMERIC(18,4) is a Numeric with a Decimal value. A TIME is a moment on day zero, so it is
// written with 1899-12-30. CHAR(5) keeps its blanks, 'ab' coming back with three of them. The NULL
// rows keep the type of their column and only the value's kind is Null.
const ColumnCase kCases[] = {
    {"SmallInt", "SMALLINT", "-123", FieldType::SmallInt, Value::Kind::Int32, "-123"},
    {"Integer", "INTEGER", "2147483647", FieldType::Integer, Value::Kind::Int32, "2147483647"},
    {"BigInt", "BIGINT", "-9223372036854775808", FieldType::BigInt, Value::Kind::Int64,
     "-9223372036854775808"},
    {"NumericInSmallInt", "NUMERIC(4,2)", "-12.34", FieldType::Numeric, Value::Kind::Decimal,
     "-12.34", 2},
    {"NumericInInteger", "NUMERIC(9,3)", "123456.789", FieldType::Numeric, Value::Kind::Decimal,
     "123456.789", 3},
    {"NumericInBigInt", "NUMERIC(18,4)", "-12345678901234.5678", FieldType::Numeric,
     Value::Kind::Decimal, "-12345678901234.5678", 4},
    {"Decimal", "DECIMAL(12,2)", "1250.75", FieldType::Numeric, Value::Kind::Decimal, "1250.75", 2},
    {"DecimalSmall", "DECIMAL(12,2)", "0.05", FieldType::Numeric, Value::Kind::Decimal, "0.05", 2},
    {"NumericScaleZero", "NUMERIC(18,0)", "42", FieldType::BigInt, Value::Kind::Int64, "42"},
    {"Float", "FLOAT", "1.5", FieldType::Float, Value::Kind::Double, "1.5"},
    {"DoublePrecision", "DOUBLE PRECISION", "3.141592653589793", FieldType::Double,
     Value::Kind::Double, "3.141592653589793"},
    {"Date", "DATE", "'2024-02-29'", FieldType::Date, Value::Kind::Date, "2024-02-29"},
    {"DateBefore1900", "DATE", "'1850-03-01'", FieldType::Date, Value::Kind::Date, "1850-03-01"},
    {"Time", "TIME", "'13:45:30.1234'", FieldType::Time, Value::Kind::Date,
     "1899-12-30 13:45:30.1234"},
    {"TimeStamp", "TIMESTAMP", "'2023-01-15 08:30:00'", FieldType::TimeStamp, Value::Kind::Date,
     "2023-01-15 08:30:00"},
    {"CharKeepsPadding", "CHAR(5)", "'ab'", FieldType::Char, Value::Kind::Text8, "ab   ", 0, 5},
    {"VarCharTurkish", "VARCHAR(20)", "'ğüşıöçİĞÜŞÖÇ'", FieldType::VarChar, Value::Kind::Text8,
     "ğüşıöçİĞÜŞÖÇ", 0, 20},
    {"VarCharUtf8Column", "VARCHAR(10) CHARACTER SET UTF8", "'Işık'", FieldType::VarChar,
     Value::Kind::Text8, "Işık", 0, 10},
    {"CharOctets", "CHAR(4) CHARACTER SET OCTETS", "x'00FF1041'", FieldType::Char,
     Value::Kind::Bytes, "x'00FF1041'", 0, 4, true},
    {"VarCharOctets", "VARCHAR(8) CHARACTER SET OCTETS", "x'0A0B'", FieldType::VarChar,
     Value::Kind::Bytes, "x'0A0B'", 0, 8, true},
    {"BlobText", "BLOB SUB_TYPE TEXT", "'Çok satırlı\nnot: ĞÜŞİÖÇ'", FieldType::BlobText,
     Value::Kind::Text8, "Çok satırlı\nnot: ĞÜŞİÖÇ"},
    {"BlobBinary", "BLOB SUB_TYPE BINARY", "x'0001FF'", FieldType::BlobBinary, Value::Kind::Bytes,
     "x'0001FF'"},
    {"BooleanTrue", "BOOLEAN", "TRUE", FieldType::Boolean, Value::Kind::Bool, "true"},
    {"BooleanFalse", "BOOLEAN", "FALSE", FieldType::Boolean, Value::Kind::Bool, "false"},
    {"NullInteger", "INTEGER", "NULL", FieldType::Integer, Value::Kind::Null, "<null>"},
    {"NullText", "VARCHAR(3)", "NULL", FieldType::VarChar, Value::Kind::Null, "<null>", 0, 3},
    {"NullBlob", "BLOB SUB_TYPE TEXT", "NULL", FieldType::BlobText, Value::Kind::Null, "<null>"},
};

// The fixture supplies the open database and its transaction, the parameter interface the row of
// the table.
class ColumnTypes : public FirebirdDbTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(ColumnTypes, FieldTypeAndValue) {
    const ColumnCase& c = GetParam();
    exec(std::string("CREATE TABLE T (C ") + c.declared + ")");
    // Firebird lets a new table be used only after the transaction that created it has committed.
    commit();
    // The row is not committed; the query below runs in the same transaction and therefore sees
    // it.
    exec(testsupport::cp(std::string("INSERT INTO T VALUES (") + c.literal + ")"));
    DbDataSet q("Form1.FQuery");
    q.setDatabase(&db());
    q.setTransaction(&transaction());
    q.setSelectSql("SELECT C FROM T");
    q.open();
    // ASSERT stops the test here, because the next line would read past the end of an empty list.
    ASSERT_EQ(q.fields().size(), 1u);
    // The field is described as soon as the query is open, before any row is fetched, so its type
    // cannot come from the value.
    const FieldInfo& f = q.fields()[0];
    EXPECT_EQ(f.name, "C");
    EXPECT_EQ(f.type, c.type);
    EXPECT_EQ(f.scale, c.scale);
    EXPECT_EQ(f.length, c.length);
    EXPECT_EQ(f.octets, c.octets);
    // Opening alone does not bring in all rows, and the count below is that of the rows fetched so
    // far.
    q.fetchAll();
    ASSERT_EQ(q.rowCount(), 1u);
    const Value v = q.row(0)[0];
    EXPECT_EQ(v.kind(), c.kind);
    // Text is compared as it is, so that padding counts; the other kinds go through valueText,
    // which gives forms such as x'0001FF' or <null>.
    const std::string text =
        v.kind() == Value::Kind::Text8 ? std::string(v.asText8()) : valueText(v);
    EXPECT_EQ(text, c.expected);
}

// The lambda puts the case name into the test name. GoogleTest accepts only letters, digits and
// underscores there, and each name may occur once.
INSTANTIATE_TEST_SUITE_P(Firebird3, ColumnTypes, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(FirebirdDbTest, TimeHasNoWholePart) {
    const Value v = scalar("SELECT CAST('23:59:59' AS TIME) FROM RDB$DATABASE");
    ASSERT_EQ(v.kind(), Value::Kind::Date);
    EXPECT_GT(v.get<common::Date>().days, 0.99);
    EXPECT_LT(v.get<common::Date>().days, 1.0);
}

// Day zero is 1899-12-30, so 1900-01-01 is day 2. Noon adds half a day: 2000-01-01 is 36526 and
// its noon 36526.5, a fraction that a double holds exactly.
TEST_F(FirebirdDbTest, DateIsDaysSince18991230) {
    EXPECT_EQ(scalar("SELECT DATE '1899-12-30' FROM RDB$DATABASE"), Value(common::Date{0.0}));
    EXPECT_EQ(scalar("SELECT DATE '1900-01-01' FROM RDB$DATABASE"), Value(common::Date{2.0}));
    EXPECT_EQ(scalar("SELECT TIMESTAMP '2000-01-01 12:00' FROM RDB$DATABASE"),
              Value(common::Date{36526.5}));
}

TEST_F(FirebirdDbTest, NullExpressionIsNull) {
    EXPECT_TRUE(scalar("SELECT NULL FROM RDB$DATABASE").isNull());
}

TEST_F(FirebirdDbTest, DialectOneNumericIsDoubleAndDateIsTimeStamp) {
    const std::string d1 = pathIn("dialect1.fdb");
    // Dialect 1 is a property of the database file, so the fixture's own database cannot serve
    // here.
    testsupport::createDatabaseFile(d1, 1);
    DbConnection c("D1");
    DbTransaction t("D1T");
    testsupport::configureConnection(c, d1);
    testsupport::configureTransaction(t, c);
    c.open();
    t.start();
    testsupport::runQuery(c, t, "CREATE TABLE T (N NUMERIC(15,2), S NUMERIC(4,2), D DATE)");
    // The table has to be committed before the INSERT, and the retaining form keeps the
    // transaction active so that it need not be started again.
    t.commitRetaining();
    testsupport::runQuery(c, t, "INSERT INTO T VALUES (1234.5, 12.25, '2024-02-29 10:00:00')");
    DbDataSet q("D1Query");
    q.setDatabase(&c);
    q.setTransaction(&t);
    q.setSelectSql("SELECT N, S, D FROM T");
    q.open();
    ASSERT_EQ(q.fields().size(), 3u);
    // NUMERIC(15,2) is stored as a double in dialect 1, so the declared scale of 2 is not kept and
    // the field reports 0.
    EXPECT_EQ(q.fields()[0].type, FieldType::Double);
    EXPECT_EQ(q.fields()[0].scale, 0);
    EXPECT_EQ(q.fields()[1].type, FieldType::Numeric);  // small precision keeps integer storage
    // In dialect 1 a DATE also holds the time of day, which is why 10:00:00 comes back below.
    EXPECT_EQ(q.fields()[2].type, FieldType::TimeStamp);
    q.fetchAll();
    EXPECT_EQ(q.row(0)[0], Value(1234.5));
    // The stored integer is compared with its scale: 1225 at scale 2 is 12.25.
    EXPECT_EQ(q.row(0)[1], Value(common::Decimal{1225, 2}));
    EXPECT_EQ(valueText(q.row(0)[2]), "2024-02-29 10:00:00");
    // Closed from the inside out: the query uses the transaction, and the transaction uses the
    // connection.
    q.close();
    t.commit();
    c.close();
}

}  // namespace
}  // namespace sqlc::db
