// Editor kinds, alignment, column names and native export values of grid columns.
#include "core/GridColumn.h"

#include <set>

#include "common/FixedPointText.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"

namespace sqlc::core {

using common::Value;
using db::FieldType;

// Derives a column's editor, alignment and export value from the type of its query field.
// buildGridColumns runs once per result and stores each field together with the editor and
// alignment chosen for it; nativeExportValue later reads that stored choice, cell by cell, to
// decide whether a typed value or the display text goes out. The numeric test here feeds all of
// these decisions, so adding a type to it also changes alignment and export. No state is kept
// between calls.
bool isNumericField(const db::FieldInfo& field) {
    switch (field.type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::BigInt:
        case FieldType::Numeric:
        case FieldType::Float:
        case FieldType::Double:
            return true;
        default:
            return false;
    }
}

// The type alone settles the listed cases; numbers and texts fall through to the currency check
// below the switch.
EditorKind editorKindFor(const db::FieldInfo& field) {
    switch (field.type) {
        case FieldType::Boolean:
            return EditorKind::CheckBox;
        case FieldType::Date:
        case FieldType::TimeStamp:
            return EditorKind::Date;
        case FieldType::Time:
            return EditorKind::Time;
        case FieldType::BlobText:
            return EditorKind::Memo;
        case FieldType::BlobBinary:
            return EditorKind::Blob;
        default:
            break;
    }
    // The flag counts on numeric types only, so a text field flagged as currency still gets Mask.
    if (field.currency && isNumericField(field)) return EditorKind::Currency;
    return EditorKind::Mask;
}

Alignment editorAlignmentFor(const db::FieldInfo& field) {
    switch (editorKindFor(field)) {
        case EditorKind::CheckBox:
            return Alignment::Center;
        case EditorKind::Currency:
            return Alignment::Right;
        // Mask serves both numbers and texts, so the type is asked again: an INTEGER goes right, a
        // text left.
        case EditorKind::Mask:
            return isNumericField(field) ? Alignment::Right : Alignment::Left;
        default:
            return Alignment::Left;
    }
}

namespace {
// Filters byte by byte, so both bytes of a UTF-8 "ü" drop out: "Ürün No" becomes "rnNo".
std::string nameBase(const std::string& fieldName) {
    std::string base;
    for (char c : fieldName) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')
            base += c;
    }
    // "2nd" becomes "DBColumn2nd", and a name with nothing left becomes "DBColumn".
    if (base.empty() || (base[0] >= '0' && base[0] <= '9')) base = "DBColumn" + base;
    return base;
}
}  // namespace

std::vector<GridColumn> buildGridColumns(const std::vector<db::FieldInfo>& fields,
                                         const std::string& viewName,
                                         const std::function<bool(const std::string&)>& isTaken) {
    std::vector<GridColumn> columns;
    std::set<std::string> made;  // upper-cased names given by this call
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string stem = viewName + nameBase(fields[i].name);
        std::string name;
        // The count has no upper bound, so isTaken must answer false for some number. Two fields
        // "ID" under "gridView" become gridViewID1 and gridViewID2.
        for (int n = 1;; ++n) {
            name = stem + std::to_string(n);
            if (!made.contains(common::upper(name)) && !(isTaken && isTaken(name))) break;
        }
        made.insert(common::upper(name));
        GridColumn c;
        c.name = name;
        c.fieldIndex = static_cast<int>(i);
        c.field = fields[i];
        c.editor = editorKindFor(fields[i]);
        c.alignment = editorAlignmentFor(fields[i]);
        // Hidden fields still get a column, which keeps column positions equal to field positions.
        c.visible = fields[i].visible;
        columns.push_back(std::move(c));
    }
    return columns;
}

std::optional<Value> nativeExportValue(const GridColumn& column, const Value& value) {
    using K = Value::Kind;
    const bool native = column.editor == EditorKind::Date || column.editor == EditorKind::Time ||
                        column.editor == EditorKind::Currency ||
                        column.editor == EditorKind::CheckBox ||
                        (column.editor == EditorKind::Mask && isNumericField(column.field));
    // Memos, blobs and non-numeric Mask columns stop here, even for a null value; a null in a
    // native column comes back as itself.
    if (!native) return std::nullopt;
    switch (value.kind()) {
        case K::Double:
            // A single-precision value goes as the number its shortest text
            // shows (0.1, not 0.100000001490116).
            if (column.field.type == FieldType::Float)
                return Value(common::singleToDouble(static_cast<float>(value.asDouble())));
            return value;
        case K::TimeStamp:
            return Value(value.get<common::TimeStamp>().toDate());
        case K::Decimal: {
            // A value a double would round stays exact; the writers decide how
            // to keep it.
            const auto& d = value.get<common::Decimal>();
            if (!common::doubleHoldsExactly(d.unscaled, d.scale)) return value;
            // Reached only after the exactness check, so a currency column may still return a
            // Decimal; one that is exact but does not fit Currency goes on as a double.
            if (column.editor == EditorKind::Currency && d.fitsCurrency())
                return Value(d.toCurrency());
            return Value(d.toDouble());
        }
        case K::Currency:
            if (column.editor == EditorKind::Currency ||
                !common::doubleHoldsExactly(value.get<common::Currency>().scaled, 4))
                return value;
            // Currency counts ten-thousandths: scaled 12500 gives 1.25.
            return Value(static_cast<double>(value.get<common::Currency>().scaled) / 10000.0);
        default:
            return value;
    }
}

}  // namespace sqlc::core
