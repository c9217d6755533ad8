// General number texts through std::to_chars, which ignores LC_NUMERIC.
#include "common/NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace sqlc::common {

std::string generalNumberText(double value, int precision, std::string_view decimalSeparator) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    // Negative zero compares equal to zero as well, so it loses its sign here.
    if (value == 0) return "0";
    char buf[64];
    // [-]d.ddd…e±xx with `precision` significant digits.
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1);
    const std::string_view s(buf, ec == std::errc() ? static_cast<size_t>(end - buf) : 0);
    const size_t e = s.find('e');
    int exponent = 0;
    // from_chars accepts a minus but no plus, so a plus is stepped over.
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
    const bool negative = s[0] == '-';
    std::string digits;
    for (char c : s.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string text;
    // The exponent is read after rounding, so a carry is already in it: 9.99 with two digits is
    // 1.0e+01 and gives "10". With three digits, 1234 has exponent 3 and becomes "1.23E3" with a
    // point as separator.
    if (exponent >= precision || exponent < -5) {
        text = digits.substr(0, 1);
        if (digits.size() > 1) text.append(decimalSeparator).append(digits, 1);
        text += "E" + std::to_string(exponent);
    } else if (exponent < 0) {
        // An exponent of -3 puts two zeros after the separator: digits "123" give "0.00123".
        text = "0";
        text.append(decimalSeparator)
            .append(static_cast<size_t>(-exponent - 1), '0')
            .append(digits);
    } else {
        const size_t intDigits = static_cast<size_t>(exponent) + 1;
        // Zeros stripped above may have been integer digits and are put back: 1200 has digits "12"
        // and exponent 3, so two zeros follow.
        if (digits.size() <= intDigits) {
            text = digits + std::string(intDigits - digits.size(), '0');
        } else {
            text = digits.substr(0, intDigits);
            text.append(decimalSeparator).append(digits, intDigits);
        }
    }
    return negative ? "-" + text : text;
}

double singleToDouble(float value) {
    if (!std::isfinite(value)) return value;
    char buf[32];
    // The float overload writes the shortest text that identifies the value in single precision;
    // reading that text as a double then gives the nearest double to it.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    // The plain widening stands if the conversion to text fails.
    double result = value;
    if (ec == std::errc()) std::from_chars(buf, end, result);
    return result;
}

}  // namespace sqlc::common
