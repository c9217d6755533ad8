// The database file edit and its browse dialog.
#include "app/FileNameEdit.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>

#include "app/ButtonPictures.h"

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

}  // namespace sqlc::app
