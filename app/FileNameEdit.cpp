// The database file edit and its browse dialog.
#include "app/FileNameEdit.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>

#include <QDropEvent>

#include "app/ButtonPictures.h"
#include "app/DroppedFiles.h"

namespace sqlc::app {

FileNameEdit::FileNameEdit(QWidget* parent) : QLineEdit(parent) {
    browse_ = addAction(ButtonPictures::browse(), QLineEdit::TrailingPosition);
    browse_->setObjectName("FilenameEdit1Browse");
    browse_->setToolTip(QString::fromUtf8("Gözat"));
    connect(browse_, &QAction::triggered, this, &FileNameEdit::browse);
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
    if (!text().isEmpty() && current.absoluteDir().exists()) {
        dialog.setDirectory(current.absoluteDir());
        dialog.selectFile(current.absoluteFilePath());
    }
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        setText(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
}

void FileNameEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedFiles(event->mimeData()).size() == 1) {
        event->acceptProposedAction();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

void FileNameEdit::dragMoveEvent(QDragMoveEvent* event) {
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
