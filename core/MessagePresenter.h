// How the commands talk to the user: the message box for their own texts and
// the default error display for failures they do not handle themselves. The
// window shows message boxes, the command-line program prints, tests record.
#pragma once

#include <string>

namespace sqlc::core {

// What a box tells: the plain user message (a result, a cancel), a warning
// about the user's input, or a failure of the work. The window gives the
// last two their icons.
enum class MessageKind { plain, warning, failure };

class MessagePresenter {
  public:
    virtual ~MessagePresenter() = default;

    // The user message box.
    virtual void showMessage(const std::string& text) = 0;
    // The user message box with a further text the user may open (the
    // server's reason behind a fixed message). Front ends without such a
    // part show the message alone.
    virtual void showMessageWithDetails(const std::string& text, const std::string& /*details*/) {
        showMessage(text);
    }
    // A box of the given kind. Front ends without kinds show the plain box
    // (with the details when there are some).
    virtual void present(MessageKind /*kind*/, const std::string& text,
                         const std::string& details = {}) {
        if (details.empty())
            showMessage(text);
        else
            showMessageWithDetails(text, details);
    }
    void showWarning(const std::string& text) { present(MessageKind::warning, text); }
    void showFailure(const std::string& text, const std::string& details = {}) {
        present(MessageKind::failure, text, details);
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
