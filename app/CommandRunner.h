// The window's worker thread: runs one piece of work at a time away from the
// event loop and reports its end on the window's thread.
#pragma once

#include <QObject>
#include <QThread>
#include <exception>
#include <functional>

namespace sqlc::app {

class CommandRunner : public QObject {
    Q_OBJECT
  public:
    explicit CommandRunner(QObject* parent = nullptr);
    // Waits for the running work to end; whoever destroys the runner makes
    // sure it does (cancel it, release its waits on the window's thread).
    ~CommandRunner() override;

    bool busy() const { return busy_; }

    // Starts work on the worker thread unless other work runs (false then).
    // done runs on the window's thread afterwards, with what the work let
    // through (null when it ended normally).
    bool start(std::function<void()> work, std::function<void(std::exception_ptr)> done);

  private:
    QThread thread_;
    QObject* worker_;  // lives on thread_
    bool busy_ = false;
};

}  // namespace sqlc::app
