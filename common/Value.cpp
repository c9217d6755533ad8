// Conversions between the numeric and calendar kinds of Value.
#include "common/Value.h"

#include <cmath>
#include <limits>

namespace sqlc::common {
namespace {

// Days from 0001-01-01 (proleptic Gregorian) to the given date.
int64_t daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;  // days since 1970-01-01
}

constexpr int64_t kPow10[] = {1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL,
                              100000000LL, 1000000000LL, 10000000000LL, 100000000000LL,
                              1000000000000LL, 10000000000000LL, 100000000000000LL,
                              1000000000000000LL, 10000000000000000LL, 100000000000000000LL,
                              1000000000000000000LL};

}  // namespace

Date TimeStamp::toDate() const {
    const int64_t base = daysFromCivil(1899, 12, 30);
    double days = static_cast<double>(daysFromCivil(year, month, day) - base);
    double time = (hour * 3600.0 + minute * 60.0 + second + fraction / 10000.0) / 86400.0;
    // Before 1899-12-30 the fraction counts away from zero, as in OLE dates.
    return Date{days >= 0 ? days + time : days - time};
}

double Decimal::toDouble() const {
    return static_cast<double>(unscaled) / static_cast<double>(kPow10[scale]);
}

bool Decimal::fitsCurrency() const {
    if (scale <= 4) {
        const int64_t f = kPow10[4 - scale];
        return unscaled <= std::numeric_limits<int64_t>::max() / f &&
               unscaled >= std::numeric_limits<int64_t>::min() / f;
    }
    return unscaled % kPow10[scale - 4] == 0;
}

Currency Decimal::toCurrency() const {
    if (scale <= 4) return Currency{unscaled * kPow10[4 - scale]};
    return Currency{unscaled / kPow10[scale - 4]};
}

}  // namespace sqlc::common
