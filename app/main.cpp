// Program start: the application, its title and translations, the window on
// the "SQL" page; a termination signal closes it in order.
#include <QApplication>

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "app/TerminationSignals.h"
#include "db/ClientLocale.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // QApplication took the whole locale from the environment; the client
    // library needs plain character types and numbers (the window's own
    // formats come from QLocale).
    sqlc::db::useClientLocale();
    QApplication::setApplicationName(QString::fromUtf8("SQL Çalıştır"));
    sqlc::app::installToolkitTranslations(application);
    sqlc::app::MainWindow window(sqlc::app::exportEnvironment());
    sqlc::app::TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &sqlc::app::TerminationSignals::received, &window,
                     &sqlc::app::MainWindow::terminate);
    window.show();
    const int status = application.exec();
    return window.exitStatus() != 0 ? window.exitStatus() : status;
}
