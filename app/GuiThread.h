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
  public:
    // context: an object living on the window's thread for as long as the
    // worker may call.
    explicit GuiThread(QObject* context);

    void run(const std::function<void()>& work) const;

    // The window is going: calls waiting now and later return without their
    // work, raising core::CommandCancelled, so that the worker can end.
    void abandon();

  private:
    struct State;
    QObject* context_;
    std::shared_ptr<State> state_;
};

}  // namespace sqlc::app
