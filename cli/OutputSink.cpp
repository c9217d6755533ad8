// Writes with write(2), so that a closed pipe shows as EPIPE (SIGPIPE is
// ignored by the program) instead of ending the process.
#include "cli/OutputSink.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace sqlc::cli {

namespace {
constexpr size_t kFlushBytes = 64 * 1024;
constexpr auto kFlushDelay = std::chrono::milliseconds(50);
}  // namespace

bool OutputSink::written() {
    if (readerGone_) return false;
    if (!anyWritten_ || buffer_.size() >= kFlushBytes || Clock::now() - lastFlush_ >= kFlushDelay)
        return flush();
    return true;
}

bool OutputSink::flush() {
    if (readerGone_) return false;
    size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n >= 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (errno == EINTR) continue;
        if (errno == EPIPE) {
            readerGone_ = true;
            buffer_.clear();
            return false;
        }
        throw std::system_error(errno, std::generic_category(), "Standart çıktıya yazılamadı");
    }
    buffer_.clear();
    anyWritten_ = true;
    lastFlush_ = Clock::now();
    return true;
}

}  // namespace sqlc::cli
