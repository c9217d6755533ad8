// The database file edit's browse dialog: title, filter, starting folder with
// the current path preselected, and the chosen path put into the edit.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "app/FileNameEdit.h"
#include "support/FirebirdTestDb.h"

namespace {

// Drives the browse dialog of a file name edit without a user. Two files are made in a temporary
// folder, the edit starts on the first, and a timer callback inside the open dialog records what
// it proposes, then picks the second. The expectations run once the dialog has closed.
TEST(FileNameEdit, BrowseStartsAtTheTypedPathAndTakesTheChosenFile) {
    const auto folder = sqlc::testsupport::makeTempFolder();
    const std::string first = (folder / "bir.fdb").string();
    const std::string second = (folder / "iki.gdb").string();
    std::ofstream(first) << "x";
    std::ofstream(second) << "x";

    sqlc::app::FileNameEdit edit;
    edit.setText(QString::fromStdString(first));
    QString title, directory;
    QStringList filters, proposed;
    // Queued before the trigger, because the modal dialog holds that call until it closes; its own
    // event loop then fires the timer.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        directory = dialog->directory().absolutePath();
        // Read before selectFile below, which replaces the proposed path.
        proposed = dialog->selectedFiles();
        dialog->selectFile(QString::fromStdString(second));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    edit.browseAction()->trigger();

    EXPECT_EQ(title, QString::fromUtf8("Gözat"));
    EXPECT_EQ(filters, (QStringList{QString::fromUtf8("Veri Dosyaları (*.fdb *.gdb)"),
                                    QString::fromUtf8("Tüm Dosyalar (*)")}));
    EXPECT_EQ(directory.toStdString(), folder.string());
    EXPECT_EQ(proposed.value(0).toStdString(), first);
    EXPECT_EQ(edit.text().toStdString(), second);
    std::filesystem::remove_all(folder);
}

}  // namespace
