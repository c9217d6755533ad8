// A queued call to the window's thread and a wait for its end.
#include "app/GuiThread.h"

#include <QObject>
#include <QThread>
#include <condition_variable>
#include <exception>
#include <mutex>

#include "core/RunControl.h"

namespace sqlc::app {

struct GuiThread::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool abandoned = false;
};

struct GuiThread::Pending::Call {
    bool done = false;
    std::exception_ptr error;
};

GuiThread::GuiThread(QObject* context) : context_(context), state_(std::make_shared<State>()) {}

void GuiThread::run(const std::function<void()>& work) const {
    if (QThread::currentThread() == context_->thread()) {
        work();
        return;
    }
    post(work).wait();
}

GuiThread::Pending GuiThread::post(std::function<void()> work) const {
    Pending pending;
    pending.state_ = state_;
    pending.call_ = std::make_shared<Pending::Call>();
    {
        const std::lock_guard lock(state_->mutex);
        if (state_->abandoned) throw core::CommandCancelled();
    }
    // The work runs on the window's thread, where abandon() runs too: either
    // it runs to its end before abandon(), or it sees the flag and skips.
    QMetaObject::invokeMethod(
        context_,
        [state = state_, call = pending.call_, work = std::move(work)] {
            bool skip;
            {
                const std::lock_guard lock(state->mutex);
                skip = state->abandoned;
            }
            std::exception_ptr error;
            if (skip) {
                error = std::make_exception_ptr(core::CommandCancelled());
            } else {
                try {
                    work();
                } catch (...) {
                    error = std::current_exception();
                }
            }
            const std::lock_guard lock(state->mutex);
            call->error = error;
            call->done = true;
            state->changed.notify_all();
        },
        Qt::QueuedConnection);
    return pending;
}

void GuiThread::Pending::wait() {
    if (!call_) return;
    const auto call = std::move(call_);
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [&] { return call->done || state_->abandoned; });
    if (!call->done) throw core::CommandCancelled();
    if (call->error) std::rethrow_exception(call->error);
}

GuiThread::Pending& GuiThread::Pending::operator=(Pending&& other) noexcept {
    // The call held before was waited for: its outcome cannot get lost here.
    Q_ASSERT(!call_);
    state_ = std::move(other.state_);
    call_ = std::move(other.call_);
    return *this;
}

GuiThread::Pending::~Pending() {
    try {
        wait();
    } catch (...) {
        // Only reached while an earlier failure is being passed on (the
        // normal path waits itself): that failure is the one reported.
    }
}

void GuiThread::abandon() {
    const std::lock_guard lock(state_->mutex);
    state_->abandoned = true;
    state_->changed.notify_all();
}

}  // namespace sqlc::app
