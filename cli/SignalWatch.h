// Ctrl+C (SIGINT), SIGTERM and SIGHUP while the program works: the signal
// handler only notes the signal and wakes a watcher thread through a pipe;
// the watcher asks the server to cancel the running call of the connection
// it watches, again and again until the program has stopped, so that a
// cancel that falls between two calls is not lost. The program checks
// signal() between rows and after each step, rolls back what it has not
// committed and exits with 128 + the signal's number. A second signal ends
// the program at once. SIGPIPE is ignored while the watch lasts, so that a
// closed pipe shows as a failed write.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace sqlc::db {
class DbConnection;
}

namespace sqlc::cli {

class SignalWatch {
  public:
    SignalWatch();
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // The connection whose running call a signal cancels; nullptr for none.
    // Setting nullptr waits until no cancel request is in flight, so that the
    // connection may be closed afterwards.
    void watch(db::DbConnection* connection);

    // The signal received so far, 0 for none.
    int signal() const;

  private:
    void run();

    int wakePipe_[2] = {-1, -1};
    std::mutex mutex_;
    db::DbConnection* connection_ = nullptr;
    std::atomic<bool> stopping_{false};
    std::thread watcher_;
};

}  // namespace sqlc::cli
