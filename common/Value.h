// A typed value as it travels from a database field to a grid cell and an
// export: null, empty, integers, floats, currency, dates, texts, Booleans,
// time stamps and exact decimals.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace sqlc::common {

// Fixed-point money value: the amount times 10,000.
struct Currency {
    int64_t scaled = 0;
    bool operator==(const Currency&) const = default;
};

// A date and time as days since 1899-12-30, the time of day as the fraction.
struct Date {
    double days = 0.0;
    bool operator==(const Date&) const = default;
};

// A calendar time stamp with fractions in units of 1/10,000 second.
struct TimeStamp {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, fraction = 0;
    bool operator==(const TimeStamp&) const = default;
    // The same moment as days since 1899-12-30.
    Date toDate() const;
};

// An exact fixed-point number: unscaled / 10^scale (scale 0..18).
struct Decimal {
    int64_t unscaled = 0;
    int scale = 0;
    bool operator==(const Decimal&) const = default;
    double toDouble() const;
    // Fits the currency type exactly (at most four decimals, no overflow).
    bool fitsCurrency() const;
    Currency toCurrency() const;
};

// Raw bytes (binary blobs, OCTETS text).
struct Bytes {
    std::string data;
    bool operator==(const Bytes&) const = default;
};

struct Null {
    bool operator==(const Null&) const = default;
};
struct Empty {
    bool operator==(const Empty&) const = default;
};

class Value {
  public:
    // Empty is never read from a database; a grid handed to the export may
    // hold it (the fuzz grid does), and the writers write it as a blank cell.
    enum class Kind {
        Null,
        Empty,
        Int32,
        Int64,
        Double,
        Currency,
        Date,
        Text8,
        Text16,
        Bool,
        TimeStamp,
        Decimal,
        Bytes
    };

    Value() : v_(Null{}) {}
    static Value null() { return Value(); }
    static Value empty() { return Value(Empty{}); }
    Value(int32_t x) : v_(x) {}
    Value(int64_t x) : v_(x) {}
    Value(double x) : v_(x) {}
    Value(bool x) : v_(x) {}
    Value(Currency x) : v_(x) {}
    Value(Date x) : v_(x) {}
    Value(TimeStamp x) : v_(x) {}
    Value(Decimal x) : v_(x) {}
    Value(Bytes x) : v_(std::move(x)) {}
    Value(Empty x) : v_(x) {}
    Value(Null x) : v_(x) {}
    // 8-bit text in code page 1254.
    Value(std::string x) : v_(std::move(x)) {}
    Value(const char* x) : v_(std::string(x)) {}
    Value(std::u16string x) : v_(std::move(x)) {}

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    template <class T>
    const T& get() const {
        return std::get<T>(v_);
    }
    int32_t asInt32() const { return std::get<int32_t>(v_); }
    int64_t asInt64() const { return std::get<int64_t>(v_); }
    double asDouble() const { return std::get<double>(v_); }
    bool asBool() const { return std::get<bool>(v_); }
    const std::string& asText8() const { return std::get<std::string>(v_); }
    const std::u16string& asText16() const { return std::get<std::u16string>(v_); }

    bool operator==(const Value&) const = default;

  private:
    // The order of the alternatives matches Kind.
    std::variant<Null, Empty, int32_t, int64_t, double, Currency, Date, std::string, std::u16string,
                 bool, TimeStamp, Decimal, Bytes>
        v_;
};

}  // namespace sqlc::common
