// Grid columns from query fields: editors, alignment, names and the values an
// export takes natively.
#include <gtest/gtest.h>

#include <optional>

#include "common/CodePage.h"
#include "core/GridColumn.h"

using namespace sqlc;
using common::Value;
using core::Alignment;
using core::EditorKind;
using db::FieldType;

namespace {

db::FieldInfo field(FieldType type, std::string name = "F", bool currency = false) {
    db::FieldInfo f;
    f.name = std::move(name);
    f.type = type;
    f.currency = currency;
    // The Numeric values below are Decimals with two decimals, so the field is given the same
    // scale.
    if (type == FieldType::Numeric) f.scale = 2;
    return f;
}

TEST(GridColumn, EditorAndAlignmentFollowTheFieldType) {
    struct Row {
        FieldType type;
        bool currency;
        EditorKind editor;
        Alignment alignment;
    };
    // The two Numeric rows differ only in the currency flag, which turns the Mask editor into
    // Currency and leaves the alignment alone. Char and VarChar share the Mask editor with the
    // numbers but stay on the left.
    const Row rows[] = {
        {FieldType::Boolean, false, EditorKind::CheckBox, Alignment::Center},
        {FieldType::Date, false, EditorKind::Date, Alignment::Left},
        {FieldType::TimeStamp, false, EditorKind::Date, Alignment::Left},
        {FieldType::Time, false, EditorKind::Time, Alignment::Left},
        {FieldType::BlobText, false, EditorKind::Memo, Alignment::Left},
        {FieldType::BlobBinary, false, EditorKind::Blob, Alignment::Left},
        {FieldType::Numeric, true, EditorKind::Currency, Alignment::Right},
        {FieldType::Numeric, false, EditorKind::Mask, Alignment::Right},
        {FieldType::SmallInt, false, EditorKind::Mask, Alignment::Right},
        {FieldType::Integer, false, EditorKind::Mask, Alignment::Right},
        {FieldType::BigInt, false, EditorKind::Mask, Alignment::Right},
        {FieldType::Float, false, EditorKind::Mask, Alignment::Right},
        {FieldType::Double, false, EditorKind::Mask, Alignment::Right},
        {FieldType::Char, false, EditorKind::Mask, Alignment::Left},
        {FieldType::VarChar, false, EditorKind::Mask, Alignment::Left},
    };
    for (const Row& r : rows) {
        // The trace shows only the type's number, so both Numeric rows report the same one.
        SCOPED_TRACE(static_cast<int>(r.type));
        const db::FieldInfo f = field(r.type, "F", r.currency);
        EXPECT_EQ(core::editorKindFor(f), r.editor);
        EXPECT_EQ(core::editorAlignmentFor(f), r.alignment);
    }
}

TEST(GridColumn, NamesKeepLettersDigitsUnderscoreAndCountFromOne) {
    const std::vector<db::FieldInfo> fields{
        field(FieldType::Integer, "ID"),
        field(FieldType::VarChar, "AD_SOYAD"),
        field(FieldType::VarChar, std::string("ŞEHİR ADI")),
        field(FieldType::VarChar, "1X"),
        field(FieldType::VarChar, ""),
        field(FieldType::Integer, "id"),
    };
    // Plays the part of names in use outside this list. The first name tried for AD_SOYAD is
    // reported as taken, so its counter moves on to 2.
    const auto taken = [](const std::string& name) { return name == "gridViewAD_SOYAD1"; };
    const auto columns = core::buildGridColumns(fields, "gridView", taken);
    std::vector<std::string> names;
    for (const auto& c : columns) names.push_back(c.name);
    // Each name is the prefix, the letters kept and a counter. ŞEHİR ADI loses Ş, İ and the space
    // and becomes EHRADI. A name that starts with a digit or is empty gets DBColumn in front, so
    // 1X gives DBColumn1X and then the counter 1. The last field counts to 2 because gridViewid1
    // would differ from gridViewID1 only in case.
    EXPECT_EQ(names, (std::vector<std::string>{"gridViewID1", "gridViewAD_SOYAD2",
                                               "gridViewEHRADI1", "gridViewDBColumn1X1",
                                               "gridViewDBColumn1", "gridViewid2"}));
    // The index is the position in the list handed in, which ties a column to its field however
    // its name was changed.
    for (size_t i = 0; i < columns.size(); ++i) EXPECT_EQ(columns[i].fieldIndex, int(i));
    // Only the column's own name is cleaned; the field inside keeps its original text, Turkish
    // letters included.
    EXPECT_EQ(columns[2].field.name, fields[2].name);
}

TEST(GridColumn, HiddenFieldsGiveHiddenColumns) {
    db::FieldInfo f = field(FieldType::Integer);
    f.visible = false;
    EXPECT_FALSE(core::buildGridColumns({f}, "v", nullptr).front().visible);
}

TEST(GridColumn, NumericDateCurrencyAndBooleanColumnsExportNativeValues) {
    struct Row {
        db::FieldInfo field;
        Value stored;
        // Tells two cases apart: nullopt means that the column has no native form, while
        // Value::null() is a native column whose cell is empty.
        std::optional<Value> native;
    };
    // A plain Numeric goes out as a double, so 123450 with two decimals is 1234.5. With the
    // currency flag it becomes a Currency, which counts ten-thousandths: 12.34 is 123400. The
    // column's type decides and not the content, so the VarChar "12" stays without a native value.
    // A Double keeps its exact bits even when it came from a single.
    const Row rows[] = {
        {field(FieldType::SmallInt), Value(int32_t{7}), Value(int32_t{7})},
        {field(FieldType::Integer), Value(int32_t{-42}), Value(int32_t{-42})},
        {field(FieldType::BigInt), Value(int64_t{1} << 40), Value(int64_t{1} << 40)},
        {field(FieldType::Numeric), Value(common::Decimal{123450, 2}), Value(1234.5)},
        {field(FieldType::Double), Value(2.5), Value(2.5)},
        {field(FieldType::Float), Value(0.25), Value(0.25)},
        // A FLOAT goes as the number its shortest text shows, not as the
        // single's exact binary value 0.100000001490116…
        {field(FieldType::Float), Value(double(0.1f)), Value(0.1)},
        {field(FieldType::Float), Value(double(-3.4e38f)), Value(-3.4e38)},
        {field(FieldType::Double), Value(double(0.1f)), Value(double(0.1f))},
        {field(FieldType::Integer), Value::null(), Value::null()},
        {field(FieldType::Date), Value(common::Date{45000}), Value(common::Date{45000})},
        {field(FieldType::Time), Value(common::Date{0.5}), Value(common::Date{0.5})},
        {field(FieldType::Numeric, "M", true), Value(common::Decimal{1234, 2}),
         Value(common::Currency{123400})},
        {field(FieldType::VarChar), Value("12"), std::nullopt},
        {field(FieldType::Boolean), Value(true), Value(true)},
        {field(FieldType::Boolean), Value::null(), Value::null()},
        {field(FieldType::BlobText), Value("memo"), std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.field.type));
        // The column is copied out of the temporary vector, so it stays valid for the call below.
        const auto column = core::buildGridColumns({r.field}, "v", nullptr).front();
        // Compares the kind of value as well as the number, so a Numeric must really arrive as a
        // double.
        EXPECT_EQ(core::nativeExportValue(column, r.stored), r.native);
    }
}

}  // namespace
