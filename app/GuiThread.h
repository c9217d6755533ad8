// Lets code on the worker thread run a piece of work on the window's thread
// and wait for it: message boxes, changes of the grid's model. On the
// window's thread itself the work runs at once. An exception of the work is
// raised again in the caller.
#pragma once

#include <functional>
#include <memory>

class QObject;

namespace sqlc::app {

class GuiThread {
    struct State;

  public:
    // context: an object living on the window's thread for as long as the
    // worker may call.
    explicit GuiThread(QObject* context);

    void run(const std::function<void()>& work) const;

    // A call handed to the window's thread without waiting for it, so that
    // the worker can go on meanwhile; wait() waits for its end and raises
    // what the work raised. A call not waited for is waited for when the
    // handle goes.
    class Pending {
      public:
        Pending() = default;
        Pending(Pending&&) noexcept = default;
        Pending& operator=(Pending&& other) noexcept;
        ~Pending();
        void wait();

      private:
        friend class GuiThread;
        struct Call;
        std::shared_ptr<State> state_;
        std::shared_ptr<Call> call_;
    };
    Pending post(std::function<void()> work) const;

    // The window is going: calls waiting now and later return without their
    // work, raising core::CommandCancelled, so that the worker can end.
    void abandon();

  private:
    QObject* context_;
    std::shared_ptr<State> state_;
};

}  // namespace sqlc::app
