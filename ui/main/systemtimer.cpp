/*
 * Drives the keep-alive ping and autosave from a one-second timer through four optional callbacks,
 * timing each against its own last-run time.
 */
#include "systemtimer.h"

TSystemTimer::TSystemTimer(QObject* parent)
    : QObject(parent)
{
    restartClock(QDateTime::currentDateTime());
    tmrSystem.setInterval(1000);
    connect(&tmrSystem, &QTimer::timeout, this, [this] { tick(QDateTime::currentDateTime()); });
}

void TSystemTimer::restartClock(const QDateTime& now)
{
    fLastPing = now;
    fLastAutoSave = now;
}

void TSystemTimer::tick(const QDateTime& now)
{
    // A ping needs pingEnabled set and returning true, and 60 seconds since the last ping or since
    // restartClock().
    if (pingEnabled && pingEnabled() && fLastPing.secsTo(now) >= fPingInterval) {
        if (ping)
            ping();
        fLastPing = now;
    }
    // A missing callback or an interval of zero or less turns autosave off for this tick.
    const int interval = autosaveInterval ? autosaveInterval() : 0;
    if (interval <= 0)
        return;
    const bool wasActive = tmrSystem.isActive();
    // The timer is stopped around the autosave and restarted only if it was running, which also
    // restarts its one-second countdown.
    tmrSystem.stop();
    if (fLastAutoSave.secsTo(now) >= interval) {
        if (autosaveAll)
            autosaveAll();
        fLastAutoSave = now;
    }
    if (wasActive)
        tmrSystem.start();
}
