// The window's side of what is remembered between runs (core/WorkMemory.h):
// at start the databases go into the path field's list, the window takes
// its last place and size, the editors their text and zoom; the end of the
// run keeps them again. A database is remembered as soon as a command has
// connected to it.
#pragma once

#include <QString>
#include <string>

#include "core/WorkMemory.h"

class QWidget;

namespace sqlc::app {

class CodeEditor;
class FileNameEdit;

class WindowMemory {
  public:
    // The file; by default the one in the user's configuration folder.
    explicit WindowMemory(std::string path = core::WorkMemory::defaultPath());

    // Puts what was remembered into the widgets. A damaged or unreadable
    // file leaves them as they are (its reason goes to standard error).
    void restore(QWidget& window, FileNameEdit& databases, CodeEditor& sql, CodeEditor& script);
    // A command has connected to the database: it goes to the top of the list.
    void databaseUsed(const QString& path, FileNameEdit& databases);
    // Keeps the window's place and size and the editors' text and zoom.
    void keep(const QWidget& window, const CodeEditor& sql, const CodeEditor& script);

    const std::string& path() const { return path_; }

  private:
    void save();

    std::string path_;
    core::RememberedWork work_;
};

}  // namespace sqlc::app
