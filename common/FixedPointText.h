// Fixed-point number texts ("1.234.567,89"): a fixed number of decimals,
// optional thousands grouping, separators handed in by the caller and never
// taken from the C library's locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sqlc::common {

struct NumberSeparators {
    std::string_view decimal = ".";
    std::string_view thousands;  // empty: no grouping
};

// unscaled / 10^scale with `decimals` digits after the separator, rounded
// half away from zero; no minus sign when the text shows zero.
std::string fixedPointText(int64_t unscaled, int scale, int decimals, NumberSeparators s = {});
// The same for a double (rounded as std::to_chars rounds).
std::string fixedPointText(double value, int decimals, NumberSeparators s = {});
// unscaled / 10^scale exactly, trailing zeros of the fraction and a trailing
// separator dropped ("12", "-0.005").
std::string shortFixedPointText(int64_t unscaled, int scale, std::string_view decimalSeparator);

// Whether unscaled / 10^scale has a double that shows it exactly: a whole
// number within +-2^53, or a fraction of at most 15 significant digits.
bool doubleHoldsExactly(int64_t unscaled, int scale);

}  // namespace sqlc::common
