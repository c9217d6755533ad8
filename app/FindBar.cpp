// Finding and replacing in an editor's document.
#include "app/FindBar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

namespace sqlc::app {

namespace {
// Without auto-default, Enter in a dialog does not press one of these buttons. Tab-only focus
// means that a click leaves the focus where it was, in the find text or the editor.
QPushButton* smallButton(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}
}  // namespace

// The child names are built from the editor's object name ("memoSQL" gives "memoSQLFindText"), so
// the editor must be named before the bar is made. The bar keeps a plain pointer to the editor and
// uses it in nearly every operation, so the editor must outlive that use.
FindBar::FindBar(QPlainTextEdit* editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    const QString base = editor->objectName();
    setObjectName(base + "Find");
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(2);

    auto* findLabel = new QLabel(QString::fromUtf8("Bul:"), this);
    findText_ = new QLineEdit(this);
    findText_->setObjectName(base + "FindText");
    findText_->setClearButtonEnabled(true);
    findLabel->setBuddy(findText_);
    auto* previous = smallButton(base + "FindPrevious", QString::fromUtf8("Önceki"), this);
    previous->setToolTip(QString::fromUtf8("Önceki eşleşme (Shift+F3)"));
    auto* next = smallButton(base + "FindNext", QString::fromUtf8("Sonraki"), this);
    next->setToolTip(QString::fromUtf8("Sonraki eşleşme (F3)"));
    matchCase_ = new QCheckBox(QString::fromUtf8("Aa"), this);
    matchCase_->setObjectName(base + "FindMatchCase");
    matchCase_->setToolTip(QString::fromUtf8("Büyük/küçük harfe duyarlı"));
    result_ = new QLabel(this);
    result_->setObjectName(base + "FindResult");
    auto* closeButton = new QToolButton(this);
    closeButton->setObjectName(base + "FindClose");
    closeButton->setText(QString::fromUtf8("✕"));
    closeButton->setToolTip(QString::fromUtf8("Kapat (Esc)"));
    closeButton->setAutoRaise(true);

    auto* findRow = new QHBoxLayout;
    findRow->addWidget(findText_, 1);
    findRow->addWidget(previous);
    findRow->addWidget(next);
    findRow->addWidget(matchCase_);
    findRow->addWidget(result_);
    findRow->addWidget(closeButton);
    layout->addWidget(findLabel, 0, 0);
    layout->addLayout(findRow, 0, 1);

    replaceRow_ = new QWidget(this);
    // The label sits in the grid's first column, outside replaceRow_, to line up with the find
    // label. Hiding the row therefore does not hide it, and the two are shown and hidden together
    // by hand.
    auto* replaceLabel = new QLabel(QString::fromUtf8("Değiştir:"), this);
    replaceText_ = new QLineEdit(replaceRow_);
    replaceText_->setObjectName(base + "ReplaceText");
    replaceLabel->setBuddy(replaceText_);
    auto* replace = smallButton(base + "ReplaceOne", QString::fromUtf8("Değiştir"), replaceRow_);
    auto* replaceAllButton =
        smallButton(base + "ReplaceAll", QString::fromUtf8("Tümünü Değiştir"), replaceRow_);
    auto* replaceRow = new QHBoxLayout(replaceRow_);
    replaceRow->setContentsMargins(0, 0, 0, 0);
    replaceRow->addWidget(replaceText_, 1);
    replaceRow->addWidget(replace);
    replaceRow->addWidget(replaceAllButton);
    layout->addWidget(replaceLabel, 1, 0);
    layout->addWidget(replaceRow_, 1, 1);
    replaceLabel->setVisible(false);
    replaceRow_->setVisible(false);
    replaceLabel_ = replaceLabel;

    connect(previous, &QPushButton::clicked, this, [this] { findNext(true); });
    connect(next, &QPushButton::clicked, this, [this] { findNext(false); });
    connect(replace, &QPushButton::clicked, this, &FindBar::replaceOne);
    connect(replaceAllButton, &QPushButton::clicked, this, &FindBar::replaceAll);
    connect(closeButton, &QToolButton::clicked, this, &FindBar::close);
    // Typing looks for the text from where the last match began.
    connect(findText_, &QLineEdit::textEdited, this, [this] {
        // Dropping the selection back to its start lets a longer text match at the same place.
        // With "sel" selected at 10 to 13, typing "e" searches from 10 and can select "sele"
        // there; from 13 it would skip that match. textEdited comes from the user's edits only, so
        // the setText in open() starts no search.
        QTextCursor cursor = editor_->textCursor();
        cursor.setPosition(cursor.selectionStart());
        editor_->setTextCursor(cursor);
        if (findText_->text().isEmpty())
            tell({});
        else
            findNext(false);
    });
    findText_->installEventFilter(this);
    replaceText_->installEventFilter(this);
    hide();
}

void FindBar::open(bool withReplace) {
    const QTextCursor cursor = editor_->textCursor();
    // selectedText() puts U+2029, not a newline, between lines, hence the test for
    // ParagraphSeparator. A selection over several lines leaves the earlier search text in place.
    const QString selected = cursor.selectedText();
    // A selection within one line is what the user looks for.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
        findText_->setText(selected);
    replaceLabel_->setVisible(withReplace);
    replaceRow_->setVisible(withReplace);
    tell({});
    show();
    findText_->setFocus();
    findText_->selectAll();
}

void FindBar::close() {
    hide();
    editor_->setFocus();
}

QString FindBar::result() const { return result_->text(); }

void FindBar::tell(const QString& text) { result_->setText(text); }

bool FindBar::findNext(bool backward) {
    const QString wanted = findText_->text();
    if (wanted.isEmpty()) {
        // The replace row keeps its state if the bar is showing. In a hidden bar the row counts as
        // not visible, so the bar then opens with the find row alone.
        open(replaceRow_->isVisible());
        return false;
    }
    QTextDocument::FindFlags flags;
    if (backward) flags |= QTextDocument::FindBackward;
    if (matchCase_->isChecked()) flags |= QTextDocument::FindCaseSensitively;
    QTextDocument* document = editor_->document();
    // The search starts at the end of the selection, or at its start when going backward, so a
    // repeated call moves past the current match. In "abab" with the first "ab" selected, the next
    // call selects 2 to 4, and the one after wraps to 0 to 2.
    QTextCursor found = document->find(wanted, editor_->textCursor(), flags);
    if (found.isNull()) {
        // Around the end (or the beginning) of the text.
        QTextCursor from(document);
        if (backward) from.movePosition(QTextCursor::End);
        found = document->find(wanted, from, flags);
    }
    // Nothing was found after wrapping either; the editor's cursor and selection stay untouched. A
    // single match that is already selected is found again by the wrap and counts as success.
    if (found.isNull()) {
        tell(QString::fromUtf8("Bulunamadı"));
        return false;
    }
    tell({});
    editor_->setTextCursor(found);
    editor_->ensureCursorVisible();
    return true;
}

bool FindBar::matchesSelection() const {
    const QString selected = editor_->textCursor().selectedText();
    // The empty selection is ruled out because it would equal an empty search text, and replaceOne
    // would then insert at the bare cursor. Only the text is compared, not where it came from, so
    // a selection made by hand counts as a match too.
    return !selected.isEmpty() &&
           selected.compare(findText_->text(),
                            matchCase_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

void FindBar::replaceOne() {
    if (editor_->isReadOnly()) return;
    // With no match selected the first call only finds one, and the second replaces it. After the
    // insertion the editor's cursor stands behind the new text, so findNext goes on from there.
    if (matchesSelection()) editor_->textCursor().insertText(replaceText_->text());
    findNext(false);
}

int FindBar::replaceAll() {
    const QString wanted = findText_->text();
    // Returns before the edit block is opened and leaves the result label as it was.
    if (wanted.isEmpty() || editor_->isReadOnly()) return 0;
    QTextDocument::FindFlags flags;
    if (matchCase_->isChecked()) flags |= QTextDocument::FindCaseSensitively;
    QTextDocument* document = editor_->document();
    QTextCursor edit(document);
    // The edit block covers the whole document, so the insertions made through the other cursor,
    // found, join the same undo step. It has to be closed by endEditBlock on every way out.
    edit.beginEditBlock();
    int count = 0;
    // Starts at the beginning of the text, not at the editor's cursor, so no wrap is needed.
    QTextCursor found = document->find(wanted, 0, flags);
    while (!found.isNull()) {
        // Inserting replaces the selected match and leaves found behind the new text. Replacing
        // "a" with "aa" in "aba" gives "aaba" with the search going on from 2, then "aabaa", and
        // ends with a count of 2.
        found.insertText(replaceText_->text());
        ++count;
        // On after the replacement, so that a replacement holding the text
        // is not found again.
        found = document->find(wanted, found.position(), flags);
    }
    edit.endEditBlock();
    tell(count == 0 ? QString::fromUtf8("Bulunamadı")
                    : QString::fromUtf8("%1 yer değiştirildi").arg(count));
    return count;
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends ShortcutOverride before it tries shortcuts; accepting it makes the key arrive as an
    // ordinary KeyPress. Esc is therefore claimed in the first event and acted on in the second,
    // so that the bar closes once.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Shift is let through because it chooses the direction, and the keypad flag because the
        // keypad's Enter carries it. Enter with Ctrl or Alt is not handled here.
        const bool plainEnter =
            enter && (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            // Esc closes the bar before it reaches the window's cancel button.
            event->accept();
            if (event->type() == QEvent::KeyPress) close();
            return true;
        }
        if (plainEnter && event->type() == QEvent::KeyPress) {
            // In the replace field Enter replaces with or without Shift; the direction applies to
            // the find field only.
            if (watched == replaceText_)
                replaceOne();
            else
                findNext(key->modifiers() & Qt::ShiftModifier);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace sqlc::app
