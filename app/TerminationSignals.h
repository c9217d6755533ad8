// SIGTERM, SIGINT and SIGHUP as an event of the window's loop: the handler
// only writes the signal's number into a pipe; a socket notifier on the
// other end emits received() on the window's thread, where the orderly
// shutdown runs. A second signal after the first ends the program at once
// (the handlers are back to the default then).
#pragma once

#include <QObject>

class QSocketNotifier;

namespace sqlc::app {

class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    // One instance per process.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

  signals:
    void received(int signalNumber);

  private:
    void readSignal();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace sqlc::app
