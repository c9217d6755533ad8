// Waiting in window tests for work the window does on its worker thread: the
// event loop runs while waiting, as it does for a user. The limits are
// generous so that a loaded machine only makes a test slower.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

#include "app/MainWindow.h"

namespace sqlc::testsupport {

constexpr int kWaitLimitMs = 120000;

// Runs the event loop until `done` holds; false when the limit passed first.
inline bool waitUntil(const std::function<bool()>& done, int limitMs = kWaitLimitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// Until the window has no job running.
inline bool waitIdle(app::MainWindow& window, int limitMs = kWaitLimitMs) {
    return waitUntil([&] { return !window.busy(); }, limitMs);
}

}  // namespace sqlc::testsupport
