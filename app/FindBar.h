// The find and replace bar under an editor: "Bul" with the previous and next
// match and case sensitivity, "Değiştir" with one or all matches replaced.
// Matches are looked for from the cursor on and wrap around the text; Enter
// finds the next, Shift+Enter the previous, Esc closes the bar.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace sqlc::app {

class FindBar : public QWidget {
    Q_OBJECT
  public:
    explicit FindBar(QPlainTextEdit* editor, QWidget* parent = nullptr);

    // Shows the bar (with the replace row or without) with the editor's
    // one-line selection as the text to find, and puts the focus there.
    void open(bool withReplace);
    // Hides the bar and gives the focus back to the editor.
    void close();

    // Selects the next (or previous) match; false when there is none. With
    // no text to find, opens the bar instead.
    bool findNext(bool backward = false);
    // Replaces the selected match and selects the next one.
    void replaceOne();
    // Replaces every match as one step to undo; how many.
    int replaceAll();

    // The bar's one-line answer: "Bulunamadı", "3 yer değiştirildi", or empty.
    QString result() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool matchesSelection() const;
    void tell(const QString& text);

    QPlainTextEdit* editor_;
    QLineEdit* findText_;
    QLineEdit* replaceText_;
    QCheckBox* matchCase_;
    QLabel* result_;
    QWidget* replaceRow_;
    QLabel* replaceLabel_;
};

}  // namespace sqlc::app
