// The save-file dialog the export command asks for a file name. The window
// shows a real dialog; tests answer it themselves.
#pragma once

#include <string>

namespace sqlc::core {

class SaveFileDialog {
  public:
    virtual ~SaveFileDialog() = default;

    // Set anew before every use. The extension without its dot ("html"); the
    // filter's description in code page 1254 and its pattern ("*.html").
    virtual void setDefaultExtension(const std::string& extension) = 0;
    virtual void setFilter(const std::string& description, const std::string& pattern) = 0;

    // Shows the dialog, proposing the file name chosen last. False when the
    // user cancels.
    virtual bool execute() = 0;
    // The chosen full path in UTF-8, with the default extension added when the
    // typed name has none.
    virtual std::string fileName() const = 0;
};

}  // namespace sqlc::core
