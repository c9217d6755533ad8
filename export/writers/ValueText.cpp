// General number format and display texts of values.
#include "export/writers/ValueText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/CodePage.h"
#include "export/ExportFormat.h"

namespace sqlc::writers {
namespace {

std::string stripFraction(std::string digits) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return digits;
}

std::string two(int v) {
    return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10);
}

// Days since 1970-01-01 to a civil date.
void civilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

std::string dateTimeText(int y, int mo, int d, int h, int mi, int s) {
    std::string text = two(d) + "." + two(mo) + "." + std::to_string(y);
    if (h != 0 || mi != 0 || s != 0) text += " " + two(h) + ":" + two(mi) + ":" + two(s);
    return text;
}

std::string dateText(double days) {
    const double whole = std::floor(days);
    long long seconds = std::llround((days - whole) * 86400.0);
    long long day = static_cast<long long>(whole) - 25569;
    if (seconds >= 86400) {
        seconds -= 86400;
        ++day;
    }
    int y, m, d;
    civilFromDays(day, y, m, d);
    return dateTimeText(y, m, d, static_cast<int>(seconds / 3600),
                        static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
}

// unscaled / 10^scale exactly, trailing fraction zeros dropped.
std::string fixedText(long long unscaled, int scale) {
    const bool negative = unscaled < 0;
    std::string digits = std::to_string(unscaled);
    if (negative) digits.erase(0, 1);
    if (scale > 0) {
        if (static_cast<int>(digits.size()) <= scale)
            digits.insert(0, static_cast<size_t>(scale) - digits.size() + 1, '0');
        const std::string intPart = digits.substr(0, digits.size() - static_cast<size_t>(scale));
        const std::string frac = stripFraction(digits.substr(intPart.size()));
        digits = frac.empty() ? intPart : intPart + exports::exportDecimalSeparator() + frac;
    }
    return negative ? "-" + digits : digits;
}

}  // namespace

std::string formatGeneral(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (value == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    std::string s(buf);
    const bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    const size_t e = s.find('e');
    const int exponent = std::atoi(s.c_str() + e + 1);
    std::string digits = s.substr(0, 1) + s.substr(2, e - 2);  // 15 significant digits
    digits = stripFraction(digits);
    const char sep = exports::exportDecimalSeparator();
    std::string out;
    if (exponent >= -5 && exponent < 15) {
        if (exponent >= 0) {
            const size_t intLen = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= intLen) {
                out = digits + std::string(intLen - digits.size(), '0');
            } else {
                out = digits.substr(0, intLen) + sep + digits.substr(intLen);
            }
        } else {
            out = std::string("0") + sep + std::string(static_cast<size_t>(-exponent - 1), '0') +
                  digits;
        }
    } else {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += sep + digits.substr(1);
        out += "E" + std::to_string(exponent);
    }
    return negative ? "-" + out : out;
}

std::string valueToText(const common::Value& value) {
    using K = common::Value::Kind;
    switch (value.kind()) {
        case K::Null:
        case K::Empty:
            return {};
        case K::Int32:
            return std::to_string(value.asInt32());
        case K::Int64:
            return std::to_string(value.asInt64());
        case K::Double:
            return formatGeneral(value.asDouble());
        case K::Currency:
            return fixedText(value.get<common::Currency>().scaled, 4);
        case K::Date:
            return dateText(value.get<common::Date>().days);
        case K::Text8:
            return value.asText8();
        case K::Text16:
            return common::fromUtf16(value.asText16());
        case K::Bool:
            return value.asBool() ? "True" : "False";
        case K::TimeStamp: {
            const auto& t = value.get<common::TimeStamp>();
            return dateTimeText(t.year, t.month, t.day, t.hour, t.minute, t.second);
        }
        case K::Decimal: {
            const auto& d = value.get<common::Decimal>();
            return fixedText(d.unscaled, d.scale);
        }
        case K::Bytes:
            return value.get<common::Bytes>().data;
    }
    return {};
}

}  // namespace sqlc::writers
