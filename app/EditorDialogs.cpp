// The editors' file dialogs and the question about unsaved changes.
#include "app/EditorDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "app/QtSaveFileDialog.h"
#include "app/QtText.h"

namespace sqlc::app {

namespace {
// Shows the dialog and waits for it. The result is an absolute path, or empty when the user
// cancels.
QString run(QWidget* parent, const QString& title, QFileDialog::AcceptMode mode,
            const QString& start) {
    QFileDialog dialog(parent, title);
    dialog.setNameFilters(QtEditorDialogs::filters());
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // The same dialog on every desktop, in the program's language.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (mode == QFileDialog::AcceptSave) {
        // Added to a name typed without an extension: "rapor" becomes "rapor.sql".
        dialog.setDefaultSuffix("sql");
        // Asked below in the program's words, as the exports ask.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    }
    if (!start.isEmpty()) {
        const QFileInfo info(start);
        // For a file, its folder is opened and its name filled in. If the folder no longer exists,
        // start is ignored and the dialog begins at its own default place.
        if (info.absoluteDir().exists()) {
            dialog.setDirectory(info.absoluteDir());
            if (!info.isDir()) dialog.selectFile(info.fileName());
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
}
}  // namespace

QStringList QtEditorDialogs::filters() {
    // The dialog begins with the first entry, so the order decides which files are listed at the
    // start.
    return {QString::fromUtf8("SQL Dosyaları (*.sql)"),
            QString::fromUtf8("Metin Dosyaları (*.txt)"), QString::fromUtf8("Tüm Dosyalar (*)")};
}

QString QtEditorDialogs::openFileName(QWidget* parent, const QString& start) {
    return run(parent, QString::fromUtf8("SQL Dosyası Aç"), QFileDialog::AcceptOpen, start);
}

QString QtEditorDialogs::saveFileName(QWidget* parent, const QString& start) {
    const QString name =
        run(parent, QString::fromUtf8("SQL Dosyası Kaydet"), QFileDialog::AcceptSave, start);
    // An empty name means cancelled and is passed on; a new file needs no question. The name
    // already has its added extension here, so the check is made on the file that would really be
    // written.
    if (name.isEmpty() || !QFileInfo::exists(name)) return name;
    // A refused replacement gives the same empty result as a cancelled dialog, so the caller
    // handles just one case.
    return QtSaveFileDialog(parent).confirmReplace(toUtf8(name)) ? name : QString();
}

EditorDialogs::Unsaved QtEditorDialogs::askUnsaved(QWidget* parent, const QString& fileName) {
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(QString::fromUtf8("SQL Çalıştır"));
    // The wording depends on whether the text belongs to a file; of a file only the name is shown,
    // not its folder.
    box.setText(fileName.isEmpty()
                    ? QString::fromUtf8("Düzenleyicideki metin kaydedilmedi. Kaydedilsin mi?")
                    : QString::fromUtf8("\"%1\" dosyasındaki değişiklikler kaydedilmedi. "
                                        "Kaydedilsin mi?")
                          .arg(QFileInfo(fileName).fileName()));
    QPushButton* save = box.addButton(QString::fromUtf8("Kaydet"), QMessageBox::AcceptRole);
    QPushButton* discard =
        box.addButton(QString::fromUtf8("Kaydetme"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QString::fromUtf8("Vazgeç"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    // Esc and closing the box count as this button.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return Unsaved::save;
    if (box.clickedButton() == discard) return Unsaved::discard;
    // Whatever is neither of the two other buttons means cancel, so in doubt the text in the
    // editor is kept.
    return Unsaved::cancel;
}

}  // namespace sqlc::app
