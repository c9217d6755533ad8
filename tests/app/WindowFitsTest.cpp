// The window on a 1366 × 768 screen at scale factor 2 (683 × 384 in the
// window's own pixels): it fits, and "Çıkış", the status line and the run
// button stay reachable.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "app/MainWindow.h"
#include "app/Startup.h"

namespace {

TEST(WindowOnAScaledLaptopScreen, FitsWithExitAndStatusLineReachable) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->devicePixelRatio(), 2.0);
    ASSERT_EQ(screen->geometry().size(), QSize(683, 384));
    sqlc::app::MainWindow window(sqlc::app::exportEnvironment());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect available = screen->availableGeometry();
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << window.frameGeometry().height() << " in " << available.height();
    // The window cannot be made taller than the screen by its minimum size.
    EXPECT_LE(window.minimumHeight(), available.height());
    for (const char* name :
         {"Button2", "StatusLine", "FilenameEdit1", "PageControl1", "btnExecSQL", "memoSQL"}) {
        SCOPED_TRACE(name);
        auto* widget = window.findChild<QWidget*>(name);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->isVisible());
        const QRect inWindow(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        EXPECT_TRUE(window.rect().contains(inWindow));
        EXPECT_GT(widget->height(), 10);
    }
    // Nothing was squeezed over anything: the pages end above the bottom panel.
    const QWidget* pages = window.findChild<QWidget*>("PageControl1");
    const QWidget* bottom = window.findChild<QWidget*>("Panel1");
    EXPECT_LE(pages->geometry().bottom(), bottom->geometry().top());
}

}  // namespace
