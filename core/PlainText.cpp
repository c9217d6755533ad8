// Plain texts of values with std::to_chars and the serial-date calendar.
#include "core/PlainText.h"

#include <charconv>
#include <cstdint>

#include "common/CodePage.h"
#include "common/FixedPointText.h"
#include "common/SerialDate.h"
#include "common/TextUtil.h"

namespace sqlc::core {

namespace {

using common::Value;
using K = Value::Kind;

// Appends one value as text to the caller's string, which is never cleared, so a whole line can be
// built up in it. appendPlainText picks the form by the value's kind; the field type only refines
// it, narrowing Float to single precision and choosing which parts of a moment appear. Numbers go
// through std::to_chars here, moments through appendIsoDate and appendIsoTime, which both take
// serial days.
template <class T>
void appendNumber(std::string& out, T value) {
    // 64 characters are ample for 64-bit integers and the shortest form of a double, so the
    // result's error code is not looked at.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

}  // namespace

// Day 45657 gives "2024-12-31"; any time of day in the fraction is left out.
void appendIsoDate(std::string& out, double days) {
    const common::TimeStamp t = common::timeStampFromSerial(days);
    common::appendPadded(out, t.year, 4);
    out += '-';
    common::appendPadded(out, t.month, 2);
    out += '-';
    common::appendPadded(out, t.day, 2);
}

void appendIsoTime(std::string& out, double days) {
    const common::TimeStamp t = common::timeStampFromSerial(days);
    common::appendPadded(out, t.hour, 2);
    out += ':';
    common::appendPadded(out, t.minute, 2);
    out += ':';
    common::appendPadded(out, t.second, 2);
    out += '.';
    // The fraction counts ten-thousandths of a second, so leading zeros matter: 50 must read
    // ".0050", not ".50".
    common::appendPadded(out, t.fraction, 4);
}

void appendPlainText(std::string& out, const db::FieldInfo& field, const Value& value) {
    switch (value.kind()) {
        // Leaves out untouched, so a null looks the same as an empty text in the result.
        case K::Null:
        case K::Empty:
            return;
        case K::Int32:
            appendNumber(out, value.asInt32());
            return;
        case K::Int64:
            appendNumber(out, value.asInt64());
            return;
        case K::Double:
            // Narrowing first lets to_chars find the shortest single-precision form: "0.1" rather
            // than the longer digits of the widened double.
            if (field.type == db::FieldType::Float)
                appendNumber(out, static_cast<float>(value.asDouble()));
            else
                appendNumber(out, value.asDouble());
            return;
        case K::Decimal:
            out += common::fixedPointText(value.get<common::Decimal>().unscaled,
                                          value.get<common::Decimal>().scale,
                                          value.get<common::Decimal>().scale);
            return;
        case K::Currency:
            out += common::fixedPointText(value.get<common::Currency>().scaled, 4, 4);
            return;
        case K::Date:
        case K::TimeStamp: {
            const double days = value.kind() == K::Date
                                    ? value.get<common::Date>().days
                                    : value.get<common::TimeStamp>().toDate().days;
            // The field type, not the value's kind, picks the parts: Time fields skip the date,
            // Date fields return before the time, and others get both, even when the value is a
            // plain Date.
            if (field.type != db::FieldType::Time) appendIsoDate(out, days);
            if (field.type == db::FieldType::Date) return;
            if (field.type != db::FieldType::Time) out += ' ';
            appendIsoTime(out, days);
            return;
        }
        case K::Bool:
            out += value.asBool() ? "true" : "false";
            return;
        // Nothing is quoted or escaped here, so commas and line breaks pass through for the caller
        // to handle.
        case K::Text8:
            out += value.asText8();
            return;
        case K::Text16:
            out += common::utf16ToUtf8(value.asText16());
            return;
        case K::Bytes:
            common::appendHex(out, value.get<common::Bytes>().data);
            return;
    }
}

}  // namespace sqlc::core
