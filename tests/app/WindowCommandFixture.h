// The window over a real database file with the KISI table, a recording
// presenter and a save dialog that answers by itself; helpers that click and
// wait for the job the click started.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <memory>

#include "WindowWait.h"
#include "app/MainWindow.h"
#include "app/ResultModel.h"
#include "app/Startup.h"
#include "common/CodePage.h"
#include "support/KisiTableTest.h"
#include "support/Recorders.h"

namespace sqlc::testsupport {

// Shows one real main window per test and drives it the way a user does, finding widgets by object
// name and reading results back from the model and the recorded messages. The window owns the
// presenter and the dialog; the fixture keeps raw pointers to them, so a test sets the dialog's
// answer before a click and reads the messages after the wait.
inline QString u(const char* utf8) { return QString::fromUtf8(utf8); }

class WindowCommandFixture : public KisiTableTest {
  protected:
    void SetUp() override {
        KisiTableTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it is checked
        // here before a window is built on a missing database.
        if (HasFatalFailure()) return;
        auto presenter = std::make_unique<RecordingPresenter>();
        auto dialog = std::make_unique<ScriptedSaveDialog>();
        // Taken before the move below empties the unique_ptr; valid only until window_ is reset.
        presenter_ = presenter.get();
        dialog_ = dialog.get();
        window_ = std::make_unique<app::MainWindow>(app::exportEnvironment(), std::move(presenter),
                                                    std::move(dialog));
        window_->show();
        edit("FilenameEdit1")->setText(QString::fromStdString(path()));
    }
    void TearDown() override {
        // The window goes before the base class tears down the database it works on.
        window_.reset();
        KisiTableTest::TearDown();
    }

    QLineEdit* edit(const char* name) { return window_->findChild<QLineEdit*>(name); }
    QPlainTextEdit* memo(const char* name) { return window_->findChild<QPlainTextEdit*>(name); }
    QPushButton* button(const char* name) { return window_->findChild<QPushButton*>(name); }
    QTableView* grid() { return window_->findChild<QTableView*>("Grid1"); }
    app::ResultModel& model() { return window_->resultModel(); }

    void runSql(const QString& sql) {
        memo("memoSQL")->setPlainText(sql);
        click("btnExecSQL");
    }
    // Clicks and waits for the job the click started.
    void click(const char* name) {
        button(name)->click();
        ASSERT_TRUE(waitIdle(*window_)) << name;
    }
    QString lastMessage() const {
        return presenter_->messages.empty()
                   ? QString()
                   : QString::fromStdString(std::string(presenter_->messages.back()));
    }
    QString cell(int row, int column) {
        return model().data(model().index(row, column), Qt::DisplayRole).toString();
    }
    void fetchShownRows() {
        // Each round waits for its batch, since the next canFetchMore depends on it.
        while (model().canFetchMore({})) {
            model().fetchMore({});
            ASSERT_TRUE(waitIdle(*window_));
        }
    }

    std::unique_ptr<app::MainWindow> window_;
    RecordingPresenter* presenter_ = nullptr;
    ScriptedSaveDialog* dialog_ = nullptr;
};

}  // namespace sqlc::testsupport
