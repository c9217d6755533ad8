// What the program does once at start-up before the window opens: build the
// export environment from the standard light colours, the locale's decimal separator
// and the screen's pixels per inch, with the writers registered; load the
// toolkit's own translations for the system locale.
#pragma once

#include <QString>
#include <QStringList>

#include "export/ExportEnvironment.h"

class QCoreApplication;

namespace sqlc::app {

// Loads the toolkit's translations (standard dialogs and buttons) for the
// system's language from the toolkit's translation folder. Returns whether
// one was found; English needs none.
bool installToolkitTranslations(QCoreApplication& application);

// Needs a QApplication.
exports::ExportEnvironment exportEnvironment();

// The window program's command line: [--help | --version] [DATABASE]; "--"
// ends the options. DATABASE is made absolute when it names a local file, so
// that the path in the edit does not depend on the folder the program was
// started in; anything else (a server path "host:/data/x.fdb") stays as given.
struct WindowCommandLine {
    bool help = false;
    bool version = false;
    QString database;
    QString error;  // a usage error, empty when there is none
};

// args without the program name and without the toolkit's own options.
WindowCommandLine parseWindowCommandLine(const QStringList& args);

// What --help prints.
QString windowHelpText();

}  // namespace sqlc::app
