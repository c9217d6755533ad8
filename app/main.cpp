// Program start: the application, its title, the window on the "SQL" page.
#include <QApplication>

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "db/ClientLocale.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // QApplication took the whole locale from the environment; the client
    // library needs plain character types and numbers (the window's own
    // formats come from QLocale).
    sqlc::db::useClientLocale();
    QApplication::setApplicationName(QString::fromUtf8("SQL Çalıştır"));
    sqlc::app::initialiseExport();
    sqlc::app::MainWindow window;
    window.show();
    return application.exec();
}
