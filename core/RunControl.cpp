// The cancel request and the progress of the running command.
#include "core/RunControl.h"

#include "core/Messages.h"
#include "db/DbConnection.h"

namespace sqlc::core {

// A cancel crosses threads as an atomic flag: cancel() sets it, checkCancelled() turns it into an
// exception on the command's own thread, and begin() clears it for the next run.
CommandCancelled::CommandCancelled() : std::runtime_error(messages::cancelled()) {}

void RunControl::begin() {
    cancelled_.store(false, std::memory_order_release);
    setProgress(0, -1);
    setBytes(0, 0);
}

void RunControl::cancel() {
    // Set before the server is asked, so that an error from the stopped call already finds
    // cancelRequested() true.
    cancelled_.store(true, std::memory_order_release);
    if (connection_) connection_->cancelOperation();
}

void RunControl::checkCancelled() const {
    if (cancelRequested()) throw CommandCancelled();
}

void RunControl::setProgress(int64_t done, int64_t total) {
    total_.store(total, std::memory_order_relaxed);
    done_.store(done, std::memory_order_relaxed);
}

void RunControl::setBytes(uint64_t read, uint64_t size) {
    bytes_.store(size, std::memory_order_relaxed);
    bytesRead_.store(read, std::memory_order_relaxed);
}

}  // namespace sqlc::core
