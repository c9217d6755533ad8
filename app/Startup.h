// What the program does once at start-up before the window opens: hand the
// system colours, the locale's decimal separator and the screen's pixels per
// inch to the export, and register the writers.
#pragma once

namespace sqlc::app {

// Needs a QApplication. Safe to call more than once.
void initialiseExport();

}  // namespace sqlc::app
