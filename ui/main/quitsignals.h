#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGHUP (the end of a desktop session, a shutdown) brought into
// the event loop: the handler only writes the signal's number into a socket
// pair, which is async-signal-safe; a notifier on the other end raises
// `received` on the user-interface thread, where the program can write what
// it must keep. One at a time per process; the old handlers come back when
// it goes.
class TQuitSignals : public QObject {
    Q_OBJECT
public:
    explicit TQuitSignals(QObject* parent = nullptr);
    ~TQuitSignals() override;

    // False when the socket pair or the handlers could not be set up.
    bool isWatching() const { return fNotifier != nullptr; }

signals:
    void received(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* fNotifier = nullptr;
};
