// The process-wide decimal separator of the export's number texts.
#include "export/ExportFormat.h"

namespace sqlc::exports {
namespace {
char& separatorSlot() {
    static char separator = '.';
    return separator;
}
}  // namespace

void setExportDecimalSeparator(char separator) { separatorSlot() = separator; }
char exportDecimalSeparator() { return separatorSlot(); }

}  // namespace sqlc::exports
