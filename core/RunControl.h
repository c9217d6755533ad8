// Stopping and following a running command from another thread: the window's
// "İptal" button asks for the stop, the command notices it between its steps,
// and the server is asked to stop the call that is running at that moment.
// The command reports how far it has got for the status line.
#pragma once

#include <atomic>
#include <cstdint>
#include <stdexcept>

namespace sqlc::db {
class DbConnection;
}

namespace sqlc::core {

// Raised where a command notices a cancel between its steps. what() is the
// cancel message.
class CommandCancelled : public std::runtime_error {
  public:
    CommandCancelled();
};

class RunControl {
  public:
    explicit RunControl(db::DbConnection* connection = nullptr) : connection_(connection) {}
    RunControl(const RunControl&) = delete;
    RunControl& operator=(const RunControl&) = delete;

    // Before a command starts: no cancel asked for, no progress.
    void begin();

    // From any thread: marks the cancel and asks the server to stop the call
    // running now on the connection.
    void cancel();
    bool cancelRequested() const { return cancelled_.load(std::memory_order_acquire); }
    // Raises CommandCancelled once a cancel was asked for.
    void checkCancelled() const;

    // Steps done out of total (-1: total not known).
    void setProgress(int64_t done, int64_t total = -1);
    int64_t done() const { return done_.load(std::memory_order_relaxed); }
    int64_t total() const { return total_.load(std::memory_order_relaxed); }
    // Bytes of the input read out of its size (a script's text; 0 of 0 for
    // a command without one).
    void setBytes(uint64_t read, uint64_t size);
    uint64_t bytesRead() const { return bytesRead_.load(std::memory_order_relaxed); }
    uint64_t bytes() const { return bytes_.load(std::memory_order_relaxed); }

  private:
    db::DbConnection* connection_;
    std::atomic<bool> cancelled_{false};
    std::atomic<int64_t> done_{0};
    std::atomic<int64_t> total_{-1};
    std::atomic<uint64_t> bytesRead_{0};
    std::atomic<uint64_t> bytes_{0};
};

}  // namespace sqlc::core
