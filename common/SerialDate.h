// Serial dates: days since 1899-12-30 with the time of day as the fraction.
// Before that day the fraction still counts the time forward from midnight
// (-1.25 is 1899-12-29 06:00), as in OLE dates. Times are held in units of
// 1/10,000 second, the finest unit a Firebird time stamp has.
#pragma once

#include <cstdint>
#include <string>

#include "common/Value.h"

namespace sqlc::common {

inline constexpr int64_t kTimeUnitsPerDay = 864'000'000;  // 1/10,000 s

// A serial date split into its day (days since 1899-12-30) and time of day.
struct SerialDay {
    int64_t day = 0;
    int64_t timeUnits = 0;  // 0 .. kTimeUnitsPerDay - 1
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t daysFromCivil(int year, int month, int day);
void civilFromDays(int64_t days, int& year, int& month, int& day);

// The serial date of a day and time of day.
double serialFromDay(int64_t day, int64_t timeUnits);
// The day and time of day of a serial date. The time is rounded to 1/10,000
// second (what the serial's double can hold) but never into the next day.
// Serials beyond ten billion days either way are held to that day (time 0).
SerialDay dayFromSerial(double serial);

// A serial date as calendar fields (fraction in 1/10,000 s), and back.
TimeStamp timeStampFromSerial(double serial);
double serialFromTimeStamp(const TimeStamp& t);

// The date as "dd.mm.yyyy" and the time of day as "hh:mm:ss" (no fraction).
std::string dayMonthYearText(const TimeStamp& t);
std::string clockText(const TimeStamp& t);

}  // namespace sqlc::common
