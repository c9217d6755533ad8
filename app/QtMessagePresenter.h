// Messages as modal message boxes with the application title: no icon and one
// OK button for the user message box, an error icon for the default error
// display.
#pragma once

#include <QWidget>

#include "core/MessagePresenter.h"

namespace sqlc::app {

class QtMessagePresenter : public core::MessagePresenter {
  public:
    void showMessage(const std::string& text) override;

  protected:
    void displayError(const std::string& text) override;
};

}  // namespace sqlc::app
