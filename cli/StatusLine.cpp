// The status line: a thread redraws it with "\r" and erases the rest of the
// terminal line after it ("\x1b[K"); the line is cut to the terminal's width
// so that it never wraps.
#include "cli/StatusLine.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "common/FixedPointText.h"
#include "core/RunControl.h"

namespace sqlc::cli {

namespace {

constexpr auto kRedraw = std::chrono::milliseconds(250);
constexpr common::NumberSeparators kTurkish{",", "."};

void writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a status line that cannot be written is left out
        done += static_cast<size_t>(n);
    }
}

// The text cut to `columns` characters (UTF-8 sequences kept whole).
std::string fitted(const std::string& text, size_t columns) {
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (characters++ == columns) return text.substr(0, i);
    }
    return text;
}

std::string megabytes(uint64_t bytes) {
    return common::fixedPointText(static_cast<double>(bytes) / (1024.0 * 1024.0), 1, kTurkish);
}

}  // namespace

StatusLine::StatusLine(int fd, std::function<std::string(std::chrono::seconds)> text)
    : fd_(fd),
      active_(fd >= 0 && ::isatty(fd) == 1),
      text_(std::move(text)),
      started_(std::chrono::steady_clock::now()) {
    if (!active_) return;
    draw();
    thread_ = std::thread([this] { run(); });
}

StatusLine::~StatusLine() {
    if (!active_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    erase();
}

void StatusLine::aside(const std::function<void()>& write) {
    if (!active_) {
        write();
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    erase();
    write();
}

void StatusLine::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, kRedraw, [this] { return stopping_; })) draw();
}

void StatusLine::draw() {
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now() - started_);
    size_t columns = 80;
    winsize size{};
    if (::ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 1) columns = size.ws_col;
    // One column is kept free: a line that fills the terminal would wrap.
    writeAll(fd_, "\r" + fitted(text_(elapsed), columns - 1) + "\x1b[K");
    shown_ = true;
}

void StatusLine::erase() {
    if (!shown_) return;
    writeAll(fd_, "\r\x1b[K");
    shown_ = false;
}

std::string StatusLine::scriptProgress(const core::RunControl& control,
                                       std::chrono::seconds elapsed) {
    auto grouped = [](int64_t n) { return common::fixedPointText(n, 0, 0, kTurkish); };
    const int64_t total = control.total();
    std::string text = total < 0 ? "Doğrulanıyor: " + grouped(control.done())
                                 : "Çalışıyor: " + grouped(control.done()) + " / " +
                                       grouped(total);
    text += " komut, " + megabytes(control.bytesRead()) + " / " + megabytes(control.bytes()) +
            " MB, ";
    const int64_t seconds = elapsed.count();
    text += std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
            std::to_string(seconds % 60);
    return text;
}

}  // namespace sqlc::cli
