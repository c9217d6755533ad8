// What the program does once at start-up before the window opens: build the
// export environment from the system colours, the locale's decimal separator
// and the screen's pixels per inch, with the writers registered; load the
// toolkit's own translations for the system locale.
#pragma once

#include "export/ExportEnvironment.h"

class QCoreApplication;

namespace sqlc::app {

// Loads the toolkit's translations (standard dialogs and buttons) for the
// system's language from the toolkit's translation folder. Returns whether
// one was found; English needs none.
bool installToolkitTranslations(QCoreApplication& application);

// Needs a QApplication.
exports::ExportEnvironment exportEnvironment();

}  // namespace sqlc::app
