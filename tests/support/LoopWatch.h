// The longest time between two ticks of a 5 ms timer on the event loop: how
// long the loop was kept from running while it was watched.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace sqlc::testsupport {

class LoopWatch {
  public:
    // Gaps longer than `reportOverMs` are written to standard error as they
    // happen (0: none).
    explicit LoopWatch(qint64 reportOverMs = 0) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this, reportOverMs] {
            const qint64 gap = clock_.restart();
            if (reportOverMs > 0 && gap > reportOverMs)
                std::fprintf(stderr, "gap %lld ms\n", static_cast<long long>(gap));
            longest_ = std::max(longest_, gap);
        });
        clock_.start();
        timer_.start();
    }
    qint64 longestMs() const { return longest_; }

  private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

}  // namespace sqlc::testsupport
