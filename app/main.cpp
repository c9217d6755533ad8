// Program start: the application, its title, the window on the "SQL" page.
#include <QApplication>

#include "app/MainWindow.h"
#include "app/Startup.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8("SQL Çalıştır"));
    sqlc::app::initialiseExport();
    sqlc::app::MainWindow window;
    window.show();
    return application.exec();
}
