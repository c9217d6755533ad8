// The presenter the commands on the worker thread talk to: every box is shown
// by the window's presenter on the window's thread, and the worker waits
// until the user has closed it, so that the boxes keep their order.
#pragma once

#include "app/GuiThread.h"
#include "app/WorkClock.h"
#include "core/MessagePresenter.h"

namespace sqlc::app {

class GuiThreadPresenter : public core::MessagePresenter {
  public:
    // The job's clock stops while a box waits for the user.
    GuiThreadPresenter(core::MessagePresenter& presenter, const GuiThread& gui, WorkClock& clock)
        : presenter_(presenter), gui_(gui), clock_(clock) {}

    void showMessage(const std::string& text) override;
    void showMessageWithDetails(const std::string& text, const std::string& details) override;
    void present(core::MessageKind kind, const std::string& text,
                 const std::string& details) override;

  protected:
    void displayError(const std::string& text) override;

  private:
    core::MessagePresenter& presenter_;
    const GuiThread& gui_;
    WorkClock& clock_;
};

}  // namespace sqlc::app
