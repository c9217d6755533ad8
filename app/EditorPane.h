// An editor with its find bar and its file: Ctrl+F finds, Ctrl+H replaces,
// F3 and Shift+F3 go to the next and previous match, Ctrl+O opens a .sql
// file, Ctrl+S saves it (Ctrl+Shift+S under another name); the keys work
// from anywhere in the window while the pane is shown. A file dropped on
// the editor is opened; a database file dropped there is handed on. Opening
// asks first when the editor holds changes not saved.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "app/EditorDialogs.h"

class QAction;

namespace sqlc::core {
class MessagePresenter;
}

namespace sqlc::app {

class CodeEditor;
class FindBar;

class EditorPane : public QWidget {
    Q_OBJECT
  public:
    // The editor takes the name (memoSQL, memoScript); the pane is
    // "<name>Pane". Errors of files go to the presenter.
    EditorPane(const char* editorName, core::MessagePresenter& presenter,
               QWidget* parent = nullptr);
    ~EditorPane() override;

    CodeEditor* editor() const { return editor_; }
    FindBar* findBar() const { return findBar_; }
    // The file the text was opened from or saved to last; empty for none.
    QString fileName() const { return fileName_; }
    // Tests answer the questions themselves.
    void setDialogs(std::unique_ptr<EditorDialogs> dialogs);

    // Whether a database file's name (.fdb, .gdb) is dropped, not a script.
    static bool isDatabaseFile(const QString& path);

  public slots:
    // Asks for a file and opens it; false when nothing was opened.
    bool open();
    // Opens the file (after asking about unsaved changes); false when not.
    bool openFile(const QString& path);
    // Saves to the file of the text, or asks for one; false when not saved.
    bool save();
    bool saveAs();

  signals:
    // A line for the status line: "\"/x/a.sql\" açıldı", "... kaydedildi".
    void told(const QString& text);
    // A database file was dropped on the editor.
    void databaseDropped(const QString& path);

  private:
    bool load(const QString& path);
    bool write(const QString& path);
    // True when the text may be replaced: nothing unsaved, or the user saved
    // it or let it go.
    bool mayReplaceText();
    QAction* addKey(const char* name, const QKeySequence& key, const std::function<void()>& slot);

    CodeEditor* editor_;
    FindBar* findBar_;
    core::MessagePresenter& presenter_;
    std::unique_ptr<EditorDialogs> dialogs_;
    QString fileName_;
};

}  // namespace sqlc::app
