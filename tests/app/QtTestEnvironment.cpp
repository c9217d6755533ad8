// One QApplication for all window tests, on the offscreen platform, with a
// palette whose colours the windows' export environments take.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "db/ClientLocale.h"

namespace {

class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
        // Colours unlike any default, so that tests see they come from the palette.
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Base, QColor(0xFF, 0xFE, 0xE0));
        palette.setColor(QPalette::ButtonText, QColor(0x10, 0x20, 0x30));
        palette.setColor(QPalette::Dark, QColor(0x80, 0x70, 0x00));
        QApplication::setPalette(palette);
    }
    void TearDown() override {
        delete application_;
        application_ = nullptr;
    }

  private:
    QApplication* application_ = nullptr;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
