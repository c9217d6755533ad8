// Buffered output of result rows to a file descriptor (standard output):
// written in large pieces, but never held back long, so that a reader at the
// other end of a pipe sees the first rows at once. A reader that went away
// (a closed pipe, as after `| head`) ends the output quietly.
#pragma once

#include <chrono>
#include <string>

namespace sqlc::cli {

class OutputSink {
  public:
    explicit OutputSink(int fd) : fd_(fd) {}

    // Append the next bytes here, then call written().
    std::string& buffer() { return buffer_; }
    // Writes the buffer out when it is large or has waited long enough; the
    // first row goes out at once. false when the reader has gone away.
    bool written();
    // Writes everything out; false when the reader has gone away. Raises
    // std::system_error for any other failure (a full disk, say).
    bool flush();
    bool readerGone() const { return readerGone_; }

  private:
    using Clock = std::chrono::steady_clock;

    int fd_;
    std::string buffer_;
    bool readerGone_ = false;
    bool anyWritten_ = false;
    Clock::time_point lastFlush_ = Clock::now();
};

}  // namespace sqlc::cli
