// Conversions between serial dates, day numbers and calendar fields.
#include "common/SerialDate.h"

#include <cmath>

#include "common/TextUtil.h"

namespace sqlc::common {
namespace {
// Days from 1970-01-01 back to 1899-12-30.
constexpr int64_t kSerialEpoch = -25569;
// Serials are held to this many days either side of day 0: far beyond any
// calendar a database keeps (about 27 million years), near enough that the
// day fits its integer and the calendar arithmetic and the year stay in range.
constexpr double kFarthestDay = 1e10;
}  // namespace

int64_t daysFromCivil(int year, int month, int day) {
    // Years are counted from March, so that the leap day is the last day of its year; January and
    // February belong to the year before.
    const int64_t y = year - (month <= 2 ? 1 : 0);
    // Division truncates towards zero, so negative years are shifted first to round down: year -1
    // falls in era -1 as its year 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // The term with 153 gives the days before a month counted from March: 0 for March, 31 for
    // April, 61 for May.
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t days, int& year, int& month, int& day) {
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The leap days are taken out before dividing by 365. On the last day of an era, 146096, this
    // leaves 145999 and so year 399; dividing directly would give 400, a year outside the era.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

double serialFromDay(int64_t day, int64_t timeUnits) {
    const double time = static_cast<double>(timeUnits) / static_cast<double>(kTimeUnitsPerDay);
    const double days = static_cast<double>(day);
    // Before day 0 the time is subtracted, moving the serial away from zero, because dayFromSerial
    // takes the day by truncation and the time from the size of the fraction.
    return day >= 0 ? days + time : days - time;
}

SerialDay dayFromSerial(double serial) {
    // Not-a-number and infinities give day 0 at midnight.
    if (!std::isfinite(serial)) return {};
    if (std::fabs(serial) > kFarthestDay) {
        // The limit is applied before the cast, since converting a double outside the range of
        // int64_t is undefined.
        return SerialDay{static_cast<int64_t>(std::copysign(kFarthestDay, serial)), 0};
    }
    // Truncation makes -0.25 day 0 with a quarter day, the same moment as 0.25; serialFromDay
    // writes that moment as 0.25.
    const double whole = std::trunc(serial);
    const double fraction = std::fabs(serial - whole);
    int64_t units = std::llround(fraction * static_cast<double>(kTimeUnitsPerDay));
    // A fraction just below 1 can round up to a full day; it is held at the last unit so that the
    // date does not change.
    if (units >= kTimeUnitsPerDay) units = kTimeUnitsPerDay - 1;
    return SerialDay{static_cast<int64_t>(whole), units};
}

TimeStamp timeStampFromSerial(double serial) {
    const SerialDay d = dayFromSerial(serial);
    TimeStamp t;
    // The constant is negative: serial day 25569 becomes day 0, which is 1970-01-01.
    // serialFromTimeStamp subtracts it to go back.
    civilFromDays(d.day + kSerialEpoch, t.year, t.month, t.day);
    const int64_t seconds = d.timeUnits / 10000;
    t.hour = static_cast<int>(seconds / 3600);
    t.minute = static_cast<int>(seconds / 60 % 60);
    t.second = static_cast<int>(seconds % 60);
    t.fraction = static_cast<int>(d.timeUnits % 10000);
    return t;
}

double serialFromTimeStamp(const TimeStamp& t) {
    const int64_t units = ((t.hour * int64_t{60} + t.minute) * 60 + t.second) * 10000 + t.fraction;
    return serialFromDay(daysFromCivil(t.year, t.month, t.day) - kSerialEpoch, units);
}

std::string dayMonthYearText(const TimeStamp& t) {
    std::string text;
    text.reserve(10);
    appendPadded(text, t.day, 2);
    text += '.';
    appendPadded(text, t.month, 2);
    text += '.';
    appendPadded(text, t.year, 4);
    return text;
}

std::string clockText(const TimeStamp& t) {
    std::string text;
    text.reserve(8);
    appendPadded(text, t.hour, 2);
    text += ':';
    appendPadded(text, t.minute, 2);
    text += ':';
    appendPadded(text, t.second, 2);
    return text;
}

}  // namespace sqlc::common
