// The SQL and script editors: a fixed-width font, SQL colours, no wrapping,
// both scroll bars, line numbers in a margin on the left; Tab and Shift+Tab
// move the focus on like in any other control, Ctrl+Tab inserts a tab
// character, Ctrl+Y redoes as Ctrl+Shift+Z does. Ctrl with the wheel, Ctrl++
// and Ctrl+- zoom, Ctrl+0 returns to the usual size. The cursor's line and
// column are told as they change, so that a server error's "line 1, column
// 15" can be found. Files dropped on it are told, not pasted as their names.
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

    // The usual size of the text in points, and the steps zoomed in (less
    // than 0: out) from it.
    static constexpr int kFontPoints = 10;
    int zoomSteps() const { return zoomSteps_; }
    void setZoomSteps(int steps);

  signals:
    void positionChanged(const QString& text);
    // Local files were dropped on the editor.
    void filesDropped(const QStringList& paths);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    friend class LineNumberMargin;
    void paintLineNumbers(QPaintEvent* event);
    void updateMargin(const QRect& rect, int dy);
    // Keeps room for the numbers left of the text and the margin in it.
    void placeMargin();

    QWidget* margin_ = nullptr;
    class SqlHighlighter* highlighter_ = nullptr;
    int zoomSteps_ = 0;
};

}  // namespace sqlc::app
