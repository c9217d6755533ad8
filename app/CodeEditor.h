// The SQL and script editors: no wrapping, both scroll bars, line numbers in
// a margin on the left; Tab and Shift+Tab move the focus on like in any other
// control, Ctrl+Tab inserts a tab character, Ctrl+Y redoes as Ctrl+Shift+Z
// does. The cursor's line and column are told as they change, so that a
// server error's "line 1, column 15" can be found.
#pragma once

#include <QPlainTextEdit>

namespace sqlc::app {

class CodeEditor : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit CodeEditor(const char* name, QWidget* parent = nullptr);

    // The cursor's place, both counted from 1; the column counts characters
    // (a tab is one), as the server's error texts count them.
    int cursorLine() const;
    int cursorColumn() const;
    // "Satır 3, Sütun 15"
    QString positionText() const;
    // Width of the line number margin.
    int lineNumberWidth() const;

  signals:
    void positionChanged(const QString& text);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    friend class LineNumberMargin;
    void paintLineNumbers(QPaintEvent* event);
    void updateMargin(const QRect& rect, int dy);
    // Keeps room for the numbers left of the text and the margin in it.
    void placeMargin();

    QWidget* margin_;
};

}  // namespace sqlc::app
