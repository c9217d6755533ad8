// The display texts of the grid's cells: dates "dd.mm.yyyy", times in the
// 24-hour form with seconds "hh:mm:ss", and the fraction of a second in
// 1/10,000 s after the decimal separator when it is not zero
// ("23:59:59,1234"), date-times "dd.mm.yyyy hh:mm:ss", fixed-point numbers
// "#,##0." with one "0" per decimal, integers plain, floats in a general
// format. The separators are handed in by the front end (from the system
// locale); all texts are UTF-8.
#pragma once

#include <string>

#include "common/Value.h"
#include "core/GridColumn.h"

namespace sqlc::core {

struct LocaleTexts {
    std::string decimalSeparator = ".";
    std::string thousandsSeparator = ",";
};

class DisplayFormat {
  public:
    explicit DisplayFormat(LocaleTexts texts = {}) : texts_(std::move(texts)) {}
    const LocaleTexts& texts() const { return texts_; }

    // The text a cell of this column shows for the value; empty for null.
    std::string text(const GridColumn& column, const common::Value& value) const;

    std::string date(double days) const;      // dd.mm.yyyy
    std::string time(double days) const;      // hh:mm:ss, ",ffff" when not zero
    std::string dateTime(double days) const;  // dd.mm.yyyy hh:mm:ss, ",ffff" when not zero
    // #,##0.00… with `decimals` zeros, rounded half away from zero.
    std::string fixed(int64_t unscaled, int scale, int decimals) const;
    std::string fixed(double value, int decimals) const;
    // Shortest form with up to `precision` significant digits; exponent form
    // (1E20, 1,5E-6) for very large or very small magnitudes.
    std::string general(double value, int precision) const;

  private:
    LocaleTexts texts_;
};

}  // namespace sqlc::core
