// Program start: --help and --version, the application, its title, icon and
// translations, the window on the "SQL" page with the database file given on
// the command line; a termination signal closes it in order.
#include <QApplication>
#include <QIcon>
#include <cstdio>

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "app/TerminationSignals.h"
#include "common/Version.h"
#include "db/ClientLocale.h"

namespace {

constexpr int kExitUsage = 2;

void print(std::FILE* stream, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stream);
}

// The icon rendered from the program's SVG into the executable's resources.
QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QString(":/icons/sqlcalistir-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace

int main(int argc, char* argv[]) {
    // --help and --version answer before the application starts, so that
    // they work without a display.
    QStringList rawArgs;
    for (int i = 1; i < argc; ++i) rawArgs << QString::fromLocal8Bit(argv[i]);
    const sqlc::app::WindowCommandLine early = sqlc::app::parseWindowCommandLine(rawArgs);
    if (early.help) {
        print(stdout, sqlc::app::windowHelpText());
        return 0;
    }
    if (early.version) {
        print(stdout, QString("sqlcalistir %1\n").arg(sqlc::common::kVersion));
        return 0;
    }

    QApplication application(argc, argv);
    // QApplication took the whole locale from the environment; the client
    // library needs plain character types and numbers (the window's own
    // formats come from QLocale).
    sqlc::db::useClientLocale();
    QApplication::setApplicationName(QString::fromUtf8("SQL Çalıştır"));
    QApplication::setApplicationVersion(sqlc::common::kVersion);
    // Lets the desktop match the window with the menu entry and its icon.
    QGuiApplication::setDesktopFileName("sqlcalistir");
    QApplication::setWindowIcon(programIcon());
    // The toolkit's own options (-platform, -style ...) are gone from arguments().
    const sqlc::app::WindowCommandLine line =
        sqlc::app::parseWindowCommandLine(QCoreApplication::arguments().mid(1));
    if (!line.error.isEmpty()) {
        print(stderr, "sqlcalistir: " + line.error + "\n" +
                          QString::fromUtf8("Yardım için: sqlcalistir --help\n"));
        return kExitUsage;
    }
    sqlc::app::installToolkitTranslations(application);
    sqlc::app::MainWindow window(sqlc::app::exportEnvironment());
    if (!line.database.isEmpty()) window.selectDatabase(line.database);
    sqlc::app::TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &sqlc::app::TerminationSignals::received, &window,
                     &sqlc::app::MainWindow::terminate);
    window.show();
    const int status = application.exec();
    return window.exitStatus() != 0 ? window.exitStatus() : status;
}
