// Start-up of the export from the system colours and the locale.
#include "core/SystemColors.h"

#include "export/ExportFormat.h"

namespace sqlc::core {

void initialiseExport(const SystemColors& colors, char decimalSeparator) {
    static bool done = false;
    if (done) return;
    done = true;
    exports::initDefaultCellStyle(colors.window, colors.buttonText, colors.buttonShadow);
    exports::setExportDecimalSeparator(decimalSeparator);
}

}  // namespace sqlc::core
