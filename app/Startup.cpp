// Start-up of the export subsystem from the platform's palette, locale and screen.
#include "app/Startup.h"

#include <QApplication>
#include <QLocale>
#include <QPalette>
#include <QScreen>

#include "app/GridViewAdapter.h"
#include "app/QtText.h"
#include "core/SystemColors.h"

namespace sqlc::app {

void initialiseExport() {
    const QPalette palette = QApplication::palette();
    core::SystemColors colors;
    colors.window = exportColor(palette.color(QPalette::Base));
    colors.buttonText = exportColor(palette.color(QPalette::ButtonText));
    colors.buttonShadow = exportColor(palette.color(QPalette::Dark));
    const std::string decimal = toCp1254(QLocale::system().decimalPoint());
    const QScreen* screen = QApplication::primaryScreen();
    core::initialiseExport(colors, decimal.empty() ? '.' : decimal[0],
                           screen ? screen->logicalDotsPerInchY() / 96.0 : 1.0);
}

}  // namespace sqlc::app
