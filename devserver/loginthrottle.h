#pragma once

#include <QHash>
#include <QString>

#include <chrono>
#include <deque>
#include <mutex>

namespace devserver {

// Counts the failed logins of each client address: an address with too many
// failures within a window is refused for a while. Shared by the connection
// threads of one server.
class LoginThrottle {
public:
    using Clock = std::chrono::steady_clock;

    LoginThrottle(int maxFailures, Clock::duration window, Clock::duration blockTime);

    bool isBlocked(const QString& address, Clock::time_point now = Clock::now());
    // Records one failure; true when it blocks the address.
    bool recordFailure(const QString& address, Clock::time_point now = Clock::now());

private:
    struct Failures {
        std::deque<Clock::time_point> times; // within the window, oldest first
        Clock::time_point blockedUntil;
    };

    void forgetOld(Failures& failures, Clock::time_point now) const;
    void forgetIdleAddresses(Clock::time_point now);

    int m_maxFailures;
    Clock::duration m_window;
    Clock::duration m_blockTime;
    std::mutex m_mutex;
    QHash<QString, Failures> m_addresses;
};

} // namespace devserver
