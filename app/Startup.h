// What the program does once at start-up before the window opens: hand the
// system colours, the locale's decimal separator and the screen's pixels per
// inch to the export, and register the writers; load the toolkit's own
// translations for the system locale.
#pragma once

class QCoreApplication;

namespace sqlc::app {

// Loads the toolkit's translations (standard dialogs and buttons) for the
// system's language from the toolkit's translation folder. Returns whether
// one was found; English needs none.
bool installToolkitTranslations(QCoreApplication& application);

// Needs a QApplication. Safe to call more than once.
void initialiseExport();

}  // namespace sqlc::app
