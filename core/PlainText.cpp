// Plain texts of values with std::to_chars and the standard calendar.
#include "core/PlainText.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "common/CodePage.h"

namespace sqlc::core {

namespace {

using common::Value;
using K = Value::Kind;

constexpr int64_t kUnitsPerDay = 864000000;  // 1/10,000 second
constexpr int kDaysFrom1899To1970 = 25569;   // 1899-12-30 .. 1970-01-01

template <class T>
void appendNumber(std::string& out, T value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

// The number with at least `width` digits, zeros in front.
void appendPadded(std::string& out, int64_t value, int width) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    for (auto n = r.ptr - buf; n < width; ++n) out += '0';
    out.append(buf, r.ptr);
}

// An exact fixed-point number: unscaled / 10^scale.
void appendFixed(std::string& out, int64_t unscaled, int scale) {
    const bool negative = unscaled < 0;
    const uint64_t magnitude =
        negative ? uint64_t(0) - static_cast<uint64_t>(unscaled) : static_cast<uint64_t>(unscaled);
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
    std::string digits(buf, r.ptr);
    if (scale > 0 && digits.size() <= static_cast<size_t>(scale))
        digits.insert(0, static_cast<size_t>(scale) + 1 - digits.size(), '0');
    if (negative) out += '-';
    if (scale <= 0) {
        out += digits;
        return;
    }
    out.append(digits, 0, digits.size() - static_cast<size_t>(scale));
    out += '.';
    out.append(digits, digits.size() - static_cast<size_t>(scale));
}

void appendHex(std::string& out, const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
}

// Whole days and the time of day in units. Days before 1899-12-30 count the
// fraction away from zero, as the dates of the data layer do.
struct Moment {
    int64_t day = 0;
    int64_t units = 0;
};

Moment split(double days) {
    const double whole = std::trunc(days);
    int64_t units = std::llround(std::fabs(days - whole) * static_cast<double>(kUnitsPerDay));
    if (units >= kUnitsPerDay) units = kUnitsPerDay - 1;
    return {static_cast<int64_t>(whole), units};
}

}  // namespace

void appendIsoDate(std::string& out, double days) {
    using namespace std::chrono;
    const year_month_day date{sys_days{std::chrono::days{split(days).day - kDaysFrom1899To1970}}};
    appendPadded(out, static_cast<int>(date.year()), 4);
    out += '-';
    appendPadded(out, static_cast<unsigned>(date.month()), 2);
    out += '-';
    appendPadded(out, static_cast<unsigned>(date.day()), 2);
}

void appendIsoTime(std::string& out, double days) {
    int64_t units = split(days).units;
    const int64_t fraction = units % 10000;
    units /= 10000;
    appendPadded(out, units / 3600, 2);
    out += ':';
    appendPadded(out, units / 60 % 60, 2);
    out += ':';
    appendPadded(out, units % 60, 2);
    out += '.';
    appendPadded(out, fraction, 4);
}

void appendPlainText(std::string& out, const db::FieldInfo& field, const Value& value) {
    switch (value.kind()) {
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
            if (field.type == db::FieldType::Float)
                appendNumber(out, static_cast<float>(value.asDouble()));
            else
                appendNumber(out, value.asDouble());
            return;
        case K::Decimal:
            appendFixed(out, value.get<common::Decimal>().unscaled,
                        value.get<common::Decimal>().scale);
            return;
        case K::Currency:
            appendFixed(out, value.get<common::Currency>().scaled, 4);
            return;
        case K::Date:
        case K::TimeStamp: {
            const double days = value.kind() == K::Date
                                    ? value.get<common::Date>().days
                                    : value.get<common::TimeStamp>().toDate().days;
            if (field.type != db::FieldType::Time) appendIsoDate(out, days);
            if (field.type == db::FieldType::Date) return;
            if (field.type != db::FieldType::Time) out += ' ';
            appendIsoTime(out, days);
            return;
        }
        case K::Bool:
            out += value.asBool() ? "true" : "false";
            return;
        case K::Text8:
            out += value.asText8();
            return;
        case K::Text16:
            out += common::fromUtf16(value.asText16());
            return;
        case K::Bytes:
            appendHex(out, value.get<common::Bytes>().data);
            return;
    }
}

}  // namespace sqlc::core
