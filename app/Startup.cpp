// Start-up of the export subsystem from the platform's palette, locale and screen.
#include "app/Startup.h"

#include <QApplication>
#include <QLocale>
#include <QPalette>
#include <QScreen>

#include "app/GridViewAdapter.h"
#include "app/QtText.h"
#include "export/ExportCellStyle.h"
#include "export/ExportFormat.h"
#include "export/writers/StandardProviders.h"
#include "export/writers/XlsExportProvider.h"

namespace sqlc::app {

void initialiseExport() {
    static bool done = false;
    if (done) return;
    done = true;
    writers::registerStandardProviders();
    const QPalette palette = QApplication::palette();
    exports::initDefaultCellStyle(exportColor(palette.color(QPalette::Base)),
                                  exportColor(palette.color(QPalette::ButtonText)),
                                  exportColor(palette.color(QPalette::Dark)));
    const std::string decimal = toCp1254(QLocale::system().decimalPoint());
    if (!decimal.empty()) exports::setExportDecimalSeparator(decimal[0]);
    if (const QScreen* screen = QApplication::primaryScreen())
        writers::XlsExportProvider::setScreenFactor(screen->logicalDotsPerInchY() / 96.0);
}

}  // namespace sqlc::app
