// A read-only text with copy and close buttons.
#include "app/TextDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sqlc::app {

// Builds a box that can be filled again and again: the constructor lays out the widgets once, and
// present() swaps title and text. Copying and text() both read the edit itself, so no second copy
// can differ from what is shown. The name prefixes the children's object names: "plan" gives
// "planText", "planCopy" and "planClose".
TextDialog::TextDialog(const char* name, QWidget* parent) : QDialog(parent) {
    setObjectName(name);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    text_ = new QPlainTextEdit;
    text_->setObjectName(QString(name) + "Text");
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(text_, 1);
    auto* buttons = new QDialogButtonBox;
    QPushButton* copy = buttons->addButton(QString::fromUtf8("Kopyala"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QString(name) + "Copy");
    QPushButton* close = buttons->addButton(QString::fromUtf8("Kapat"), QDialogButtonBox::RejectRole);
    close->setObjectName(QString(name) + "Close");
    connect(copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(text_->toPlainText()); });
    // The close button has RejectRole, so its click arrives here as rejected().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 360);
}

void TextDialog::present(const QString& title, const QString& text) {
    setWindowTitle(title);
    text_->setPlainText(text);
    show();
    // For a box already open, show() changes nothing; these calls bring it forward.
    raise();
    activateWindow();
    text_->setFocus();
}

QString TextDialog::text() const { return text_->toPlainText(); }

}  // namespace sqlc::app
