// How the commands talk to the user: the message box for their own texts and
// the default error display for failures they do not handle themselves. The
// window shows message boxes, the command-line program prints, tests record.
#pragma once

#include <string>

namespace sqlc::core {

class MessagePresenter {
  public:
    virtual ~MessagePresenter() = default;

    // The user message box.
    virtual void showMessage(const std::string& text) = 0;
    // The user message box with a further text the user may open (the
    // server's reason behind a fixed message). Front ends without such a
    // part show the message alone.
    virtual void showMessageWithDetails(const std::string& text, const std::string& details) {
        showMessage(text);
    }

    // The default error display: the text with "." appended when its last
    // character sorts after "." by character code.
    void showError(const std::string& text) { displayError(errorDisplayText(text)); }

    static std::string errorDisplayText(const std::string& text);

  protected:
    // Shows the already completed text of the default error display.
    virtual void displayError(const std::string& text) = 0;
};

}  // namespace sqlc::core
