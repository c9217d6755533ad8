// Shows the save-file dialog with the current extension and filter.
#include "app/QtSaveFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <algorithm>

#include "app/QtText.h"
#include "core/Messages.h"

namespace sqlc::app {

void QtSaveFileDialog::setDefaultExtension(const std::string& extension) {
    defaultSuffix_ = QString::fromStdString(extension);
}

// Fills filters_ and suffixes_ in step, so one index serves both; execute() relies on that. The
// pattern "*.html" yields the suffix "html", while a pattern that does not start with "*." yields
// an empty one, which later leaves the dialog's suffix as it was.
void QtSaveFileDialog::setFilters(const std::vector<core::FileFilter>& filters) {
    filters_.clear();
    suffixes_.clear();
    for (const core::FileFilter& f : filters) {
        const QString pattern = QString::fromStdString(f.pattern);
        filters_ << fromUtf8(f.description) + " (" + pattern + ")";
        suffixes_ << (pattern.startsWith("*.") ? pattern.mid(2) : QString());
    }
    selectedFilter_ = 0;
}

// Returns false on cancel and leaves the last file name and filter untouched, so the next call
// starts from the earlier choice.
bool QtSaveFileDialog::execute() {
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setDefaultSuffix(defaultSuffix_);
    dialog.setNameFilters(filters_);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [this, &dialog](const QString& filter) {
                         // The signal hands over the filter's text, so its position has to be
                         // looked up to find the matching suffix.
                         const qsizetype i = filters_.indexOf(filter);
                         if (i >= 0 && !suffixes_[i].isEmpty())
                             dialog.setDefaultSuffix(suffixes_[i]);
                     });
    if (!fileName_.isEmpty()) dialog.selectFile(fileName_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    fileName_ = dialog.selectedFiles().first();
    // indexOf gives -1 for a filter text that is not in the list; max turns that into 0, the first
    // filter.
    selectedFilter_ = std::max<int>(0, static_cast<int>(filters_.indexOf(dialog.selectedNameFilter())));
    return true;
}

bool QtSaveFileDialog::confirmReplace(const std::string& fileName) {
    const QString name = QFileInfo(fromUtf8(fileName)).fileName();
    // "No" is the default button, so pressing Enter keeps the existing file. Any answer other than
    // "Yes" counts as a refusal.
    return QMessageBox::warning(
               parent_, fromUtf8(core::messages::applicationTitle()),
               QString::fromUtf8("\"%1\" adlı dosya zaten var.\nDeğiştirmek istiyor musunuz?")
                   .arg(name),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

std::string QtSaveFileDialog::fileName() const { return fileName_.toStdString(); }

}  // namespace sqlc::app
