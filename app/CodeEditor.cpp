// Tab moves the focus; Ctrl+Tab is the way to type a tab character.
#include "app/CodeEditor.h"

#include <QKeyEvent>

namespace sqlc::app {

namespace {
bool isCtrlTab(const QKeyEvent* key) {
    return key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier;
}
}  // namespace

CodeEditor::CodeEditor(const char* name, QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(name);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
}

bool CodeEditor::event(QEvent* event) {
    // Ctrl+Tab would otherwise switch the page of the tab widget around the
    // editor; here it is text.
    if (event->type() == QEvent::ShortcutOverride && isCtrlTab(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void CodeEditor::keyPressEvent(QKeyEvent* event) {
    if (isCtrlTab(event)) {
        insertPlainText(QStringLiteral("\t"));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

}  // namespace sqlc::app
