// Hands each box to the window's thread.
#include "app/GuiThreadPresenter.h"

namespace sqlc::app {

void GuiThreadPresenter::showMessage(const std::string& text) {
    gui_.run([&] {
        const WorkClock::Pause pause(clock_);
        presenter_.showMessage(text);
    });
}

void GuiThreadPresenter::showMessageWithDetails(const std::string& text,
                                                const std::string& details) {
    gui_.run([&] {
        const WorkClock::Pause pause(clock_);
        presenter_.showMessageWithDetails(text, details);
    });
}

void GuiThreadPresenter::present(core::MessageKind kind, const std::string& text,
                                 const std::string& details) {
    gui_.run([&] {
        const WorkClock::Pause pause(clock_);
        presenter_.present(kind, text, details);
    });
}

void GuiThreadPresenter::displayError(const std::string& text) {
    // The text is complete already; the rule of the error display adds
    // nothing to a text that went through it.
    gui_.run([&] {
        const WorkClock::Pause pause(clock_);
        presenter_.showError(text);
    });
}

}  // namespace sqlc::app
