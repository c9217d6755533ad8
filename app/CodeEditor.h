// The SQL and script editors: no wrapping, both scroll bars; Tab and
// Shift+Tab move the focus on like in any other control, Ctrl+Tab inserts a
// tab character.
#pragma once

#include <QPlainTextEdit>

namespace sqlc::app {

class CodeEditor : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit CodeEditor(const char* name, QWidget* parent = nullptr);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace sqlc::app
