// Formats values for the grid the way its editors show them.
#include "core/DisplayFormat.h"

#include "common/CodePage.h"
#include "common/FixedPointText.h"
#include "common/NumberText.h"
#include "common/SerialDate.h"
#include "common/TextUtil.h"

namespace sqlc::core {

using common::Value;
using K = common::Value::Kind;

namespace {

// Turns a cell's value into the text the grid shows. The column's editor decides first, for dates,
// times, check boxes and blobs; otherwise the kind of the value does. Dates and times pass through
// one form, a serial day count whose fraction is the time of day, which daysOf supplies for the
// date and time editors. Fixed and general numbers take their separators from texts_.
double daysOf(const Value& v) {
    switch (v.kind()) {
        case K::Date:
            return v.get<common::Date>().days;
        case K::TimeStamp:
            return v.get<common::TimeStamp>().toDate().days;
        case K::Double:
            return v.asDouble();
        default:
            return 0.0;
    }
}

}  // namespace

// The calendar fields are those of the value rounded to 1/10,000 s (the
// finest unit a Firebird time has), never into the next day.
std::string DisplayFormat::date(double days) const {
    return common::dayMonthYearText(common::timeStampFromSerial(days));
}

std::string DisplayFormat::time(double days) const {
    const common::TimeStamp t = common::timeStampFromSerial(days);
    std::string text = common::clockText(t);
    // A repairer must see the value: the fraction too, when there is one.
    if (t.fraction != 0) {
        text += texts_.decimalSeparator;
        // Padded to four digits because the fraction counts 1/10,000 s: 50 must read 0050, as 50
        // alone would look like half a second.
        common::appendPadded(text, t.fraction, 4);
    }
    return text;
}

std::string DisplayFormat::dateTime(double days) const { return date(days) + " " + time(days); }

std::string DisplayFormat::fixed(int64_t unscaled, int scale, int decimals) const {
    return common::fixedPointText(unscaled, scale, decimals,
                                  {texts_.decimalSeparator, texts_.thousandsSeparator});
}

std::string DisplayFormat::fixed(double value, int decimals) const {
    return common::fixedPointText(value, decimals,
                                  {texts_.decimalSeparator, texts_.thousandsSeparator});
}

std::string DisplayFormat::general(double value, int precision) const {
    return common::generalNumberText(value, precision, texts_.decimalSeparator);
}

std::string DisplayFormat::text(const GridColumn& column, const Value& value) const {
    // Must come before the editor cases, or a null blob would show "(BLOB)".
    if (value.isNull() || value.kind() == K::Empty) return {};
    switch (column.editor) {
        case EditorKind::Date:
            // The field's type decides, not the value's kind: a TimeStamp value in a Date field
            // shows no time, while a Date value in another field shows one.
            return column.field.type == db::FieldType::Date ? date(daysOf(value))
                                                            : dateTime(daysOf(value));
        case EditorKind::Time:
            return time(daysOf(value));
        case EditorKind::CheckBox:
            // A value that is not a Bool leaves the check box cell's text empty.
            return value.kind() == K::Bool ? (value.asBool() ? "True" : "False") : std::string();
        case EditorKind::Blob:
            return "(BLOB)";
        default:
            break;
    }
    switch (value.kind()) {
        case K::Int32:
            return std::to_string(value.asInt32());
        case K::Int64:
            return std::to_string(value.asInt64());
        case K::Double:
            // Numeric fields show as many decimals as their scale, and a Currency editor shows two
            // whatever the field's type.
            if (column.field.type == db::FieldType::Numeric ||
                column.editor == EditorKind::Currency)
                return fixed(value.asDouble(),
                             column.editor == EditorKind::Currency ? 2 : column.field.scale);
            // Seven and fifteen are the significant decimal digits that single and double
            // precision reliably hold; more would show rounding noise.
            return general(value.asDouble(), column.field.type == db::FieldType::Float ? 7 : 15);
        case K::Decimal: {
            const auto& d = value.get<common::Decimal>();
            const int decimals = column.editor == EditorKind::Currency ? 2 : column.field.scale;
            // Without a positive column scale the value's own scale is used, so no decimals are
            // lost: unscaled 12345 with scale 2 in a field of scale 0 shows 123.45, not 123.
            return fixed(d.unscaled, d.scale, decimals > 0 ? decimals : d.scale);
        }
        case K::Currency:
            // The scaled integer carries four decimals and is rounded to two: 123456 stands for
            // 12.3456 and shows as 12.35.
            return fixed(value.get<common::Currency>().scaled, 4, 2);
        case K::Date:
            return dateTime(value.get<common::Date>().days);
        case K::TimeStamp:
            return dateTime(value.get<common::TimeStamp>().toDate().days);
        case K::Text8:
            return value.asText8();
        case K::Text16:
            return common::utf16ToUtf8(value.asText16());
        case K::Bool:
            return value.asBool() ? "True" : "False";
        case K::Bytes: {
            std::string hex;
            common::appendHex(hex, value.get<common::Bytes>().data);
            return hex;
        }
        default:
            return {};
    }
}

}  // namespace sqlc::core
