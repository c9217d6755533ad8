// The window while its commands run on the worker: the event loop keeps
// running, İptal stops a statement and undoes its work, a cancelled export
// keeps the old file, the status line, keys, copying from the grid, closing
// while a command runs, and the details of a failed connect.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "WindowCommandFixture.h"
#include "app/QtMessagePresenter.h"
#include "app/Startup.h"
#include "app/TerminationSignals.h"
#include "tests/support/LoopWatch.h"

using namespace sqlc;
using testsupport::u;

namespace {

// Changes a row, then counts far longer than a test waits.
const QString kEndlessChange =
    "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
    "UPDATE KISI SET AD = 'değişti' WHERE ID = 1; "
    "WHILE (I < 2000000000) DO I = I + 1; END";
// 1,000,000 rows.
const QString kMillionRows =
    "WITH RECURSIVE N (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N "
    "WHERE I < 1000) SELECT A.I * 1000 + B.I AS K, 'satır ' || A.I AS T FROM N A, N B";

using testsupport::readFile;

class MainWindowBackgroundTest : public testsupport::WindowCommandFixture {
  protected:
    std::string firstName() {
        return std::string(
            testsupport::valueText(scalar("SELECT AD FROM KISI WHERE ID = 1")));
    }
    QString status() const { return window_->statusText(); }
    QTabWidget* pages() { return window_->findChild<QTabWidget*>("PageControl1"); }
    // A number as the status line writes it in this locale.
    static QString number(qint64 n) {
        QLocale locale = QLocale::system();
        locale.setNumberOptions({});
        return locale.toString(n);
    }
    static QString seconds(bool last = true) {
        return " · \\d+" + QRegularExpression::escape(QLocale::system().decimalPoint()) +
               (last ? "\\d sn$" : "\\d sn");
    }
    // The page counts a SQL run ends its status with.
    static QString counts() { return u(" · \\d[\\d.,]* okuma, \\d[\\d.,]* erişim$"); }
};

TEST_F(MainWindowBackgroundTest, LongStatementLeavesTheLoopFreeAndCancelUndoesIt) {
    memo("memoSQL")->setPlainText(kEndlessChange);
    testsupport::LoopWatch watch;
    button("btnExecSQL")->click();
    ASSERT_TRUE(window_->busy());
    // The buttons that start commands and the file edit wait; İptal is there.
    EXPECT_FALSE(button("btnExecSQL")->isEnabled());
    EXPECT_FALSE(button("ExportTEXT")->isEnabled());
    EXPECT_FALSE(edit("FilenameEdit1")->isEnabled());
    EXPECT_TRUE(button("btnCancel")->isVisible());
    EXPECT_TRUE(button("Button2")->isEnabled());
    // Pages can be switched while it runs.
    pages()->setCurrentIndex(2);
    testsupport::waitUntil([] { return false; }, 1500);
    EXPECT_TRUE(window_->busy());
    EXPECT_TRUE(status().startsWith(u("SQL çalışıyor…"))) << status().toStdString();
    // A loose bound: the loop is never held by the statement.
    EXPECT_LT(watch.longestMs(), 1000);

    QElapsedTimer sinceCancel;
    sinceCancel.start();
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    ASSERT_TRUE(testsupport::waitIdle(*window_));
    std::cout << "cancel took " << sinceCancel.elapsed() << " ms\n";
    EXPECT_EQ(lastMessage(), u("İşlem iptal edildi."));
    EXPECT_TRUE(presenter_->errors.empty());
    EXPECT_TRUE(status().startsWith(u("İptal edildi"))) << status().toStdString();
    EXPECT_FALSE(button("btnCancel")->isVisible());
    EXPECT_TRUE(button("btnExecSQL")->isEnabled());
    EXPECT_EQ(firstName(), "Gül Şahin");

    // The program goes on: the next command runs on the same connection.
    runSql("UPDATE KISI SET AD = AD WHERE ID <= 2");
    EXPECT_EQ(lastMessage(), u("SQL Kod başarıyla çalıştırıldı."));
    EXPECT_TRUE(QRegularExpression(u("^2 satır etkilendi") + seconds(false) + counts())
                    .match(status())
                    .hasMatch())
        << status().toStdString();
}

TEST_F(MainWindowBackgroundTest, CancelledExportKeepsTheOldFileAndLeavesNoTemporaryFile) {
    runSql(kMillionRows);
    const std::filesystem::path target = pathIn("rapor.txt");
    testsupport::writeFile(target, "eski rapor\n");
    dialog_->answer = target.string();
    button("ExportTEXT")->click();
    ASSERT_TRUE(window_->busy());
    // Somewhere in the rows: fetching the rest or reading them for the file.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return window_->session().runControl().done() > 1000 || !window_->busy(); }));
    button("btnCancel")->click();
    ASSERT_TRUE(testsupport::waitIdle(*window_));
    EXPECT_EQ(lastMessage(), u("İşlem iptal edildi."));
    EXPECT_TRUE(presenter_->errors.empty());
    EXPECT_EQ(readFile(target), "eski rapor\n");
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
        EXPECT_TRUE(entry.path().extension() != ".tmp" &&
                    entry.path().filename().string().find("rapor.txt.") == std::string::npos)
            << entry.path();
}

TEST_F(MainWindowBackgroundTest, StatusLineAfterASelectTheEndOfTheResultAnExportAndAScript) {
    runSql(kMillionRows);
    EXPECT_EQ(pages()->currentIndex(), 1);
    EXPECT_TRUE(QRegularExpression(u("^256 satır getirildi, devamı var") + counts())
                    .match(status())
                    .hasMatch())
        << status().toStdString();
    // Ctrl+End fetches the rest in the background.
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::waitIdle(*window_));
    EXPECT_EQ(model().rowCount(), 1000000);
    EXPECT_FALSE(model().hasMoreRows());
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(number(1000000)) + u(" satır") +
                                   seconds())
                    .match(status())
                    .hasMatch())
        << status().toStdString();

    dialog_->answer = pathIn("rapor.txt");
    click("ExportTEXT");
    EXPECT_TRUE(presenter_->errors.empty());
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(number(1000000)) +
                                   u(" satır dışa aktarıldı") + seconds())
                    .match(status())
                    .hasMatch())
        << status().toStdString();

    memo("memoScript")
        ->setPlainText(u("INSERT INTO KISI (ID, AD) VALUES (7, 'Şükrü');\n"
                         "UPDATE KISI SET AD = 'Çiğdem' WHERE ID = 7;\n"
                         "DELETE FROM KISI WHERE ID = 7;\n"));
    click("btnExecScript");
    EXPECT_EQ(lastMessage(), u("Script başarıyla çalıştırıldı."));
    EXPECT_TRUE(QRegularExpression(u("^Script: 3 ifade çalıştırıldı") + seconds())
                    .match(status())
                    .hasMatch())
        << status().toStdString();
}

TEST_F(MainWindowBackgroundTest, TimeShownLeavesOutTheTimeABoxWaitedForTheUser) {
    // The user reads the success box for 1.5 s; the select itself is quick.
    presenter_->onMessage = [] { QThread::msleep(1500); };
    runSql("SELECT ID, AD FROM KISI");
    ASSERT_EQ(lastMessage(), u("SQL Kod başarıyla çalıştırıldı."));
    const QRegularExpression quick(
        "^" + QRegularExpression::escape(number(model().rowCount())) + u(" satır · 0") +
        QRegularExpression::escape(QLocale::system().decimalPoint()) + "\\d sn" + counts());
    EXPECT_TRUE(quick.match(status()).hasMatch()) << status().toStdString();
}

TEST_F(MainWindowBackgroundTest, CtrlCCopiesTheSelectedCellsAsTabSeparatedLines) {
    runSql("SELECT ID, AD, MAAS FROM KISI ORDER BY ID");
    QApplication::clipboard()->clear();
    grid()->setFocus();
    const struct {
        const char* name;
        std::function<void()> select;
        QString expected;
    } cases[] = {
        {"whole columns bring their captions",
         [&] {
             grid()->selectColumn(1);
             grid()->selectionModel()->select(
                 model().index(0, 2), QItemSelectionModel::Select | QItemSelectionModel::Columns);
         },
         u("AD\tMAAS\nGül Şahin\t") + number(1234) + QLocale::system().decimalPoint() + "50\n" +
             u("İsmail Çağlar\t\n")},
        {"single cells, NULL as an empty field",
         [&] {
             grid()->clearSelection();
             grid()->selectionModel()->select(model().index(1, 0), QItemSelectionModel::Select);
             grid()->selectionModel()->select(model().index(1, 2), QItemSelectionModel::Select);
         },
         "2\t\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.select();
        QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), c.expected);
    }
}

TEST_F(MainWindowBackgroundTest, KeysRunThePageShownAndTabLeavesTheEditors) {
    QApplication::setActiveWindow(window_.get());
    // Tab and Shift+Tab leave the SQL editor; Ctrl+Tab types a tab.
    memo("memoSQL")->setFocus();
    QTest::keyClick(memo("memoSQL"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), button("btnExecSQL"));
    QTest::keyClick(button("btnExecSQL"), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), memo("memoSQL"));
    QTest::keyClick(memo("memoSQL"), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(memo("memoSQL")->toPlainText(), "\t");
    EXPECT_EQ(pages()->currentIndex(), 0);

    // F5 on the SQL page runs the SQL command.
    memo("memoSQL")->setPlainText("UPDATE KISI SET AD = AD WHERE ID = 1");
    QTest::keyClick(memo("memoSQL"), Qt::Key_F5);
    ASSERT_TRUE(testsupport::waitIdle(*window_));
    EXPECT_EQ(lastMessage(), u("SQL Kod başarıyla çalıştırıldı."));

    // Ctrl+Enter on the script page runs the script.
    pages()->setCurrentIndex(2);
    memo("memoScript")->setPlainText(u("INSERT INTO KISI (ID, AD) VALUES (9, 'Dokuz');\n"));
    memo("memoScript")->setFocus();
    QTest::keyClick(memo("memoScript"), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::waitIdle(*window_));
    EXPECT_EQ(lastMessage(), u("Script başarıyla çalıştırıldı."));
    EXPECT_EQ(testsupport::valueText(scalar("SELECT COUNT(*) FROM KISI WHERE ID = 9")), "1");
}

TEST_F(MainWindowBackgroundTest, ClosingWhileAStatementRunsCancelsItThenShutsDown) {
    memo("memoSQL")->setPlainText(kEndlessChange);
    button("btnExecSQL")->click();
    testsupport::waitUntil([] { return false; }, 500);
    ASSERT_TRUE(window_->busy());
    window_->close();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !window_->isVisible(); }));
    EXPECT_FALSE(window_->session().connection().connected());
    EXPECT_TRUE(presenter_->errors.empty());
    EXPECT_EQ(firstName(), "Gül Şahin");
}

TEST_F(MainWindowBackgroundTest, TerminationSignalRunsTheShutdownAndEndsWithItsStatus) {
    app::TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &app::TerminationSignals::received, window_.get(),
                     &app::MainWindow::terminate);
    // The shutdown runs in order: the connection closes, the work done stays.
    runSql("UPDATE KISI SET AD = 'Dokuz' WHERE ID = 2");
    std::raise(SIGTERM);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !window_->isVisible(); }));
    EXPECT_EQ(window_->exitStatus(), 128 + SIGTERM);
    EXPECT_FALSE(window_->session().connection().connected());
    EXPECT_EQ(testsupport::valueText(scalar("SELECT COUNT(*) FROM KISI WHERE AD = 'Dokuz'")), "1");
}

TEST_F(MainWindowBackgroundTest, FailedConnectKeepsItsLineAndGivesTheReasonWithoutThePassword) {
    // A port nobody listens on: the server's reason differs from a bad file's.
    edit("FilenameEdit1")->setText("127.0.0.1/1:/tmp/yok.fdb");
    runSql("SELECT 1 FROM RDB$DATABASE");
    EXPECT_EQ(lastMessage(), u("Data Dosyasına Bağlanılamadı!"));
    ASSERT_EQ(presenter_->details.size(), 1u);
    EXPECT_FALSE(presenter_->details[0].empty());
    const std::string password = window_->session().connection().param("password");
    ASSERT_FALSE(password.empty());
    EXPECT_EQ(presenter_->details[0].find(password), std::string::npos);
    EXPECT_TRUE(status().startsWith(u("Hata"))) << status().toStdString();
}

// The message box of the window: the fixed line, the reason as its
// expandable details, texts that can be selected.
TEST(QtMessagePresenter, DetailsAreTheExpandablePartOfTheSameBox) {
    app::QtMessagePresenter presenter;
    QString text, details;
    Qt::TextInteractionFlags flags;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            text = box->text();
            details = box->detailedText();
            flags = box->textInteractionFlags();
            box->accept();
        }
    });
    look.start();
    presenter.showMessageWithDetails(std::string("Data Dosyasına Bağlanılamadı!"),
                                     std::string("Unable to complete network request"));
    EXPECT_EQ(text, u("Data Dosyasına Bağlanılamadı!"));
    EXPECT_EQ(details, "Unable to complete network request");
    EXPECT_TRUE(flags & Qt::TextSelectableByMouse);
}

// Standard dialogs and buttons speak the session's language.
TEST(ToolkitTranslations, FollowTheSystemLocale) {
    const bool turkish = QLocale::system().language() == QLocale::Turkish;
    EXPECT_EQ(app::installToolkitTranslations(*QCoreApplication::instance()), turkish);
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    EXPECT_EQ(cancel, turkish ? u("İptal") : u("Cancel"));
}

TEST_F(MainWindowBackgroundTest, TerminationSignalClosesAnOpenMessageBoxAndShutsDown) {
    // A window with real message boxes: the success box is open (its command
    // waits for it) when SIGTERM comes. Once it was ignored until someone
    // closed the box, and the database stayed attached.
    app::MainWindow window(app::exportEnvironment(), std::make_unique<app::QtMessagePresenter>(),
                           std::make_unique<testsupport::ScriptedSaveDialog>());
    window.show();
    window.selectDatabase(QString::fromStdString(path()));
    app::TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &app::TerminationSignals::received, &window,
                     &app::MainWindow::terminate);
    bool raised = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&raised] {
        if (!raised && qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            raised = true;
            std::raise(SIGTERM);
        }
    });
    watch.start(20);
    window.findChild<QPlainTextEdit*>("memoSQL")->setPlainText(
        u("UPDATE KISI SET AD = 'Kapandı' WHERE ID = 1"));
    window.findChild<QPushButton*>("btnExecSQL")->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !window.isVisible(); }));
    EXPECT_TRUE(raised);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(window.exitStatus(), 128 + SIGTERM);
    EXPECT_FALSE(window.session().connection().connected());
    EXPECT_EQ(firstName(), "Kapandı");
}

}  // namespace
