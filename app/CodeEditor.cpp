// Line numbers, the cursor's place, and the keys of the editors.
#include "app/CodeEditor.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <algorithm>

namespace sqlc::app {

namespace {
bool isCtrlTab(const QKeyEvent* key) {
    return key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier;
}
bool isCtrlY(const QKeyEvent* key) {
    return key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier;
}
constexpr int kMarginPadding = 4;
}  // namespace

// The margin left of the text that shows the line numbers.
class LineNumberMargin : public QWidget {
  public:
    explicit LineNumberMargin(CodeEditor* editor) : QWidget(editor), editor_(editor) {
        setObjectName(editor->objectName() + "LineNumbers");
    }
    QSize sizeHint() const override { return {editor_->lineNumberWidth(), 0}; }

  protected:
    void paintEvent(QPaintEvent* event) override { editor_->paintLineNumbers(event); }

  private:
    CodeEditor* editor_;
};

CodeEditor::CodeEditor(const char* name, QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(name);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    margin_ = new LineNumberMargin(this);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &CodeEditor::placeMargin);
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeEditor::updateMargin);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        margin_->update();  // the current line's number is bold
        emit positionChanged(positionText());
    });
    placeMargin();
}

void CodeEditor::placeMargin() {
    setViewportMargins(lineNumberWidth(), 0, 0, 0);
    const QRect area = contentsRect();
    margin_->setGeometry(area.left(), area.top(), lineNumberWidth(), viewport()->height());
}

int CodeEditor::cursorLine() const { return textCursor().blockNumber() + 1; }

int CodeEditor::cursorColumn() const { return textCursor().positionInBlock() + 1; }

QString CodeEditor::positionText() const {
    return QString::fromUtf8("Satır %1, Sütun %2").arg(cursorLine()).arg(cursorColumn());
}

int CodeEditor::lineNumberWidth() const {
    int digits = 1;
    for (int n = std::max(1, blockCount()); n >= 10; n /= 10) ++digits;
    // Room for three digits at least, so that the text does not move early.
    digits = std::max(digits, 3);
    return 2 * kMarginPadding + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void CodeEditor::updateMargin(const QRect& rect, int dy) {
    if (dy != 0)
        margin_->scroll(0, dy);
    else
        margin_->update(0, rect.y(), margin_->width(), rect.height());
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    placeMargin();
}

void CodeEditor::paintLineNumbers(QPaintEvent* event) {
    QPainter painter(margin_);
    const QPalette& colours = palette();
    painter.fillRect(event->rect(), colours.color(QPalette::Window));
    painter.setPen(colours.color(QPalette::PlaceholderText));
    const int current = textCursor().blockNumber();
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int bottom = top + qRound(blockBoundingRect(block).height());
        if (block.isVisible() && bottom >= event->rect().top()) {
            QFont font = painter.font();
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
        if (isCtrlTab(key) || isCtrlY(key)) {
            event->accept();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void CodeEditor::keyPressEvent(QKeyEvent* event) {
    if (isCtrlTab(event)) {
        insertPlainText(QStringLiteral("\t"));
        event->accept();
        return;
    }
    if (isCtrlY(event)) {
        if (!isReadOnly()) redo();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

}  // namespace sqlc::app
