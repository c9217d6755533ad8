// Start-up: the export environment from the platform's palette, locale and
// screen; the toolkit's translations.
#include "app/Startup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QScreen>
#include <QTranslator>

#include "app/GridViewAdapter.h"
#include "app/QtText.h"
#include "export/writers/StandardProviders.h"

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

exports::ExportEnvironment exportEnvironment() {
    const QPalette palette = QApplication::palette();
    exports::SystemColors colors;
    colors.window = exportColor(palette.color(QPalette::Base));
    colors.buttonText = exportColor(palette.color(QPalette::ButtonText));
    colors.buttonShadow = exportColor(palette.color(QPalette::Dark));
    const std::string decimal = toCp1254(QLocale::system().decimalPoint());
    const QScreen* screen = QApplication::primaryScreen();
    return writers::standardExportEnvironment(colors, decimal.empty() ? '.' : decimal[0],
                                              screen ? screen->logicalDotsPerInchY() / 96.0 : 1.0);
}

}  // namespace sqlc::app
