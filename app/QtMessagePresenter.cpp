// Message boxes of the window, centred on the screen. Their texts can be
// selected and copied.
#include "app/QtMessagePresenter.h"

#include <QMessageBox>

#include "app/QtText.h"
#include "core/Messages.h"

namespace sqlc::app {

namespace {
void showBox(QMessageBox::Icon icon, const std::string& text, const std::string& details = {}) {
    QMessageBox box(icon, fromCp1254(core::messages::applicationTitle()), fromCp1254(text),
                    QMessageBox::Ok);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (!details.empty()) box.setDetailedText(fromCp1254(details));
    box.exec();
}
}  // namespace

void QtMessagePresenter::showMessage(const std::string& text) {
    showBox(QMessageBox::NoIcon, text);
}

void QtMessagePresenter::showMessageWithDetails(const std::string& text,
                                                const std::string& details) {
    showBox(QMessageBox::NoIcon, text, details);
}

void QtMessagePresenter::displayError(const std::string& text) {
    showBox(QMessageBox::Critical, text);
}

}  // namespace sqlc::app
