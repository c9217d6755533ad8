// Start-up: the export environment from the standard light colours, the
// platform's locale and screen; the toolkit's translations.
#include "app/Startup.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

#include "app/GridViewAdapter.h"
#include "app/QtText.h"
#include "export/writers/StandardProviders.h"

namespace sqlc::app {

// Prepares what the window needs before it opens: Qt's own translations, the environment for
// exports and the choices on the command line. The functions share no state, but the first two
// read the system locale, and the export environment also reads the primary screen, so the
// application object must exist by then. Parsing only records what was asked; acting on help,
// version or an error is left to the caller.
bool installToolkitTranslations(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale::system(), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Its parent would otherwise keep the unused translator until the application ends.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

exports::ExportEnvironment exportEnvironment() {
    // The standard light colours, not the desktop's palette: a file exported
    // from a dark desktop must be readable elsewhere and on paper.
    const exports::SystemColors colors;
    const std::string decimal = toUtf8(QLocale::system().decimalPoint());
    const QScreen* screen = QApplication::primaryScreen();
    // The scale is relative to 96 dots per inch: 144 gives 1.5. Without a screen it is 1.
    return writers::standardExportEnvironment(colors, decimal.empty() ? '.' : decimal[0],
                                              screen ? screen->logicalDotsPerInchY() / 96.0 : 1.0);
}

// Expects the arguments without the program's name, since the first operand is taken as the
// database. A lone "-" and everything after "--" count as operands.
WindowCommandLine parseWindowCommandLine(const QStringList& args) {
    WindowCommandLine line;
    bool optionsEnded = false;
    QStringList operands;
    for (const QString& arg : args) {
        if (optionsEnded || arg == "-" || !arg.startsWith('-')) {
            operands << arg;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--version") {
            line.version = true;
        } else if (line.error.isEmpty()) {
            // Only the first error is kept. The value is cut off, so "--foo=bar" is reported as
            // "--foo".
            line.error = QString::fromUtf8("Bilinmeyen seçenek: \"%1\".").arg(arg.section('=', 0, 0));
        }
    }
    if (operands.size() > 1 && line.error.isEmpty())
        line.error = QString::fromUtf8("Fazla argüman: yalnızca bir veritabanı dosyası verilebilir.");
    if (!operands.isEmpty()) {
        const QFileInfo file(operands.first());
        // An existing file gets its full path; anything else stays as typed.
        line.database = file.isFile() ? file.absoluteFilePath() : operands.first();
    }
    return line;
}

QString windowHelpText() {
    return QString::fromUtf8(
        "Kullanım: sqlcalistir [VERITABANI]\n"
        "\n"
        "SQL Çalıştır penceresini açar. VERITABANI verilirse \"Data Dosyasını Seçiniz\"\n"
        "alanına yazılır; bağlantı ilk komutla kurulur.\n"
        "\n"
        "  --help      bu yardımı gösterir\n"
        "  --version   sürümü gösterir\n"
        "\n"
        "Komut satırından çalışmak için: sqlcalistir-cli --help\n");
}

}  // namespace sqlc::app
