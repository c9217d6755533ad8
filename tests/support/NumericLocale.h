// Sets LC_NUMERIC to Turkish (decimal comma) for a test, as a Turkish desktop
// session does, and restores the previous setting afterwards. A missing
// tr_TR.UTF-8 locale fails the test: scripts/setup.sh generates it.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace sqlc::testsupport {

class TurkishNumericLocale {
  public:
    TurkishNumericLocale() : previous_(std::setlocale(LC_NUMERIC, nullptr)) {
        active_ = std::setlocale(LC_NUMERIC, "tr_TR.UTF-8") != nullptr;
        EXPECT_TRUE(active_) << "the tr_TR.UTF-8 locale is not installed";
    }
    ~TurkishNumericLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
    TurkishNumericLocale(const TurkishNumericLocale&) = delete;
    TurkishNumericLocale& operator=(const TurkishNumericLocale&) = delete;

  private:
    std::string previous_;
    bool active_ = false;
};

}  // namespace sqlc::testsupport
