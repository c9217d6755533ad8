// The export's save dialog: default extension, filter, and the name chosen
// last proposed again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <filesystem>

#include "app/QtSaveFileDialog.h"
#include "common/CodePage.h"
#include "support/FirebirdTestDb.h"

namespace {

// Answers the next modal file dialog: records what it proposes, types `name`
// (when not empty) and accepts.
void answerNextDialog(QString name, QStringList& proposed, QStringList& filters) {
    // A zero timer fires once an event loop runs, here the one inside execute(), so this helper
    // must be called before it. The name is copied because the helper returns first; the two lists
    // are references and must outlive the dialog.
    QTimer::singleShot(0, [=, &proposed, &filters] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        proposed = dialog->selectedFiles();
        filters = dialog->nameFilters();
        if (!name.isEmpty()) dialog->selectFile(name);
        // accept is a protected slot of QFileDialog, so it is invoked by name.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

TEST(QtSaveFileDialog, AddsTheDefaultExtensionAndProposesTheLastName) {
    const auto folder = sqlc::testsupport::makeTempFolder();
    sqlc::app::QtSaveFileDialog dialog(nullptr);
    QStringList proposed, filters;

    dialog.setDefaultExtension("html");
    dialog.setFilters({{std::string("HTML Dosyaları"), "*.html"}});
    answerNextDialog(QString::fromStdString((folder / "rapor").string()), proposed, filters);
    ASSERT_TRUE(dialog.execute());
    EXPECT_EQ(dialog.fileName(), (folder / "rapor.html").string());
    EXPECT_EQ(filters, QStringList{QString::fromUtf8("HTML Dosyaları (*.html)")});

    dialog.setDefaultExtension("xml");
    dialog.setFilters({{std::string("XML Dosyaları"), "*.xml"}});
    // The empty name leaves the dialog's own proposal in place, which is what this round tests.
    answerNextDialog(QString(), proposed, filters);
    ASSERT_TRUE(dialog.execute());
    EXPECT_EQ(proposed.value(0).toStdString(), (folder / "rapor.html").string());
    // rapor.html already has an extension, so the new default xml is not added: neither rapor.xml
    // nor rapor.html.xml.
    EXPECT_EQ(dialog.fileName(), (folder / "rapor.html").string());
    EXPECT_EQ(filters, QStringList{QString::fromUtf8("XML Dosyaları (*.xml)")});
    std::filesystem::remove_all(folder);
}

TEST(QtSaveFileDialog, TheFileTypeChosenDecidesTheExtensionAdded) {
    const auto folder = sqlc::testsupport::makeTempFolder();
    sqlc::app::QtSaveFileDialog dialog(nullptr);
    dialog.setDefaultExtension("xls");
    dialog.setFilters({{"Excel 97-2003", "*.xls"},
                       {std::string("Excel Çalışma Kitabı"), "*.xlsx"}});
    QStringList filters;
    // Capturing by reference works because the lambda runs inside execute(), while these locals
    // still exist.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        filters = d->nameFilters();
        d->selectNameFilter(filters.value(1));
        // Selecting a filter from code does not emit filterSelected, so the signal is sent by hand
        // as a user's pick would send it.
        emit d->filterSelected(filters.value(1));
        d->selectFile(QString::fromStdString((folder / "kitap").string()));
        QMetaObject::invokeMethod(d, "accept");
    });
    ASSERT_TRUE(dialog.execute());
    EXPECT_EQ(filters, (QStringList{"Excel 97-2003 (*.xls)",
                                    QString::fromUtf8("Excel Çalışma Kitabı (*.xlsx)")}));
    // The index counts from 0, so 1 is the xlsx filter; kitap gets .xlsx from it although the
    // default extension is xls.
    EXPECT_EQ(dialog.selectedFilter(), 1);
    EXPECT_EQ(dialog.fileName(), (folder / "kitap.xlsx").string());
    std::filesystem::remove_all(folder);
}

}  // namespace
