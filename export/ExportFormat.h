// Number text settings of the export: the decimal separator the front end
// reads from the system locale at start-up.
#pragma once

namespace sqlc::exports {

// Default '.' until the front end sets the locale's separator.
void setExportDecimalSeparator(char separator);
char exportDecimalSeparator();

}  // namespace sqlc::exports
