// A box that shows a read-only text in a fixed-width face: the statement's
// plan, an object's definition. "Kopyala" puts the whole text on the
// clipboard; the box stays open beside the window until closed.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace sqlc::app {

class TextDialog : public QDialog {
    Q_OBJECT
  public:
    TextDialog(const char* name, QWidget* parent);

    // Shows the text under the title, brings the box up and gives it the focus.
    void present(const QString& title, const QString& text);
    QString text() const;

  private:
    QPlainTextEdit* text_;
};

}  // namespace sqlc::app
