#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

// The main window's one-second timer: a keep-alive ping every 60 seconds
// when the account asks for it, and an autosave pass over all document
// windows every `AutosaveInterval` seconds (0 or less: never).
class TSystemTimer : public QObject {
    Q_OBJECT
public:
    explicit TSystemTimer(QObject* parent = nullptr);

    std::function<bool()> pingEnabled;
    std::function<int()> autosaveInterval;
    std::function<void()> ping;
    std::function<void()> autosaveAll;

    QTimer& timer() { return tmrSystem; }
    int pingInterval() const { return fPingInterval; }

    // One tick at `now` (the timer passes the current time).
    void tick(const QDateTime& now);
    void restartClock(const QDateTime& now);

private:
    QTimer tmrSystem;
    QDateTime fLastPing;
    QDateTime fLastAutoSave;
    int fPingInterval = 60;
};
