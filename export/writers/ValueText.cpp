// General number format and display texts of values.
#include "export/writers/ValueText.h"

#include "common/CodePage.h"
#include "common/FixedPointText.h"
#include "common/NumberText.h"
#include "common/SerialDate.h"

namespace sqlc::writers {
namespace {

// dd.mm.yyyy, with hh:mm:ss when the time is not midnight; fractions of a
// second are cut, never rounded into the next second or day.
std::string dateTimeText(const common::TimeStamp& t) {
    std::string text = common::dayMonthYearText(t);
    // Fractions do not count here: a time less than one second after midnight shows the date
    // alone.
    if (t.hour != 0 || t.minute != 0 || t.second != 0) text += " " + common::clockText(t);
    return text;
}

}  // namespace

std::string formatGeneral(double value, char decimalSeparator) {
    // The view covers the one separator character without a terminating zero and is valid only
    // during the call.
    return common::generalNumberText(value, 15, std::string_view(&decimalSeparator, 1));
}

std::string valueToText(const common::Value& value, char decimalSeparator) {
    const std::string_view separator(&decimalSeparator, 1);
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
            return formatGeneral(value.asDouble(), decimalSeparator);
        case K::Currency:
            // Currency is an integer count of ten-thousandths: scaled 12345 gives 1.2345. Working
            // on the integer avoids the rounding of a double.
            return common::shortFixedPointText(value.get<common::Currency>().scaled, 4, separator);
        case K::Date:
            // The serial day number becomes a time stamp first, so both date kinds share one
            // format and the same midnight rule.
            return dateTimeText(common::timeStampFromSerial(value.get<common::Date>().days));
        case K::Text8:
            return value.asText8();
        case K::Text16:
            return common::utf16ToUtf8(value.asText16());
        case K::Bool:
            return value.asBool() ? "True" : "False";
        case K::TimeStamp:
            return dateTimeText(value.get<common::TimeStamp>());
        case K::Decimal: {
            const auto& d = value.get<common::Decimal>();
            // Unlike currency, a decimal brings its own scale: unscaled 12345 with scale 2 is
            // 123.45.
            return common::shortFixedPointText(d.unscaled, d.scale, separator);
        }
        case K::Bytes:
            return value.get<common::Bytes>().data;
    }
    return {};
}

// Each case either leaves with no text, when a double is enough, or breaks out to the shared
// conversion at the end. The integer 9007199254740993, which is 2^53 + 1, has no exact double and
// so comes back as its digits.
std::optional<std::string> exactTextOfInexactNumber(const common::Value& value,
                                                    char decimalSeparator) {
    using K = common::Value::Kind;
    switch (value.kind()) {
        case K::Int64:
            if (common::doubleHoldsExactly(value.asInt64(), 0)) return std::nullopt;
            break;
        case K::Currency:
            if (common::doubleHoldsExactly(value.get<common::Currency>().scaled, 4))
                return std::nullopt;
            break;
        case K::Decimal: {
            const auto& d = value.get<common::Decimal>();
            if (common::doubleHoldsExactly(d.unscaled, d.scale)) return std::nullopt;
            break;
        }
        // A 32-bit integer always fits a double, a Double already is one, and the remaining kinds
        // are not exact numbers to be preserved.
        default:
            return std::nullopt;
    }
    return valueToText(value, decimalSeparator);
}

}  // namespace sqlc::writers
