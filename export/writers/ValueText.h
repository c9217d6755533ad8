// Text forms of numbers and values for the text-based writers.
#pragma once

#include <optional>
#include <string>

#include "common/Value.h"

namespace sqlc::writers {

// General number format: at most 15 significant digits; fixed notation when
// the value has at most 15 digits before the decimal point and its magnitude is
// at least 0.00001 (or it is zero), scientific ("1.5E-7", "1E20") otherwise;
// trailing zeros and a trailing separator dropped; the given decimal
// separator; no thousands separators.
std::string formatGeneral(double value, char decimalSeparator);

// The 8-bit display text of a value: null and empty give "", numbers their
// decimal or general form, currency and decimals exactly, dates and time stamps
// as dd.mm.yyyy with hh:mm:ss when the time is not midnight, Booleans
// "True"/"False", UTF-16 text as UTF-8, bytes as they are.
// Numbers take the given decimal separator.
std::string valueToText(const common::Value& value, char decimalSeparator);

// The exact text of a number that a double cannot hold exactly: an integer
// beyond +-2^53, or a currency or decimal value of more than 15 significant
// digits; none for every other value (numbers a workbook keeps as numbers).
// The given decimal separator, no thousands separators.
std::optional<std::string> exactTextOfInexactNumber(const common::Value& value,
                                                    char decimalSeparator);

}  // namespace sqlc::writers
