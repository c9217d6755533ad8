// Start-up of the export from the system colours, locale and screen.
#include "core/SystemColors.h"

#include "export/ExportFormat.h"
#include "export/writers/StandardProviders.h"
#include "export/writers/XlsExportProvider.h"

namespace sqlc::core {

void initialiseExport(const SystemColors& colors, char decimalSeparator, double screenFactor) {
    static bool done = false;
    if (done) return;
    done = true;
    writers::registerStandardProviders();
    exports::initDefaultCellStyle(colors.window, colors.buttonText, colors.buttonShadow);
    exports::setExportDecimalSeparator(decimalSeparator);
    writers::XlsExportProvider::setScreenFactor(screenFactor);
}

}  // namespace sqlc::core
