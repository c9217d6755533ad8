// What the window remembers between runs: the databases it connected to (in
// the path field's list), its place and size, both editors' text and zoom;
// never the password. A damaged or unreadable memory file does not stop it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QTest>
#include <filesystem>

#include "WindowCommandFixture.h"
#include "app/CodeEditor.h"
#include "app/FileNameEdit.h"
#include "core/ConnectionSettings.h"
#include "core/WorkMemory.h"
#include "support/Files.h"

using namespace sqlc;
using testsupport::u;

namespace {

class WindowMemoryTest : public testsupport::WindowCommandFixture {
  protected:
    app::FileNameEdit* pathField(app::MainWindow& window) {
        return window.findChild<app::FileNameEdit*>("FilenameEdit1");
    }
    // Closes the window as "Çıkış" does and waits until it is gone.
    void closeWindow() {
        window_->close();
        ASSERT_TRUE(testsupport::waitUntil([&] { return !window_->isVisible(); }));
    }
    std::unique_ptr<app::MainWindow> newWindow() {
        auto window = std::make_unique<app::MainWindow>(
            app::exportEnvironment(), std::make_unique<testsupport::RecordingPresenter>(),
            std::make_unique<testsupport::ScriptedSaveDialog>());
        window->show();
        return window;
    }
};

TEST_F(WindowMemoryTest, DatabasesPlaceSizeAndTextsSurviveARestart) {
    const QString database = QString::fromStdString(path());
    runSql(u("SELECT AD FROM KISI"));
    // Remembered as soon as the command connected.
    const std::string file = core::WorkMemory::defaultPath();
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(pathField(*window_)->recentPaths(), QStringList{database});
    memo("memoSQL")->setPlainText(u("SELECT AD FROM KİŞİ\n-- son satır"));
    memo("memoScript")->setPlainText(u("SET TERM ^ ;\nEXECUTE BLOCK AS BEGIN END^"));
    window_->findChild<app::CodeEditor*>("memoScript")->setZoomSteps(2);
    window_->resize(700, 520);
    window_->move(40, 30);
    const QRect placed = window_->geometry();
    closeWindow();

    auto again = newWindow();
    EXPECT_EQ(again->geometry(), placed);
    EXPECT_EQ(again->findChild<QPlainTextEdit*>("memoSQL")->toPlainText(),
              u("SELECT AD FROM KİŞİ\n-- son satır"));
    EXPECT_EQ(again->findChild<QPlainTextEdit*>("memoScript")->toPlainText(),
              u("SET TERM ^ ;\nEXECUTE BLOCK AS BEGIN END^"));
    EXPECT_EQ(again->findChild<app::CodeEditor*>("memoScript")->zoomSteps(), 2);
    EXPECT_EQ(again->findChild<app::CodeEditor*>("memoSQL")->zoomSteps(), 0);
    // The path field starts empty; the database is in its list.
    app::FileNameEdit* field = pathField(*again);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(field->recentPaths(), QStringList{database});
    EXPECT_TRUE(field->recentAction()->isVisible());
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Down);
    QAbstractItemView* list = field->completer()->popup();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->model()->rowCount(), 1);
    list->hide();
    // Never the password.
    const std::string password = core::ConnectionSettings::fromEnvironment().password;
    ASSERT_FALSE(password.empty());
    EXPECT_EQ(testsupport::readFile(file).find(password), std::string::npos);
}

TEST_F(WindowMemoryTest, ADamagedOrUnreadableMemoryDoesNotStopTheWindow) {
    const std::filesystem::path file = core::WorkMemory::defaultPath();
    std::filesystem::create_directories(file.parent_path());
    const struct {
        const char* name;
        std::string bytes;  // empty: a folder in the file's place
    } cases[] = {
        {"garbage", std::string("\x00\xFF\x13window=%%%\nsql=\\", 18)},
        {"bad geometry", "window=bm90IGEgZ2VvbWV0cnk=\nsqlZoom=99999\nsql=SELECT 1\n"},
        {"folder", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(file);
        if (c.bytes.empty())
            std::filesystem::create_directory(file);
        else
            testsupport::writeFile(file, c.bytes);
        auto window = newWindow();
        EXPECT_TRUE(window->isVisible());
        EXPECT_GE(window->width(), app::MainWindow::kClientWidth);
        // What could be read is there.
        if (std::string(c.name) == "bad geometry") {
            EXPECT_EQ(window->findChild<QPlainTextEdit*>("memoSQL")->toPlainText(), "SELECT 1");
            EXPECT_LE(window->findChild<app::CodeEditor*>("memoSQL")->font().pointSize(), 40);
        }
    }
    std::filesystem::remove_all(file);
}

}  // namespace
