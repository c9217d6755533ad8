// The time a job of the window has worked. The time its boxes wait for the
// user does not count: "6 satır · 0,1 sn" is the statement's time, not how
// long the success box stayed open. Used on the window's thread only.
#pragma once

#include <QElapsedTimer>

namespace sqlc::app {

class WorkClock {
  public:
    void start() {
        clock_.start();
        paused_ = 0;
        pauses_ = 0;
    }
    bool isValid() const { return clock_.isValid(); }
    double seconds() const {
        if (!clock_.isValid()) return 0;
        const qint64 now = clock_.elapsed();
        const qint64 paused = paused_ + (pauses_ > 0 ? now - pausedAt_ : 0);
        return static_cast<double>(now - paused) / 1000.0;
    }

    // Stops the clock while it lives (boxes may nest).
    class Pause {
      public:
        explicit Pause(WorkClock& clock) : clock_(clock) {
            if (clock_.pauses_++ == 0 && clock_.clock_.isValid())
                clock_.pausedAt_ = clock_.clock_.elapsed();
        }
        ~Pause() {
            if (--clock_.pauses_ == 0 && clock_.clock_.isValid())
                clock_.paused_ += clock_.clock_.elapsed() - clock_.pausedAt_;
        }
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

      private:
        WorkClock& clock_;
    };

  private:
    QElapsedTimer clock_;
    qint64 paused_ = 0;
    qint64 pausedAt_ = 0;
    int pauses_ = 0;
};

}  // namespace sqlc::app
