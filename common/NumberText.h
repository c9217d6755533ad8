// Number texts that never depend on the C library's locale: the separators
// are always handed in by the caller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sqlc::common {

// General number format: rounded to `precision` significant digits, trailing
// zeros and a trailing separator dropped, no thousands separators; fixed
// notation when the value has at most `precision` digits before the
// separator and its magnitude is at least 0.00001 (or it is zero), otherwise
// scientific ("1,5E-6", "1E20"). Not-a-number and infinities are "NAN",
// "INF" and "-INF".
std::string generalNumberText(double value, int precision, std::string_view decimalSeparator);

// The double nearest to the shortest decimal text that reads back as the
// given single-precision value: 0.1f gives 0.1, not 0.100000001490116.
double singleToDouble(float value);

}  // namespace sqlc::common
