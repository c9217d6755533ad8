// Comparing values of the kinds a result column holds.
#include "core/ValueOrder.h"

#include <cmath>
#include <compare>

#include "common/SerialDate.h"
#include "common/CodePage.h"

namespace sqlc::core {

namespace {

using K = common::Value::Kind;

// A fixed-point number as unscaled digits and decimals.
struct Fixed {
    __int128 unscaled;
    int scale;
};

bool asFixed(const common::Value& v, Fixed& out) {
    switch (v.kind()) {
        case K::Int32:
            out = {v.asInt32(), 0};
            return true;
        case K::Int64:
            out = {v.asInt64(), 0};
            return true;
        case K::Currency:
            out = {v.get<common::Currency>().scaled, 4};
            return true;
        case K::Decimal:
            out = {v.get<common::Decimal>().unscaled, v.get<common::Decimal>().scale};
            return true;
        default:
            return false;
    }
}

int sign(__int128 x) { return x < 0 ? -1 : x > 0 ? 1 : 0; }

int compareFixed(Fixed a, Fixed b) {
    // Scales are at most 18, so one side times 10^18 still fits 128 bits.
    while (a.scale < b.scale) {
        a.unscaled *= 10;
        ++a.scale;
    }
    while (b.scale < a.scale) {
        b.unscaled *= 10;
        ++b.scale;
    }
    return sign(a.unscaled - b.unscaled);
}

double asDouble(const common::Value& v) {
    Fixed f;
    if (asFixed(v, f)) {
        double d = static_cast<double>(f.unscaled);
        for (int i = 0; i < f.scale; ++i) d /= 10;
        return d;
    }
    return v.kind() == K::Double ? v.asDouble() : 0.0;
}

bool isNumber(const common::Value& v) {
    Fixed f;
    return asFixed(v, f) || v.kind() == K::Double;
}

bool isMoment(const common::Value& v) { return v.kind() == K::Date || v.kind() == K::TimeStamp; }

// The day and the time of day; a serial date before 1899-12-30 keeps its
// time as a positive fraction behind a negative day, so the number itself
// does not order such moments.
std::pair<int64_t, int64_t> moment(const common::Value& v) {
    const double serial = v.kind() == K::Date ? v.get<common::Date>().days
                                              : v.get<common::TimeStamp>().toDate().days;
    const common::SerialDay day = common::dayFromSerial(serial);
    return {day.day, day.timeUnits};
}

std::string textBytes(const common::Value& v) {
    switch (v.kind()) {
        case K::Text8:
            return v.asText8();
        case K::Text16:
            return common::utf16ToUtf8(v.asText16());
        case K::Bytes:
            return v.get<common::Bytes>().data;
        default:
            return {};
    }
}

int fromOrdering(std::strong_ordering o) { return o < 0 ? -1 : o > 0 ? 1 : 0; }

}  // namespace

bool isText(const common::Value& value) {
    return value.kind() == K::Text8 || value.kind() == K::Text16;
}

int compareValues(const common::Value& a, const common::Value& b) {
    const bool aNull = a.isNull() || a.kind() == K::Empty;
    const bool bNull = b.isNull() || b.kind() == K::Empty;
    if (aNull || bNull) return aNull == bNull ? 0 : aNull ? -1 : 1;
    Fixed fa, fb;
    if (asFixed(a, fa) && asFixed(b, fb)) return compareFixed(fa, fb);
    if (isNumber(a) && isNumber(b)) {
        const double x = asDouble(a), y = asDouble(b);
        // NaN after every number, as its own value.
        if (std::isnan(x) || std::isnan(y)) return std::isnan(x) == std::isnan(y) ? 0 : std::isnan(x) ? 1 : -1;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (isMoment(a) && isMoment(b)) return fromOrdering(moment(a) <=> moment(b));
    if (a.kind() == K::Bool && b.kind() == K::Bool) return int(a.asBool()) - int(b.asBool());
    // Kinds that do not mix: by kind, so that the order stays total.
    if (a.kind() != b.kind() && !(isText(a) && isText(b)))
        return fromOrdering(static_cast<int>(a.kind()) <=> static_cast<int>(b.kind()));
    return fromOrdering(textBytes(a).compare(textBytes(b)) <=> 0);
}

}  // namespace sqlc::core
