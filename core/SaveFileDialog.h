// The save-file dialog the export command asks for a file name. The window
// shows a real dialog; tests answer it themselves.
#pragma once

#include <string>
#include <vector>

namespace sqlc::core {

// One entry of the dialog's file type list: its description in code page
// 1254 and its pattern ("*.html").
struct FileFilter {
    std::string description;
    std::string pattern;
};

class SaveFileDialog {
  public:
    virtual ~SaveFileDialog() = default;

    // Set anew before every use. The extension without its dot ("html"),
    // added to a typed name without one; the file types, the first chosen
    // when the dialog opens. Choosing another type makes its extension the
    // one added.
    virtual void setDefaultExtension(const std::string& extension) = 0;
    virtual void setFilters(const std::vector<FileFilter>& filters) = 0;

    // Shows the dialog, proposing the file name chosen last. False when the
    // user cancels.
    virtual bool execute() = 0;
    // The chosen full path in UTF-8, with the default extension added when the
    // typed name has none.
    virtual std::string fileName() const = 0;
    // The position of the file type chosen when the dialog closed.
    virtual int selectedFilter() const = 0;
    // Asks whether the existing file (full path, UTF-8) may be replaced;
    // false keeps it.
    virtual bool confirmReplace(const std::string& fileName) = 0;
};

}  // namespace sqlc::core
