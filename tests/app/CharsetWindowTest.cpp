// The window over databases in other character sets: every text shown in the
// grid exactly (CHAR columns keep their padding), copied to the clipboard as
// shown, and a row typed into the SQL editor stored and read back unchanged.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "WindowWait.h"
#include "app/MainWindow.h"
#include "app/ResultModel.h"
#include "app/Startup.h"
#include "support/CharsetDatabases.h"
#include "support/Recorders.h"

using namespace sqlc;

namespace {

using testsupport::CharsetDatabase;
using testsupport::CharsetRow;

QString q(const std::string& utf8) { return QString::fromStdString(utf8); }

// SetUp gives each test a fresh database in its own folder and a window with that path filled in.
// The presenter is handed over to the window and the fixture keeps a plain pointer, so presenter_
// may be used only while window_ lives.
class CharsetWindowTest : public ::testing::TestWithParam<CharsetDatabase> {
  protected:
    void SetUp() override {
        // The process id and the database name keep test processes running side by side out of
        // each other's folders. Removing the folder first clears what an earlier process with the
        // same id left.
        folder_ = std::filesystem::temp_directory_path() /
                  ("sqlc-charset-window-" + std::to_string(::getpid()) + "-" + GetParam().name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        const std::string path = (folder_ / "db.fdb").string();
        testsupport::makeCharsetDatabase(GetParam(), path, folder_);
        // A fatal failure inside makeCharsetDatabase returns only from that function, so it is
        // asked for here. GoogleTest then skips the test body but still calls TearDown, where
        // resetting the null window_ does nothing.
        if (HasFatalFailure()) return;
        auto presenter = std::make_unique<testsupport::RecordingPresenter>();
        presenter_ = presenter.get();
        window_ =
            std::make_unique<app::MainWindow>(app::exportEnvironment(), std::move(presenter),
                                              std::make_unique<testsupport::ScriptedSaveDialog>());
        window_->show();
        window_->findChild<QLineEdit*>("FilenameEdit1")->setText(q(path));
    }
    void TearDown() override {
        window_.reset();
        std::filesystem::remove_all(folder_);
    }

    // Expects exactly one message, the success text, and clears the list afterwards; otherwise the
    // next call would find two. A failed ASSERT leaves only runSql, and the calling test goes on.
    void runSql(const std::string& sql) {
        window_->findChild<QPlainTextEdit*>("memoSQL")->setPlainText(q(sql));
        window_->findChild<QPushButton*>("btnExecSQL")->click();
        ASSERT_TRUE(testsupport::waitIdle(*window_));
        ASSERT_EQ(presenter_->messages,
                  std::vector<std::string>{"SQL Kod başarıyla çalıştırıldı."});
        presenter_->messages.clear();
    }
    QString cell(int row, int column) {
        app::ResultModel& m = window_->resultModel();
        return m.data(m.index(row, column), Qt::DisplayRole).toString();
    }

    std::filesystem::path folder_;
    std::unique_ptr<app::MainWindow> window_;
    testsupport::RecordingPresenter* presenter_ = nullptr;
};

TEST_P(CharsetWindowTest, GridAndCopyShowEveryTextAndTypedTextIsStoredExactly) {
    const CharsetDatabase& d = GetParam();
    runSql("SELECT ID, AD, KOD FROM P ORDER BY ID");
    ASSERT_EQ(window_->resultModel().rowCount(), static_cast<int>(d.rows.size()));
    // Expected are a header line and one line per row, tabs between the cells and a line feed
    // after each line, the last included. The ID is written as i + 1, so the rows must be numbered
    // from 1 without gaps.
    QString copied = "ID\tAD\tKOD\n";
    for (size_t i = 0; i < d.rows.size(); ++i) {
        const int r = static_cast<int>(i);
        const CharsetRow& row = d.rows[i];
        EXPECT_EQ(cell(r, 1), q(row.ad)) << r;
        EXPECT_EQ(cell(r, 2), q(testsupport::paddedText(row.kod, 4))) << r;
        copied += QString::number(r + 1) + '\t' + q(row.ad) + '\t' +
                  q(testsupport::paddedText(row.kod, 4)) + '\n';
    }
    auto* grid = window_->findChild<QTableView*>("Grid1");
    grid->setFocus();
    grid->selectAll();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), copied);

    // The first row's texts typed into the editor go back into the table and
    // come out as they were.
    const CharsetRow& first = d.rows.front();
    // The texts go between the apostrophes as they are, so the first row's must hold none. ID 99
    // must still be free for the SELECT below to give one row.
    runSql("INSERT INTO P VALUES (99, '" + first.ad + "', '" + first.kod + "')");
    runSql("SELECT AD, KOD FROM P WHERE ID = 99");
    ASSERT_EQ(window_->resultModel().rowCount(), 1);
    EXPECT_EQ(cell(0, 0), q(first.ad));
    EXPECT_EQ(cell(0, 1), q(testsupport::paddedText(first.kod, 4)));
}

INSTANTIATE_TEST_SUITE_P(Databases, CharsetWindowTest,
                         ::testing::ValuesIn(testsupport::charsetDatabases()),
                         testsupport::charsetDatabaseName);

}  // namespace
