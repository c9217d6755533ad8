// Messages as modal message boxes with the application title: no icon and one
// OK button for the user message box, an error icon for the default error
// display. Details (the server's reason behind a failed connect) are the
// box's expandable part.
#pragma once

#include <QWidget>

#include "core/MessagePresenter.h"

namespace sqlc::app {

class QtMessagePresenter : public core::MessagePresenter {
  public:
    void showMessage(const std::string& text) override;
    void showMessageWithDetails(const std::string& text, const std::string& details) override;

  protected:
    void displayError(const std::string& text) override;
};

}  // namespace sqlc::app
