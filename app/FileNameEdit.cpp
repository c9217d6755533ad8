// The database file edit and its browse dialog.
#include "app/FileNameEdit.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>

#include <QAbstractItemView>
#include <QCompleter>
#include <QDropEvent>
#include <QKeyEvent>
#include <QStringListModel>
#include <QStyle>

#include "app/ButtonPictures.h"
#include "app/DroppedFiles.h"

namespace sqlc::app {

// Both trailing actions, the list model and the completer belong to the edit and go with it. The
// completer reads the same model that setRecentPaths fills, so one list serves both the offers
// made while typing and the list button.
FileNameEdit::FileNameEdit(QWidget* parent) : QLineEdit(parent) {
    browse_ = addAction(ButtonPictures::browse(), QLineEdit::TrailingPosition);
    browse_->setObjectName("FilenameEdit1Browse");
    browse_->setToolTip(QString::fromUtf8("Gözat"));
    connect(browse_, &QAction::triggered, this, &FileNameEdit::browse);
    recentAction_ = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    recentAction_->setObjectName("FilenameEdit1Recent");
    recentAction_->setToolTip(QString::fromUtf8("Son kullanılan veritabanları (Alt+Aşağı)"));
    // Stays hidden until setRecentPaths brings a list that is not empty.
    recentAction_->setVisible(false);
    connect(recentAction_, &QAction::triggered, this, &FileNameEdit::showRecentPaths);
    recent_ = new QStringListModel(this);
    completer_ = new QCompleter(recent_, this);
    completer_->setObjectName("FilenameEdit1Completer");
    completer_->setCompletionMode(QCompleter::PopupCompletion);
    completer_->setCaseSensitivity(Qt::CaseSensitive);
    // A part from anywhere in the path is enough: "sales" offers "/data/sales.fdb", though "Sales"
    // does not, as case counts.
    completer_->setFilterMode(Qt::MatchContains);
    setCompleter(completer_);
}

void FileNameEdit::setRecentPaths(const QStringList& paths) {
    recent_->setStringList(paths);
    recentAction_->setVisible(!paths.isEmpty());
}

QStringList FileNameEdit::recentPaths() const { return recent_->stringList(); }

void FileNameEdit::showRecentPaths() {
    if (recent_->rowCount() == 0) return;
    // QLineEdit connects itself to its completer when it gets the focus; without that a path
    // picked in the popup would not reach the edit.
    setFocus();
    // The whole list, whatever has been typed.
    completer_->setCompletionPrefix(QString());
    completer_->complete();
}

void FileNameEdit::keyPressEvent(QKeyEvent* event) {
    const bool down = event->key() == Qt::Key_Down &&
                      (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::AltModifier);
    // Only opening the list is taken over. With the popup already open, or with no paths to show,
    // Down goes on to QLineEdit, as do Shift+Down and Ctrl+Down.
    if (down && !completer_->popup()->isVisible() && recent_->rowCount() > 0) {
        showRecentPaths();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

QStringList FileNameEdit::browseFilters() {
    return {QString::fromUtf8("Veri Dosyaları (*.fdb *.gdb)"),
            QString::fromUtf8("Tüm Dosyalar (*)")};
}

void FileNameEdit::browse() {
    QFileDialog dialog(this, QString::fromUtf8("Gözat"));
    dialog.setNameFilters(browseFilters());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    const QFileInfo current(text());
    // Only the folder has to exist: "/data/new.fdb" starts in "/data" even when there is no such
    // file. Empty text names no folder, so it is ruled out first.
    if (!text().isEmpty() && current.absoluteDir().exists()) {
        dialog.setDirectory(current.absoluteDir());
        dialog.selectFile(current.absoluteFilePath());
    }
    // Cancelling leaves the text of the edit as it was.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        setText(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
}

void FileNameEdit::dragEnterEvent(QDragEnterEvent* event) {
    // Exactly one file is taken here; a drag of plain text, or of several files, is left to
    // QLineEdit.
    if (droppedFiles(event->mimeData()).size() == 1) {
        event->acceptProposedAction();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

void FileNameEdit::dragMoveEvent(QDragMoveEvent* event) {
    // The test of dragEnterEvent is repeated because QLineEdit would otherwise judge the move by
    // its own rules and could refuse the file.
    if (droppedFiles(event->mimeData()).size() == 1) {
        event->acceptProposedAction();
        return;
    }
    QLineEdit::dragMoveEvent(event);
}

void FileNameEdit::dropEvent(QDropEvent* event) {
    const QStringList paths = droppedFiles(event->mimeData());
    if (paths.size() == 1) {
        event->acceptProposedAction();
        // The path replaces what was there, as choosing it in the dialog does.
        setText(paths.first());
        setFocus();
        return;
    }
    QLineEdit::dropEvent(event);
}

}  // namespace sqlc::app
