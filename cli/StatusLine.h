// A status line for a long command on a terminal: drawn at once, redrawn a
// few times a second by a thread of its own and erased when the command ends.
// Nothing at all is written when the descriptor is not a terminal.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace sqlc::core {
class RunControl;
}

namespace sqlc::cli {

class StatusLine {
  public:
    // `text` is called on the status thread with the time since the start;
    // it must only read what another thread may change (atomics).
    StatusLine(int fd, std::function<std::string(std::chrono::seconds elapsed)> text);
    // Stops the thread and erases the line.
    ~StatusLine();
    StatusLine(const StatusLine&) = delete;
    StatusLine& operator=(const StatusLine&) = delete;

    // Whether the line is drawn at all (the descriptor is a terminal).
    bool active() const { return active_; }
    // Runs `write` (which prints messages on the same terminal) with the
    // line erased; the line comes back at the next redraw.
    void aside(const std::function<void()>& write);

    // The line of a script run: "Doğrulanıyor: 1.234 komut, 4,5 / 120,0 MB,
    // 0:03" while it is validated, "Çalışıyor: 1.234 / 20.000 komut, ..."
    // while it runs.
    static std::string scriptProgress(const core::RunControl& control,
                                      std::chrono::seconds elapsed);

  private:
    void run();
    void draw();
    void erase();

    int fd_;
    bool active_;
    std::function<std::string(std::chrono::seconds)> text_;
    std::chrono::steady_clock::time_point started_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool shown_ = false;
    std::thread thread_;
};

}  // namespace sqlc::cli
