// Line numbers, the cursor's place, zoom, dropped files and the keys of the
// editors.
#include "app/CodeEditor.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QDropEvent>
#include <QWheelEvent>
#include <algorithm>
#include <optional>

#include "app/DroppedFiles.h"
#include "app/SqlHighlighter.h"

namespace sqlc::app {

namespace {
// The modifiers must be exactly Ctrl: Ctrl+Shift+Tab does not match and goes the usual way.
bool isCtrlTab(const QKeyEvent* key) {
    return key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier;
}
bool isCtrlY(const QKeyEvent* key) {
    return key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier;
}
// Ctrl++ (also Ctrl+= and the keypad's +, and Ctrl+Shift with the key that
// gives + on a Turkish keyboard), Ctrl+- and Ctrl+0: +1, -1, 0; otherwise
// nothing.
std::optional<int> zoomKey(const QKeyEvent* key) {
    // Shift and the keypad flag are ignored, so one comparison covers the variants above; Alt in
    // addition still rules the key out.
    const Qt::KeyboardModifiers mods =
        key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods != Qt::ControlModifier) return std::nullopt;
    switch (key->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return 1;
        case Qt::Key_Minus:
            return -1;
        case Qt::Key_0:
            return 0;
        default:
            return std::nullopt;
    }
}
constexpr int kMarginPadding = 4;
// Zoomed from 10 points to 4 at the least and 40 at the most.
constexpr int kMinZoom = -6;
constexpr int kMaxZoom = 30;
}  // namespace

// The margin left of the text that shows the line numbers.
class LineNumberMargin : public QWidget {
  public:
    // A child of the editor rather than of its viewport, so it can lie in the strip that the
    // viewport margins keep free, and it is deleted with the editor.
    explicit LineNumberMargin(CodeEditor* editor) : QWidget(editor), editor_(editor) {
        setObjectName(editor->objectName() + "LineNumbers");
    }
    QSize sizeHint() const override { return {editor_->lineNumberWidth(), 0}; }

  protected:
    // The editor does the painting because the block geometry it needs is protected in
    // QPlainTextEdit.
    void paintEvent(QPaintEvent* event) override { editor_->paintLineNumbers(event); }

  private:
    CodeEditor* editor_;
};

CodeEditor::CodeEditor(const char* name, QWidget* parent) : QPlainTextEdit(parent) {
    // Set before the margin is made, whose own name is built from it.
    setObjectName(name);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFixedPitch(true);
    fixed.setPointSize(kFontPoints);
    setFont(fixed);
    margin_ = new LineNumberMargin(this);
    highlighter_ = new SqlHighlighter(this);
    // Three signals keep the margin right: a new number of lines may change its width, scrolling
    // or repainting of the text is followed, and a cursor move changes which number is bold.
    connect(this, &QPlainTextEdit::blockCountChanged, this, &CodeEditor::placeMargin);
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeEditor::updateMargin);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        margin_->update();  // the current line's number is bold
        emit positionChanged(positionText());
    });
    // No signal has come yet for the empty document, so the first placing is done by hand.
    placeMargin();
}

void CodeEditor::placeMargin() {
    setViewportMargins(lineNumberWidth(), 0, 0, 0);
    const QRect area = contentsRect();
    // The viewport's height is used, not the editor's, so that the margin ends above the
    // horizontal scroll bar.
    margin_->setGeometry(area.left(), area.top(), lineNumberWidth(), viewport()->height());
}

int CodeEditor::cursorLine() const { return textCursor().blockNumber() + 1; }

int CodeEditor::cursorColumn() const { return textCursor().positionInBlock() + 1; }

QString CodeEditor::positionText() const {
    return QString::fromUtf8("Satır %1, Sütun %2").arg(cursorLine()).arg(cursorColumn());
}

int CodeEditor::lineNumberWidth() const {
    int digits = 1;
    // Each division by ten adds a digit: 1234 goes to 123, 12 and 1, which makes four.
    for (int n = std::max(1, blockCount()); n >= 10; n /= 10) ++digits;
    // Room for three digits at least, so that the text does not move early.
    digits = std::max(digits, 3);
    // The numbers are drawn up to one padding from the right edge; the other stays free on the
    // left.
    return 2 * kMarginPadding + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void CodeEditor::updateMargin(const QRect& rect, int dy) {
    // When the text scrolls, the numbers already drawn are moved along and only the uncovered
    // strip is painted again; with dy 0 the part beside rect is repainted.
    if (dy != 0)
        margin_->scroll(0, dy);
    else
        margin_->update(0, rect.y(), margin_->width(), rect.height());
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    placeMargin();
}

void CodeEditor::setZoomSteps(int steps) {
    // Limited before the comparison, so that a further step at either end changes nothing and sets
    // no font.
    steps = std::clamp(steps, kMinZoom, kMaxZoom);
    if (steps == zoomSteps_) return;
    zoomSteps_ = steps;
    QFont zoomed = font();
    // Counted from kFontPoints, not from the present size, so steps cannot drift: -6 is always 4
    // points. setFont then reaches changeEvent, which fits the margin to the new digit width.
    zoomed.setPointSize(kFontPoints + steps);
    setFont(zoomed);
}

void CodeEditor::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        const int delta = event->angleDelta().y();
        // Each wheel event is one step, however large its delta; a purely sideways one has y = 0
        // and changes nothing.
        if (delta != 0) setZoomSteps(zoomSteps_ + (delta > 0 ? 1 : -1));
        // Accepted even when the zoom did not change, so that the text never scrolls while Ctrl is
        // held.
        event->accept();
        return;
    }
    QPlainTextEdit::wheelEvent(event);
}

void CodeEditor::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    // Both come already while the constructor sets the font.
    if (event->type() == QEvent::FontChange && margin_) placeMargin();
    if (event->type() == QEvent::PaletteChange && highlighter_) highlighter_->usePalette(palette());
}

void CodeEditor::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QPlainTextEdit::dragEnterEvent(event);
}

// Qt asks again on every move, so files must be accepted here as well as on entering; anything
// else is left to the text editor's own dragging.
void CodeEditor::dragMoveEvent(QDragMoveEvent* event) {
    if (!droppedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QPlainTextEdit::dragMoveEvent(event);
}

void CodeEditor::dropEvent(QDropEvent* event) {
    const QStringList paths = droppedFiles(event->mimeData());
    if (!paths.isEmpty()) {
        event->acceptProposedAction();
        // Sent only with at least one path; EditorPane takes the first without checking.
        emit filesDropped(paths);
        return;
    }
    QPlainTextEdit::dropEvent(event);
}

void CodeEditor::paintLineNumbers(QPaintEvent* event) {
    QPainter painter(margin_);
    const QPalette& colours = palette();
    painter.fillRect(event->rect(), colours.color(QPalette::Window));
    painter.setPen(colours.color(QPalette::PlaceholderText));
    const int current = textCursor().blockNumber();
    QTextBlock block = firstVisibleBlock();
    // Block geometry is in document coordinates; contentOffset turns it into the viewport's. The
    // margin begins at the same height as the viewport, so the value fits here unchanged.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int bottom = top + qRound(blockBoundingRect(block).height());
        // Blocks above the part to repaint are not drawn but still move top on, so the later
        // numbers keep their places.
        if (block.isVisible() && bottom >= event->rect().top()) {
            QFont font = painter.font();
            // Set for each number both ways, since the painter keeps the font from the one before.
            font.setBold(block.blockNumber() == current);
            painter.setFont(font);
            painter.drawText(0, top, margin_->width() - kMarginPadding, fontMetrics().height(),
                             Qt::AlignRight, QString::number(block.blockNumber() + 1));
        }
        block = block.next();
        top = bottom;
    }
}

bool CodeEditor::event(QEvent* event) {
    // Ctrl+Tab would otherwise switch the page of the tab widget around the
    // editor; here it is text. Ctrl+Y is the editor's too.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt send the key on as an ordinary key press instead of
        // triggering a shortcut, so the same three tests stand in keyPressEvent. For Ctrl+0
        // zoomKey holds 0, which still counts as a match because the optional is not empty.
        if (isCtrlTab(key) || isCtrlY(key) || zoomKey(key)) {
            event->accept();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void CodeEditor::keyPressEvent(QKeyEvent* event) {
    if (isCtrlTab(event)) {
        // Inserted by hand because the base class leaves Tab to focus changes once
        // setTabChangesFocus is on.
        insertPlainText(QStringLiteral("\t"));
        event->accept();
        return;
    }
    if (isCtrlY(event)) {
        // In a read-only editor the key does nothing, but it is still taken and goes no further.
        if (!isReadOnly()) redo();
        event->accept();
        return;
    }
    if (const std::optional<int> step = zoomKey(event)) {
        // The 0 of Ctrl+0 means back to the usual size, not a step of nothing; otherwise at +3 a
        // -1 leads to +2, within setZoomSteps' limits.
        setZoomSteps(*step == 0 ? 0 : zoomSteps_ + *step);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

}  // namespace sqlc::app
