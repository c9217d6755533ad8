// Start-up of the export subsystem from the platform's palette, locale and screen.
#include "app/Startup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QScreen>
#include <QTranslator>

#include "app/GridViewAdapter.h"
#include "app/QtText.h"
#include "core/SystemColors.h"
#include "export/writers/StandardProviders.h"
#include "export/writers/XlsExportProvider.h"

namespace sqlc::app {

bool installToolkitTranslations(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale::system(), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

void initialiseExport() {
    const QPalette palette = QApplication::palette();
    core::SystemColors colors;
    colors.window = exportColor(palette.color(QPalette::Base));
    colors.buttonText = exportColor(palette.color(QPalette::ButtonText));
    colors.buttonShadow = exportColor(palette.color(QPalette::Dark));
    const std::string decimal = toCp1254(QLocale::system().decimalPoint());
    const QScreen* screen = QApplication::primaryScreen();
    writers::registerStandardProviders();
    writers::XlsExportProvider::setScreenFactor(screen ? screen->logicalDotsPerInchY() / 96.0
                                                       : 1.0);
    core::initialiseExport(colors, decimal.empty() ? '.' : decimal[0]);
}

}  // namespace sqlc::app
