// Conversions between the numeric and calendar kinds of Value.
#include "common/Value.h"

#include <cmath>
#include <limits>

#include "common/SerialDate.h"

namespace sqlc::common {
namespace {

// The index is the exponent. 10^18 is the largest power of ten an int64_t holds, which is why a
// scale must stay within 0 to 18.
constexpr int64_t kPow10[] = {1LL,
                              10LL,
                              100LL,
                              1000LL,
                              10000LL,
                              100000LL,
                              1000000LL,
                              10000000LL,
                              100000000LL,
                              1000000000LL,
                              10000000000LL,
                              100000000000LL,
                              1000000000000LL,
                              10000000000000LL,
                              100000000000000LL,
                              1000000000000000LL,
                              10000000000000000LL,
                              100000000000000000LL,
                              1000000000000000000LL};

}  // namespace

Date TimeStamp::toDate() const { return Date{serialFromTimeStamp(*this)}; }

double Decimal::toDouble() const {
    return static_cast<double>(unscaled) / static_cast<double>(kPow10[scale]);
}

bool Decimal::fitsCurrency() const {
    if (scale <= 4) {
        // Dividing the limits by the factor tests for overflow without causing it. With scale 2
        // the factor is 100, so 12.34 would be held as 1234 * 100 = 123400.
        const int64_t f = kPow10[4 - scale];
        return unscaled <= std::numeric_limits<int64_t>::max() / f &&
               unscaled >= std::numeric_limits<int64_t>::min() / f;
    }
    // Past four decimals the extra digits must be zeros: 1.23450 fits, 1.23456 does not.
    return unscaled % kPow10[scale - 4] == 0;
}

// Exact only when fitsCurrency is true, which the caller has to check first: the multiplication is
// not guarded against overflow, and the division drops digits, turning 1.23456 into 1.2345.
Currency Decimal::toCurrency() const {
    if (scale <= 4) return Currency{unscaled * kPow10[4 - scale]};
    return Currency{unscaled / kPow10[scale - 4]};
}

}  // namespace sqlc::common
