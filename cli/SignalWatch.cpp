// The signal handler writes the signal's number into a pipe; everything
// else happens on the watcher thread.
#include "cli/SignalWatch.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "db/DbConnection.h"

namespace sqlc::cli {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kRepeatMs = 100;

std::atomic<int> caughtSignal{0};
int wakeFd = -1;  // the pipe's write end, for the handler

void onSignal(int number) {
    const int saved = errno;
    int expected = 0;
    caughtSignal.compare_exchange_strong(expected, number);
    const unsigned char byte = static_cast<unsigned char>(number);
    // A full pipe already holds a wake-up; nothing is lost when this fails.
    if (wakeFd >= 0) {
        [[maybe_unused]] const ssize_t n = ::write(wakeFd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

SignalWatch::SignalWatch() {
    if (::pipe2(wakePipe_, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    wakeFd = wakePipe_[1];
    caughtSignal = 0;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // The first signal restores the default action: a second one ends the
    // program at once, should the orderly stop hang.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int number : kSignals) ::sigaction(number, &action, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    watcher_ = std::thread([this] { run(); });
}

SignalWatch::~SignalWatch() {
    watch(nullptr);
    stopping_ = true;
    const unsigned char byte = 0;
    [[maybe_unused]] const ssize_t n = ::write(wakePipe_[1], &byte, 1);
    watcher_.join();
    for (int number : kSignals) ::signal(number, SIG_DFL);
    ::signal(SIGPIPE, SIG_DFL);
    wakeFd = -1;
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
}

void SignalWatch::watch(db::DbConnection* connection) {
    std::lock_guard<std::mutex> lock(mutex_);
    connection_ = connection;
}

int SignalWatch::signal() const { return caughtSignal.load(); }

void SignalWatch::run() {
    pollfd wake{wakePipe_[0], POLLIN, 0};
    while (!stopping_) {
        // Without a signal, sleep until one comes; after it, wake up now and
        // then to ask again.
        const int timeout = caughtSignal.load() ? kRepeatMs : -1;
        if (::poll(&wake, 1, timeout) > 0) {
            unsigned char drained[16];
            [[maybe_unused]] const ssize_t n = ::read(wakePipe_[0], drained, sizeof drained);
        }
        if (stopping_ || !caughtSignal.load()) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        if (connection_) connection_->cancelOperation();
    }
}

}  // namespace sqlc::cli
