// Shows the save-file dialog with the current extension and filter.
#include "app/QtSaveFileDialog.h"

#include <QFileDialog>

#include "app/QtText.h"

namespace sqlc::app {

void QtSaveFileDialog::setDefaultExtension(const std::string& extension) {
    defaultSuffix_ = QString::fromStdString(extension);
}

void QtSaveFileDialog::setFilter(const std::string& description, const std::string& pattern) {
    filter_ = fromCp1254(description) + " (" + QString::fromStdString(pattern) + ")";
}

bool QtSaveFileDialog::execute() {
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setDefaultSuffix(defaultSuffix_);
    dialog.setNameFilter(filter_);
    if (!fileName_.isEmpty()) dialog.selectFile(fileName_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    fileName_ = dialog.selectedFiles().first();
    return true;
}

std::string QtSaveFileDialog::fileName() const { return fileName_.toStdString(); }

}  // namespace sqlc::app
