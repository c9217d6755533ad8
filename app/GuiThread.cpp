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

namespace {
struct Call {
    bool done = false;
    std::exception_ptr error;
};
}  // namespace

GuiThread::GuiThread(QObject* context) : context_(context), state_(std::make_shared<State>()) {}

void GuiThread::run(const std::function<void()>& work) const {
    if (QThread::currentThread() == context_->thread()) {
        work();
        return;
    }
    const std::shared_ptr<State> state = state_;
    auto call = std::make_shared<Call>();
    {
        const std::lock_guard lock(state->mutex);
        if (state->abandoned) throw core::CommandCancelled();
    }
    // The work runs on the window's thread, where abandon() runs too: either
    // it runs to its end before abandon(), or it sees the flag and skips.
    QMetaObject::invokeMethod(
        context_,
        [state, call, &work] {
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
    std::unique_lock lock(state->mutex);
    state->changed.wait(lock, [&] { return call->done || state->abandoned; });
    if (!call->done) throw core::CommandCancelled();
    if (call->error) std::rethrow_exception(call->error);
}

void GuiThread::abandon() {
    const std::lock_guard lock(state_->mutex);
    state_->abandoned = true;
    state_->changed.notify_all();
}

}  // namespace sqlc::app
