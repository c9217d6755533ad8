// The status line's texts: numbers grouped by the locale's separators and
// times cut to tenths (never rounded up into the next tenth or second).
#include <gtest/gtest.h>

#include "common/CodePage.h"
#include "core/StatusText.h"

using namespace sqlc;

namespace {

// One entry is run against two StatusText objects: the wording is the same in both, only the
// separators differ.
struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; the object under
    // test comes in as the argument.
    std::string (*make)(const core::StatusText&);
    const char* turkish;  // UTF-8
    const char* c;        // UTF-8, C locale separators
};

// Times are cut: 1.69 gives 1,6 and 59.99 gives 59,9, where rounding would show 1,7 and 60,0. The
// double nearest to 2.3 lies slightly below it, yet must not drop to 2,2. From a minute on the
// tenths go: 125.9 is 2 minutes and 5 whole seconds, padded to 05.
const Case kCases[] = {
    {"count", [](const core::StatusText& t) { return t.count(1234567); }, "1.234.567", "1,234,567"},
    {"negative", [](const core::StatusText& t) { return t.count(-1000); }, "-1.000", "-1,000"},
    {"cutTenths", [](const core::StatusText& t) { return t.seconds(1.69); }, "1,6 sn", "1.6 sn"},
    {"exactTenths", [](const core::StatusText& t) { return t.seconds(2.3); }, "2,3 sn", "2.3 sn"},
    {"underAMinute", [](const core::StatusText& t) { return t.seconds(59.99); }, "59,9 sn",
     "59.9 sn"},
    {"minutes", [](const core::StatusText& t) { return t.seconds(125.9); }, "2 dk 05 sn",
     "2 dk 05 sn"},
    {"rowsAll", [](const core::StatusText& t) { return t.withTime(t.rows(1000000, true), 1.6); },
     "1.000.000 satır · 1,6 sn", "1,000,000 satır · 1.6 sn"},
    {"rowsPartial", [](const core::StatusText& t) { return t.rows(256, false); },
     "256 satır getirildi, devamı var", "256 satır getirildi, devamı var"},
    {"script", [](const core::StatusText& t) { return t.scriptRunning(1234, 20000); },
     "Script: 1.234 / 20.000 ifade", "Script: 1,234 / 20,000 ifade"},
    {"exporting", [](const core::StatusText& t) { return t.exporting(45000, 100000); },
     "Dışa aktarılıyor: 45.000 / 100.000 satır", "Dışa aktarılıyor: 45,000 / 100,000 satır"},
    {"exported", [](const core::StatusText& t) { return t.exported(1000); },
     "1.000 satır dışa aktarıldı", "1,000 satır dışa aktarıldı"},
    {"affected", [](const core::StatusText& t) { return t.rowsAffected(3); }, "3 satır etkilendi",
     "3 satır etkilendi"},
};

TEST(StatusTextTest, TextsInTurkishAndCSeparators) {
    // Only the two separators are set; the other members keep their defaults.
    core::LocaleTexts turkishTexts;
    turkishTexts.decimalSeparator = ",";
    turkishTexts.thousandsSeparator = ".";
    const core::StatusText turkish(turkishTexts);
    // Built without locale texts, it has to use the comma for thousands and the point for
    // decimals.
    const core::StatusText c;
    for (const Case& k : kCases) {
        // The case name is printed on a failure, since the line number is the same for the whole
        // table.
        EXPECT_EQ(std::string(k.make(turkish)), k.turkish) << k.name;
        EXPECT_EQ(std::string(k.make(c)), k.c) << k.name;
    }
}

}  // namespace
