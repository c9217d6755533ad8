// Messages as modal message boxes with the application title and one OK
// button: no icon for the plain user message box, a warning icon for a
// warning about the input, an error icon for a failure and for the default
// error display. Details (the server's reason behind a failed connect) are the
// box's expandable part.
#pragma once

#include <QWidget>

#include "core/MessagePresenter.h"

namespace sqlc::app {

class QtMessagePresenter : public core::MessagePresenter {
  public:
    void showMessage(const std::string& text) override;
    void showMessageWithDetails(const std::string& text, const std::string& details) override;
    void present(core::MessageKind kind, const std::string& text,
                 const std::string& details) override;

  protected:
    void displayError(const std::string& text) override;
};

}  // namespace sqlc::app
