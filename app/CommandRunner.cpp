// One worker thread for the whole run of the window.
#include "app/CommandRunner.h"

namespace sqlc::app {

CommandRunner::CommandRunner(QObject* parent) : QObject(parent), worker_(new QObject) {
    thread_.setObjectName("sqlc-worker");
    // Calls queued to worker_ run on the thread it lives on, which is how start gets its work
    // there.
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
}

CommandRunner::~CommandRunner() {
    // quit() takes effect only when the running work has returned to the event loop, so wait()
    // blocks until then.
    thread_.quit();
    thread_.wait();
}

bool CommandRunner::start(std::function<void()> work,
                          std::function<void(std::exception_ptr)> done) {
    if (busy_) return false;
    busy_ = true;
    QMetaObject::invokeMethod(
        worker_,
        [this, work = std::move(work), done = std::move(done)] {
            std::exception_ptr failure;
            try {
                work();
            } catch (...) {
                // An exception must not escape into the thread's event loop; it is carried to done
                // instead.
                failure = std::current_exception();
            }
            QMetaObject::invokeMethod(
                this,
                [this, done, failure] {
                    // Cleared on the runner's own thread, where start also reads it, so no lock is
                    // needed. It comes before done, so that done may start the next work.
                    busy_ = false;
                    if (done) done(failure);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return true;
}

}  // namespace sqlc::app
