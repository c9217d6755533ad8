// Message boxes of the window, centred on the screen.
#include "app/QtMessagePresenter.h"

#include <QMessageBox>

#include "app/QtText.h"
#include "core/Messages.h"

namespace sqlc::app {

namespace {
void showBox(QMessageBox::Icon icon, const std::string& text) {
    QMessageBox box(icon, fromCp1254(core::messages::applicationTitle()), fromCp1254(text),
                    QMessageBox::Ok);
    box.exec();
}
}  // namespace

void QtMessagePresenter::showMessage(const std::string& text) {
    showBox(QMessageBox::NoIcon, text);
}

void QtMessagePresenter::displayError(const std::string& text) {
    showBox(QMessageBox::Critical, text);
}

}  // namespace sqlc::app
