// Serial dates and calendar fields: the one conversion every part shares.
#include <gtest/gtest.h>

#include <limits>

#include "common/SerialDate.h"

using namespace sqlc::common;

namespace {

struct Row {
    const char* label;
    double serial;
    TimeStamp calendar;
};

// Worked out by hand: 1899-12-30 is day 0; 45000 is 2023-03-15; before day 0
// the fraction still counts the time forward (-1.25 is 1899-12-29 06:00).
const Row kRows[] = {
    {"epoch", 0.0, {1899, 12, 30, 0, 0, 0, 0}},
    {"firstDayOf1900", 2.0, {1900, 1, 1, 0, 0, 0, 0}},
    {"noon", 45000.5, {2023, 3, 15, 12, 0, 0, 0}},
    {"dayBeforeEpochMorning", -1.25, {1899, 12, 29, 6, 0, 0, 0}},
    {"firstDayOfTheEra", -693593.0, {1, 1, 1, 0, 0, 0, 0}},
    {"lastDay", 2958465.0, {9999, 12, 31, 0, 0, 0, 0}},
    {"leapDay2024", 45351.0, {2024, 2, 29, 0, 0, 0, 0}},
};

TEST(SerialDate, CalendarFieldsBothWays) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.label);
        EXPECT_EQ(timeStampFromSerial(r.serial), r.calendar);
        EXPECT_EQ(serialFromTimeStamp(r.calendar), r.serial);
    }
}

TEST(SerialDate, EveryTenThousandthOfASecondSurvivesTheDouble) {
    // The last unit of a day, at both ends of the calendar and before day 0.
    for (TimeStamp t :
         {TimeStamp{2024, 12, 31, 23, 59, 59, 9999}, TimeStamp{9999, 12, 31, 23, 59, 59, 9999},
          TimeStamp{1, 1, 1, 23, 59, 59, 9999}, TimeStamp{1899, 12, 29, 0, 0, 0, 1},
          TimeStamp{2024, 12, 31, 23, 59, 59, 5000}}) {
        SCOPED_TRACE(t.year);
        EXPECT_EQ(timeStampFromSerial(serialFromTimeStamp(t)), t);
    }
}

TEST(SerialDate, TheLastMomentOfADayNeverBecomesTheNextDay) {
    // Closer to midnight than a ten-thousandth of a second: still the same day.
    const SerialDay d = dayFromSerial(45657.0 + (86400.0 - 0.00002) / 86400.0);
    EXPECT_EQ(d.day, 45657);
    EXPECT_EQ(d.timeUnits, kTimeUnitsPerDay - 1);
    const SerialDay before = dayFromSerial(-(2.0 + (86400.0 - 0.00002) / 86400.0));
    EXPECT_EQ(before.day, -2);
    EXPECT_EQ(before.timeUnits, kTimeUnitsPerDay - 1);
}

TEST(SerialDate, SerialsBeyondAnyCalendarAreHeldToItsFarthestDay) {
    // Grids and files can hold any double as a date; past the range of a
    // 64-bit day (and far before it) every such serial gives one far day.
    const double huge = std::numeric_limits<double>::max();
    const TimeStamp farFuture = timeStampFromSerial(1e10);
    const TimeStamp farPast = timeStampFromSerial(-1e10);
    EXPECT_GT(farFuture.year, 27'000'000);
    EXPECT_LT(farPast.year, -27'000'000);
    for (double serial : {1e10 + 0.75, 9.3e18, 1e300, huge}) {
        SCOPED_TRACE(serial);
        EXPECT_EQ(timeStampFromSerial(serial), farFuture);
        EXPECT_EQ(timeStampFromSerial(-serial), farPast);
    }
}

}  // namespace
