// Message boxes of the window, centred on the screen. Their texts can be
// selected and copied.
#include "app/QtMessagePresenter.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "app/QtText.h"
#include "core/Messages.h"

namespace sqlc::app {

namespace {
// Wide enough for the title "SQL Çalıştır" beside a window manager's buttons:
// a box with a short text ("İşlem iptal edildi.") is narrower than its title.
constexpr int kMinimumBoxWidth = 300;

void showBox(QMessageBox::Icon icon, const std::string& text, const std::string& details = {}) {
    QMessageBox box(icon, fromUtf8(core::messages::applicationTitle()), fromUtf8(text),
                    QMessageBox::Ok);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (!details.empty()) box.setDetailedText(fromUtf8(details));
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(
            new QSpacerItem(kMinimumBoxWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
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

void QtMessagePresenter::present(core::MessageKind kind, const std::string& text,
                                 const std::string& details) {
    switch (kind) {
        case core::MessageKind::plain:
            showBox(QMessageBox::NoIcon, text, details);
            return;
        case core::MessageKind::warning:
            showBox(QMessageBox::Warning, text, details);
            return;
        case core::MessageKind::failure:
            showBox(QMessageBox::Critical, text, details);
            return;
    }
}

void QtMessagePresenter::displayError(const std::string& text) {
    showBox(QMessageBox::Critical, text);
}

}  // namespace sqlc::app
