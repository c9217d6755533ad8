// The editor's keys, file opening and saving, and dropped files.
#include "app/EditorPane.h"

#include <QAction>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "app/CodeEditor.h"
#include "app/FindBar.h"
#include "app/QtText.h"
#include "core/MessagePresenter.h"
#include "core/SqlFile.h"

namespace sqlc::app {

// Puts the editor above its find bar and connects the keys and dropped files to the methods below.
// Opening goes through mayReplaceText and then load, saving through write; each returns true only
// when it was carried out, and failures to read or write go to the presenter.
EditorPane::EditorPane(const char* editorName, core::MessagePresenter& presenter, QWidget* parent)
    : QWidget(parent), presenter_(presenter), dialogs_(std::make_unique<QtEditorDialogs>()) {
    setObjectName(QString::fromUtf8(editorName) + "Pane");
    editor_ = new CodeEditor(editorName, this);
    findBar_ = new FindBar(editor_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(editor_, 1);
    layout->addWidget(findBar_);

    addKey("Find", QKeySequence(Qt::CTRL | Qt::Key_F), [this] { findBar_->open(false); });
    addKey("Replace", QKeySequence(Qt::CTRL | Qt::Key_H), [this] { findBar_->open(true); });
    addKey("FindNext", QKeySequence(Qt::Key_F3), [this] { findBar_->findNext(false); });
    addKey("FindPrevious", QKeySequence(Qt::SHIFT | Qt::Key_F3),
           [this] { findBar_->findNext(true); });
    addKey("Open", QKeySequence(Qt::CTRL | Qt::Key_O), [this] { open(); });
    addKey("Save", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { save(); });
    addKey("SaveAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { saveAs(); });

    connect(editor_, &CodeEditor::filesDropped, this, [this](const QStringList& paths) {
        // Of several dropped files only the first is used; the editor never sends an empty list.
        const QString& path = paths.first();
        if (isDatabaseFile(path))
            emit databaseDropped(path);
        else
            openFile(path);
    });
}

EditorPane::~EditorPane() = default;

QAction* EditorPane::addKey(const char* name, const QKeySequence& key,
                            const std::function<void()>& slot) {
    auto* action = new QAction(this);
    // With the editor name "Sql" the action for "Find" is called "SqlPaneFind".
    action->setObjectName(objectName() + name);
    action->setShortcut(key);
    // Wherever the focus is in the window, while the pane is shown (Qt leaves
    // the shortcuts of hidden widgets out): the editor of the page shown.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, slot);
    // A shortcut works only once its action belongs to a widget; being the action's parent is not
    // enough.
    addAction(action);
    return action;
}

void EditorPane::setDialogs(std::unique_ptr<EditorDialogs> dialogs) {
    dialogs_ = std::move(dialogs);
}

bool EditorPane::isDatabaseFile(const QString& path) {
    // Only the extension decides, in upper or lower case; the file itself is not looked at.
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare("fdb", Qt::CaseInsensitive) == 0 ||
           suffix.compare("gdb", Qt::CaseInsensitive) == 0;
}

bool EditorPane::mayReplaceText() {
    // Unchanged or empty text is given up without a question.
    if (!editor_->document()->isModified() || editor_->document()->isEmpty()) return true;
    switch (dialogs_->askUnsaved(this, fileName_)) {
        case EditorDialogs::Unsaved::save:
            // The result of saving is the answer: if it fails or its dialog is cancelled, the text
            // stays and nothing is opened.
            return save();
        case EditorDialogs::Unsaved::discard:
            return true;
        case EditorDialogs::Unsaved::cancel:
            return false;
    }
    return false;
}

bool EditorPane::open() {
    // Asked before the file dialog, so that nobody picks a file only to be stopped afterwards.
    if (!mayReplaceText()) return false;
    const QString path = dialogs_->openFileName(this, fileName_);
    return !path.isEmpty() && load(path);
}

bool EditorPane::openFile(const QString& path) { return mayReplaceText() && load(path); }

bool EditorPane::load(const QString& path) {
    std::string text;
    try {
        // Read before the editor is touched, so a failure leaves the text, its file name and its
        // changed mark as they were.
        text = core::readSqlFile(toUtf8(path));
    } catch (const core::SqlFileError& e) {
        presenter_.showFailure(e.what());
        return false;
    }
    // One step to undo, like any other edit.
    QTextCursor all(editor_->document());
    all.select(QTextCursor::Document);
    // Replacing the selection keeps the undo history, which setPlainText would clear.
    all.insertText(fromUtf8(text));
    editor_->moveCursor(QTextCursor::Start);
    // Has to follow the insertion, which itself marks the document as changed.
    editor_->document()->setModified(false);
    // Made absolute so that a later save reaches the same file even if the current directory
    // changes.
    fileName_ = QFileInfo(path).absoluteFilePath();
    emit told(QString::fromUtf8("\"%1\" açıldı").arg(fileName_));
    return true;
}

// Text that has no file yet is asked for a name first.
bool EditorPane::save() { return fileName_.isEmpty() ? saveAs() : write(fileName_); }

bool EditorPane::saveAs() {
    const QString path = dialogs_->saveFileName(this, fileName_);
    return !path.isEmpty() && write(path);
}

// Name and changed mark are updated only after the file was written, so a failed save under a new
// name leaves the pane with its old file and its text still marked as unsaved.
bool EditorPane::write(const QString& path) {
    try {
        core::writeSqlFile(toUtf8(path), toUtf8(editor_->toPlainText()));
    } catch (const core::SqlFileError& e) {
        presenter_.showFailure(e.what());
        return false;
    }
    editor_->document()->setModified(false);
    fileName_ = QFileInfo(path).absoluteFilePath();
    emit told(QString::fromUtf8("\"%1\" kaydedildi").arg(fileName_));
    return true;
}

}  // namespace sqlc::app
