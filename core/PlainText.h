// Values as plain data texts for files that other programs read (CSV, TSV):
// numbers in the C locale's form (a dot, no grouping; floats in their
// shortest exact form), dates and times in ISO 8601 ("2024-12-31",
// "23:59:59.5000", "2024-12-31 23:59:59.5000"), Booleans "true"/"false",
// texts in full, bytes in hexadecimal. Nothing depends on the process's
// locale. Texts stay UTF-8.
#pragma once

#include <string>

#include "common/Value.h"
#include "db/FieldInfo.h"

namespace sqlc::core {

// Appends the value's text; a null value appends nothing.
void appendPlainText(std::string& out, const db::FieldInfo& field, const common::Value& value);

// The ISO 8601 forms of a moment given as days since 1899-12-30: the date,
// the time of day with four decimals of the second, both with a space
// between. Fractions are cut, never rounded into the next second or day.
void appendIsoDate(std::string& out, double days);
void appendIsoTime(std::string& out, double days);

}  // namespace sqlc::core
