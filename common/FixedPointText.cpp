// Fixed-point texts from exact decimals and from doubles.
#include "common/FixedPointText.h"

#include <charconv>
#include <cmath>

namespace sqlc::common {
namespace {

// Integer digits with a separator between groups of three, from the right.
std::string grouped(std::string_view digits, std::string_view separator) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A separator goes in front of a digit when the digits still to come, this one included,
        // number a multiple of three. "1234567" gets one before the 2 and one before the 5. The
        // test on i keeps "123456" from starting with a separator.
        if (i > 0 && (n - i) % 3 == 0) out.append(separator);
        out += digits[i];
    }
    return out;
}

// "digits" holds the integer digits followed by `decimals` fraction digits.
std::string assemble(bool negative, const std::string& digits, int decimals, NumberSeparators s) {
    const size_t fraction = static_cast<size_t>(decimals);
    std::string text =
        grouped(std::string_view(digits).substr(0, digits.size() - fraction), s.thousands);
    if (fraction > 0) text.append(s.decimal).append(digits, digits.size() - fraction);
    // The sign is decided on the digits that are left after rounding, so -0.004 with two decimals
    // gives "0.00" and not "-0.00".
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    return negative && !zero ? "-" + text : text;
}

}  // namespace

std::string fixedPointText(int64_t unscaled, int scale, int decimals, NumberSeparators s) {
    const bool negative = unscaled < 0;
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude has no
    // signed counterpart.
    const uint64_t magnitude =
        negative ? uint64_t{0} - static_cast<uint64_t>(unscaled) : static_cast<uint64_t>(unscaled);
    // With 128 bits, even the largest magnitude can be multiplied by ten 19 times below without
    // overflow.
    unsigned __int128 value = magnitude;
    int at = scale;
    for (; at < decimals; ++at) value *= 10;
    for (; at > decimals; --at) {
        const unsigned digit = static_cast<unsigned>(value % 10);
        value /= 10;
        // Only the last digit dropped decides the rounding. 1.2349 to two decimals drops the 9
        // silently, then the 4, and gives 1.23; rounding at each step would carry the 9 upwards
        // and end at 1.24.
        if (at == decimals + 1 && digit >= 5) value += 1;
    }
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value > 0);
    // Zeros in front guarantee at least one integer digit, which assemble relies on when it cuts
    // the fraction off the end: 5 with three decimals becomes "0005" and then "0.005".
    if (digits.size() <= static_cast<size_t>(decimals))
        digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
    return assemble(negative, digits, decimals, s);
}

std::string fixedPointText(double value, int decimals, NumberSeparators s) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    // The largest double has 309 integer digits, which leaves room for the point and 90 decimals.
    char buf[400];
    // The magnitude alone is converted; assemble adds the sign, so a negative value that rounds to
    // zero loses it here too.
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, decimals);
    std::string digits;
    if (ec == std::errc())
        for (const char* p = buf; p != end; ++p)
            if (*p != '.') digits += *p;
    return assemble(value < 0, digits, decimals, s);
}

std::string shortFixedPointText(int64_t unscaled, int scale, std::string_view decimalSeparator) {
    // Asking for as many decimals as the scale has means that nothing is rounded.
    std::string text = fixedPointText(unscaled, scale, scale, {decimalSeparator, {}});
    // Without a fraction the trailing zeros belong to the number itself: 100 must not shrink to 1.
    if (scale <= 0) return text;
    size_t end = text.size();
    while (text[end - 1] == '0') --end;
    // When the whole fraction was zeros, the text now ends in the separator: "12.00" has become
    // "12." and is cut to "12".
    if (text.compare(end - decimalSeparator.size(), decimalSeparator.size(), decimalSeparator) == 0)
        end -= decimalSeparator.size();
    text.resize(end);
    return text;
}

bool doubleHoldsExactly(int64_t unscaled, int scale) {
    uint64_t digits =
        unscaled < 0 ? uint64_t{0} - static_cast<uint64_t>(unscaled) : static_cast<uint64_t>(unscaled);
    // Trailing zeros of the fraction carry no information and must not count as digits: 1.50 is
    // judged as 15 with scale 1, and 3.00 ends up as a whole number.
    while (scale > 0 && digits % 10 == 0) {
        digits /= 10;
        --scale;
    }
    if (scale <= 0) return digits <= (uint64_t{1} << 53);
    int significant = 0;
    for (uint64_t d = digits; d != 0; d /= 10) ++significant;
    return significant <= 15;
}

}  // namespace sqlc::common
