// Formats values for the grid the way its editors show them.
#include "core/DisplayFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/CodePage.h"

namespace sqlc::core {

using common::Value;
using K = common::Value::Kind;

namespace {

struct Moment {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0;
};

// Days since 1899-12-30 (time as the fraction, its magnitude for days before
// that date) split into the calendar, to the minute after rounding to seconds.
Moment split(double days) {
    double whole = std::trunc(days);
    double fraction = std::fabs(days - whole);
    long long seconds = std::llround(fraction * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        whole += days < 0 ? -1 : 1;
    }
    // Civil date from days since 1970-01-01.
    long long z = static_cast<long long>(whole) - 25569 + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    Moment m;
    m.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    m.year = static_cast<int>(yoe + era * 400 + (m.month <= 2));
    m.hour = static_cast<int>(seconds / 3600);
    m.minute = static_cast<int>(seconds / 60 % 60);
    return m;
}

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

std::string two(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

std::string hexText(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (unsigned char c : bytes) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

}  // namespace

std::string DisplayFormat::date(double days) const {
    const Moment m = split(days);
    char year[16];
    std::snprintf(year, sizeof year, "%04d", m.year);
    return two(m.day) + "." + two(m.month) + "." + year;
}

std::string DisplayFormat::time(double days) const {
    const Moment m = split(days);
    const int hour12 = m.hour % 12 == 0 ? 12 : m.hour % 12;
    return two(hour12) + ":" + two(m.minute) + " " + (m.hour < 12 ? texts_.amText : texts_.pmText);
}

std::string DisplayFormat::dateTime(double days) const { return date(days) + " " + time(days); }

std::string DisplayFormat::groupThousands(const std::string& digits) const {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += texts_.thousandsSeparator;
        out += digits[i];
    }
    return out;
}

std::string DisplayFormat::fixed(int64_t unscaled, int scale, int decimals) const {
    const bool negative = unscaled < 0;
    unsigned long long mag = negative ? 0ULL - static_cast<unsigned long long>(unscaled)
                                      : static_cast<unsigned long long>(unscaled);
    // Bring the magnitude to `decimals` digits after the point, rounding half up.
    unsigned __int128 value = mag;
    int s = scale;
    while (s < decimals) {
        value *= 10;
        ++s;
    }
    while (s > decimals) {
        const unsigned digit = static_cast<unsigned>(value % 10);
        value /= 10;
        if (s == decimals + 1 && digit >= 5) value += 1;
        --s;
    }
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value > 0);
    if (digits.size() <= static_cast<size_t>(decimals))
        digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
    std::string text = groupThousands(digits.substr(0, digits.size() - decimals));
    if (decimals > 0) text += texts_.decimalSeparator + digits.substr(digits.size() - decimals);
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    return negative && !zero ? "-" + text : text;
}

std::string DisplayFormat::fixed(double value, int decimals) const {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(value));
    std::string s = buf;
    const size_t point = s.find('.');
    std::string text = groupThousands(s.substr(0, point));
    if (point != std::string::npos) text += texts_.decimalSeparator + s.substr(point + 1);
    const bool zero = s.find_first_not_of("0.") == std::string::npos;
    return value < 0 && !zero ? "-" + text : text;
}

std::string DisplayFormat::general(double value, int precision) const {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
    // buf: [-]d.ddddde[+-]xx
    std::string s = buf;
    const size_t e = s.find('e');
    const int exponent = std::atoi(s.c_str() + e + 1);
    std::string mantissa = s.substr(0, e);
    const bool negative = mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string text;
    if (exponent >= precision || exponent < -5) {
        text = digits.substr(0, 1);
        if (digits.size() > 1) text += texts_.decimalSeparator + digits.substr(1);
        text += "E" + std::to_string(exponent);
    } else if (exponent < 0) {
        text = "0" + texts_.decimalSeparator +
               std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        const size_t intDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            text = digits + std::string(intDigits - digits.size(), '0');
        } else {
            text = digits.substr(0, intDigits) + texts_.decimalSeparator + digits.substr(intDigits);
        }
    }
    return negative ? "-" + text : text;
}

std::string DisplayFormat::text(const GridColumn& column, const Value& value) const {
    if (value.isNull() || value.kind() == K::Empty) return {};
    switch (column.editor) {
        case EditorKind::Date:
            return column.field.type == db::FieldType::Date ? date(daysOf(value))
                                                            : dateTime(daysOf(value));
        case EditorKind::Time:
            return time(daysOf(value));
        case EditorKind::CheckBox:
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
            if (column.field.type == db::FieldType::Numeric ||
                column.editor == EditorKind::Currency)
                return fixed(value.asDouble(),
                             column.editor == EditorKind::Currency ? 2 : column.field.scale);
            return general(value.asDouble(), column.field.type == db::FieldType::Float ? 7 : 15);
        case K::Decimal: {
            const auto& d = value.get<common::Decimal>();
            const int decimals = column.editor == EditorKind::Currency ? 2 : column.field.scale;
            return fixed(d.unscaled, d.scale, decimals > 0 ? decimals : d.scale);
        }
        case K::Currency:
            return fixed(value.get<common::Currency>().scaled, 4, 2);
        case K::Date:
            return dateTime(value.get<common::Date>().days);
        case K::TimeStamp:
            return dateTime(value.get<common::TimeStamp>().toDate().days);
        case K::Text8:
            return value.asText8();
        case K::Text16:
            return common::fromUtf16(value.asText16());
        case K::Bool:
            return value.asBool() ? "True" : "False";
        case K::Bytes:
            return hexText(value.get<common::Bytes>().data);
        default:
            return {};
    }
}

}  // namespace sqlc::core
