// The window as a repairer uses it on a real database: a failed script leaves
// nothing half-done, an invalid one says why and where, Enter runs the page
// shown, an export asks before it replaces a file, failures come in boxes
// with an icon and the focus goes back to the field they are about.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <filesystem>

#include "WindowCommandFixture.h"
#include "app/QtMessagePresenter.h"
#include "app/QtSaveFileDialog.h"
#include "support/Files.h"

using namespace sqlc;
using testsupport::u;

namespace {

class WindowRepairTest : public testsupport::WindowCommandFixture {
  protected:
    QTabWidget* pages() { return window_->findChild<QTabWidget*>("PageControl1"); }
    std::string count(const std::string& where) {
        return std::string(
            testsupport::valueText(scalar("SELECT COUNT(*) FROM KISI WHERE " + where)));
    }
    void runScript(const QString& script) {
        memo("memoScript")->setPlainText(script);
        click("btnExecScript");
    }
    QString selectedScript() {
        return memo("memoScript")->textCursor().selectedText().replace(QChar(0x2029), '\n');
    }
    // Whether the beginning of the editor's selection lies in its visible area.
    bool selectionStartShown(QPlainTextEdit* editor) {
        QTextCursor start(editor->document());
        start.setPosition(editor->textCursor().selectionStart());
        return editor->viewport()->rect().contains(editor->cursorRect(start).center());
    }
    QStringList lines(const QString& text) { return text.split('\n'); }
};

const char* kRolledBack = "Script geri alındı; son COMMIT'e kadar olan değişiklikler kaldı.";

TEST_F(WindowRepairTest, FailedScriptIsRolledBackToItsLastCommitAndTheBoxSaysSo) {
    const QString failing = u("INSERT INTO YOK_TABLO VALUES (1)");
    runScript(u("INSERT INTO KISI (ID, AD) VALUES (901, 'Dokuz yüz bir');\n"
                "COMMIT;\n"
                "INSERT INTO KISI (ID, AD) VALUES (902, 'Dokuz yüz iki');\n"
                "UPDATE KISI SET AD = 'değişti' WHERE ID = 1;\n") +
              failing + ";\n");
    ASSERT_EQ(presenter_->messages.size(), 1u);
    EXPECT_EQ(presenter_->kinds.back(), core::MessageKind::failure);
    const QStringList box = lines(lastMessage());
    EXPECT_EQ(box.first(), u("Script, satır 5:"));
    EXPECT_EQ(box.last(), u(kRolledBack));
    EXPECT_NE(lastMessage().indexOf("YOK_TABLO"), -1) << lastMessage().toStdString();
    EXPECT_EQ(selectedScript(), failing);
    EXPECT_EQ(QApplication::focusWidget(), memo("memoScript"));
    // Up to the COMMIT stays; after it nothing, neither now nor after the
    // next successful command and the shutdown, which both commit.
    EXPECT_EQ(count("ID = 901"), "1");
    EXPECT_EQ(count("ID = 902"), "0");
    runSql("UPDATE KISI SET MAAS = 1 WHERE ID = 2");
    EXPECT_EQ(lastMessage(), u("SQL Kod başarıyla çalıştırıldı."));
    window_->close();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !window_->isVisible(); }));
    EXPECT_EQ(count("ID = 902"), "0");
    EXPECT_EQ(std::string(testsupport::valueText(scalar("SELECT AD FROM KISI WHERE ID = 1"))),
              testsupport::cp("Gül Şahin"));
    EXPECT_EQ(count("MAAS = 1"), "1");
}

TEST_F(WindowRepairTest, FailureInsideAnInputFileNamesTheFileAndLineAndDefinitionsStay) {
    const std::string inner = pathIn("alt.sql");
    testsupport::writeFile(inner, "INSERT INTO KISI (ID, AD) VALUES (903, 'Üç');\n"
                                  "INSERT INTO YOK_TABLO VALUES (1);\n");
    const QString input = "INPUT '" + QString::fromStdString(inner) + "'";
    runScript(u("CREATE TABLE YENI_TABLO (A INTEGER);\n") + input + ";\n");
    ASSERT_EQ(presenter_->messages.size(), 1u);
    const QStringList box = lines(lastMessage());
    EXPECT_EQ(box.first(), u("INPUT dosyası \"") + QString::fromStdString(inner) + u("\", satır 2:"));
    // The table was committed as it was made; the box says what stayed.
    EXPECT_EQ(box.last(), u(kRolledBack) +
                              u(" Tablo, alan gibi tanım komutları (CREATE, ALTER, DROP…) "
                                "çalıştıkları anda onaylandığı için kaldı."));
    EXPECT_EQ(selectedScript(), input);
    EXPECT_EQ(count("ID = 903"), "0");
    EXPECT_EQ(std::string(testsupport::valueText(scalar(
                  "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'YENI_TABLO'"))),
              "1");
}

TEST_F(WindowRepairTest, InvalidScriptSaysWhyAndWhereAndSelectsTheWholeStatement) {
    struct Case {
        const char* name;
        QString script;
        QString status;  // the beginning of the status line
        QString statusEnd;
        QString selected;
    };
    const QString unclosed = u("INSERT INTO KISI (ID, AD) VALUES (5, 'Beş);\nCOMMIT;");
    const Case cases[] = {
        {"misspelt keyword", u("COMMIT;\nINSERTT INTO KISI (ID) VALUES (5);\nCOMMIT;\n"),
         u("Geçersiz ifade · satır 2"), "", u("INSERTT INTO KISI (ID) VALUES (5)")},
        {"unclosed quote", u("INSERT INTO KISI (ID, AD) VALUES (6, 'Altı');\n") + unclosed + "\n",
         u("Kapanmamış tırnak · satır 2"), "", unclosed},  // up to the end of the text
        {"unclosed comment", u("COMMIT;\n/* açık\nyorum"), u("Kapanmamış yorum · satır 2"), "",
         u("/* açık\nyorum")},
        {"missing INPUT file", u("COMMIT;\nINPUT 'yok.sql';\n"),
         u("INPUT dosyası açılamadı: \"yok.sql\" ("), u(") · satır 2"), u("INPUT 'yok.sql'")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter_->messages.clear();
        pages()->setCurrentIndex(2);
        runScript(c.script);
        // No box; the status line tells, the statement is selected.
        EXPECT_TRUE(presenter_->messages.empty());
        const QString status = window_->statusText();
        EXPECT_TRUE(status.startsWith(c.status)) << status.toStdString();
        EXPECT_TRUE(status.endsWith(c.statusEnd.isEmpty() ? c.status : c.statusEnd))
            << status.toStdString();
        EXPECT_EQ(selectedScript().toStdString(), c.selected.toStdString());
        EXPECT_EQ(QApplication::focusWidget(), memo("memoScript"));
    }
    // Validation covers the whole script: nothing ran.
    EXPECT_EQ(count("ID IN (5, 6)"), "0");
}

TEST_F(WindowRepairTest, InvalidStatementFarDownIsScrolledIntoView) {
    QString script;
    for (int i = 0; i < 300; ++i)
        script += u("INSERT INTO KISI (ID, AD) VALUES (%1, 'Satır %1');\n").arg(1000 + i);
    script += u("INSERTT INTO KISI (ID) VALUES (5);\n");
    for (int i = 0; i < 300; ++i) script += u("COMMIT;\n");
    runScript(script);
    EXPECT_TRUE(window_->statusText().endsWith(u("satır 301"))) << window_->statusText().toStdString();
    EXPECT_EQ(selectedScript(), u("INSERTT INTO KISI (ID) VALUES (5)"));
    EXPECT_TRUE(selectionStartShown(memo("memoScript")));
}

TEST_F(WindowRepairTest, EnterInTheFileEditRunsThePageShownAndNothingOnTheResultPage) {
    QApplication::setActiveWindow(window_.get());
    memo("memoSQL")->setPlainText("UPDATE KISI SET AD = 'SQL' WHERE ID = 1");
    memo("memoScript")->setPlainText("UPDATE KISI SET AD = 'Script' WHERE ID = 2;");
    const struct {
        int page;
        const char* message;  // nullptr: nothing runs
        const char* where;
    } cases[] = {{1, nullptr, "AD IN ('SQL', 'Script')"},
                 {2, "Script başarıyla çalıştırıldı.", "AD = 'Script'"},
                 {0, "SQL Kod başarıyla çalıştırıldı.", "AD = 'SQL'"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        pages()->setCurrentIndex(c.page);
        const size_t shown = presenter_->messages.size();
        edit("FilenameEdit1")->setFocus();
        QTest::keyClick(edit("FilenameEdit1"), Qt::Key_Return);
        ASSERT_TRUE(testsupport::waitIdle(*window_));
        if (!c.message) {
            EXPECT_EQ(presenter_->messages.size(), shown);
            EXPECT_EQ(count(c.where), "0");
            continue;
        }
        ASSERT_EQ(presenter_->messages.size(), shown + 1);
        EXPECT_EQ(lastMessage(), u(c.message));
        EXPECT_EQ(count(c.where), "1");
    }
}

TEST_F(WindowRepairTest, ExportAsksBeforeReplacingTheFileItWillWrite) {
    runSql("SELECT ID, AD FROM KISI ORDER BY ID");
    testsupport::writeFile(pathIn("rapor.html"), "eski");
    // A name typed with another extension is written as .html: that file is
    // the one asked about. "No" shows the dialog again, and another name is chosen.
    dialog_->answer = pathIn("rapor.dat");
    dialog_->onReplace = [this](const std::string&) {
        dialog_->answer = pathIn("yeni");
        return false;
    };
    click("ExportHTML");
    ASSERT_EQ(dialog_->askedToReplace, std::vector<std::string>{pathIn("rapor.html")});
    EXPECT_EQ(dialog_->shown, 2);
    EXPECT_EQ(testsupport::readFile(pathIn("rapor.html")), "eski");
    EXPECT_TRUE(std::filesystem::exists(pathIn("yeni.html")));
    // "Yes" replaces it; a new file is not asked about.
    dialog_->onReplace = nullptr;
    dialog_->answer = pathIn("rapor.html");
    click("ExportHTML");
    EXPECT_EQ(dialog_->askedToReplace.size(), 2u);
    EXPECT_NE(testsupport::readFile(pathIn("rapor.html")), "eski");
    dialog_->answer = pathIn("baska.txt");
    click("ExportTEXT");
    EXPECT_EQ(dialog_->askedToReplace.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(pathIn("baska.txt")));
    EXPECT_TRUE(presenter_->errors.empty());
}

TEST_F(WindowRepairTest, FocusGoesToTheFieldTheMessageIsAbout) {
    QApplication::setActiveWindow(window_.get());
    const struct {
        const char* name;
        QString path;
        int page;
        QString text;
        core::MessageKind kind;
        const char* focus;
    } cases[] = {
        {"no database file", "  ", 0, "SELECT 1 FROM RDB$DATABASE", core::MessageKind::warning,
         "FilenameEdit1"},
        {"no SQL", "", 0, "", core::MessageKind::warning, "memoSQL"},
        {"no script", "", 2, "", core::MessageKind::warning, "memoScript"},
        {"failed statement", "", 0, "SELECT YOK FROM KISI", core::MessageKind::failure,
         "memoSQL"},
        {"no such database", "/yok/yok.fdb", 0, "SELECT 1 FROM RDB$DATABASE",
         core::MessageKind::failure, "FilenameEdit1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        edit("FilenameEdit1")->setText(c.path.isEmpty() ? QString::fromStdString(path()) : c.path);
        pages()->setCurrentIndex(c.page);
        memo(c.page == 0 ? "memoSQL" : "memoScript")->setPlainText(c.text);
        button("Button2")->setFocus();
        click(c.page == 0 ? "btnExecSQL" : "btnExecScript");
        EXPECT_EQ(presenter_->kinds.back(), c.kind);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
    }
}

// Finds the message box the code under test opens, reads it and presses one
// of its buttons.
class BoxWatch {
  public:
    explicit BoxWatch(QMessageBox::StandardButton press) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, press] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible()) continue;
                text = box->text();
                icon = box->icon();
                defaultButton = box->standardButton(box->defaultButton());
                box->button(press)->click();
            }
        });
        timer_.start();
    }
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;

  private:
    QTimer timer_;
};

TEST(WindowBoxes, FailuresAndWarningsCarryTheirIcons) {
    app::QtMessagePresenter presenter;
    const struct {
        core::MessageKind kind;
        QMessageBox::Icon icon;
    } cases[] = {{core::MessageKind::plain, QMessageBox::NoIcon},
                 {core::MessageKind::warning, QMessageBox::Warning},
                 {core::MessageKind::failure, QMessageBox::Critical}};
    for (const auto& c : cases) {
        BoxWatch watch(QMessageBox::Ok);
        presenter.present(c.kind, "Metin", "");
        EXPECT_EQ(watch.text, "Metin");
        EXPECT_EQ(watch.icon, c.icon);
    }
}

TEST(WindowBoxes, SaveDialogAsksWithTheFileNameAndNoAsItsDefault) {
    QWidget parent;
    app::QtSaveFileDialog dialog(&parent);
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        BoxWatch watch(answer);
        EXPECT_EQ(dialog.confirmReplace("/tmp/klasör/rapor.html"), answer == QMessageBox::Yes);
        EXPECT_EQ(watch.text, u("\"rapor.html\" adlı dosya zaten var.\nDeğiştirmek istiyor musunuz?"));
        EXPECT_EQ(watch.defaultButton, QMessageBox::No);
    }
}

}  // namespace
