// One QApplication for all window tests, on the offscreen platform (its
// usual screen, or with SQLC_TEST_SCALED_SCREEN a laptop's at scale factor 2),
// with a dark palette that the windows' exports must not take. Each test gets
// an empty configuration folder of its own, so that no window remembers the
// work of another test or of the user running the tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include <memory>

#include "db/ClientLocale.h"
#include "support/Files.h"

namespace {

class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
#ifdef SQLC_TEST_SCALED_SCREEN
        // A 1366 × 768 laptop screen at scale factor 2, as a user with poor
        // eyesight sets it.
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SQLC_TEST_SCALED_SCREEN);
        qputenv("QT_SCALE_FACTOR", "2");
#else
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
        // A run in a given session (e.g. Turkish) sets the locale the
        // application takes from the environment.
        if (const QByteArray locale = qgetenv("SQLC_TEST_LOCALE"); !locale.isEmpty()) {
            qputenv("LC_ALL", locale);
            qputenv("LANG", locale);
        }
        static int argc = 1;
        static char name[] = "app_gui_tests";
        static char* argv[] = {name, nullptr};
        application_ = new QApplication(argc, argv);
        QApplication::setApplicationName(QString::fromUtf8("SQL Çalıştır"));
        // As at program start: before the window's worker thread exists.
        sqlc::db::useClientLocale();
        // A dark desktop palette, as a user's may be: the window's exports
        // must stay dark text on a white fill all the same.
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
        palette.setColor(QPalette::WindowText, Qt::white);
        palette.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
        palette.setColor(QPalette::Text, Qt::white);
        palette.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
        palette.setColor(QPalette::ButtonText, Qt::white);
        palette.setColor(QPalette::Dark, QColor(0x23, 0x23, 0x23));
        QApplication::setPalette(palette);
    }
    void TearDown() override {
        delete application_;
        application_ = nullptr;
    }

  private:
    QApplication* application_ = nullptr;
};

class FreshConfigFolder : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo&) override {
        folder_ = std::make_unique<sqlc::testsupport::TempFolder>("sqlc-config-");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder_->path().string()));
    }
    void OnTestEnd(const ::testing::TestInfo&) override { folder_.reset(); }

  private:
    std::unique_ptr<sqlc::testsupport::TempFolder> folder_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
const bool configFolders = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshConfigFolder);
    return true;
}();

}  // namespace
