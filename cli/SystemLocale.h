// The number and time texts of the user's locale (LC_ALL, LC_NUMERIC,
// LC_TIME, LANG), read without changing the process's own C locale, so that
// the grid's texts follow the locale as in the window.
#pragma once

#include "core/DisplayFormat.h"

namespace sqlc::cli {

// Decimal and thousands separators and the day-time markers in code page
// 1254; a text the locale leaves empty keeps the default of LocaleTexts.
core::LocaleTexts systemLocaleTexts();

}  // namespace sqlc::cli
