/*
 * Counts failed logins per client address under one mutex and blocks an address for a while once
 * it fails too often. recordFailure first drops addresses that have neither recent failures nor a
 * running block. It then trims the address's old failure times, adds the new one and, on reaching
 * the limit, starts a block. isBlocked only compares the time with the block's end.
 */
#include "loginthrottle.h"

namespace devserver {

LoginThrottle::LoginThrottle(int maxFailures, Clock::duration window, Clock::duration blockTime)
    : m_maxFailures(maxFailures)
    , m_window(window)
    , m_blockTime(blockTime)
{
}

bool LoginThrottle::isBlocked(const QString& address, Clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_addresses.constFind(address);
    return found != m_addresses.cend() && now < found->blockedUntil;
}

bool LoginThrottle::recordFailure(const QString& address, Clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    // Every failure sweeps the whole table, so an address that stopped failing is dropped at the
    // next failure of any address.
    forgetIdleAddresses(now);
    Failures& failures = m_addresses[address];
    forgetOld(failures, now);
    failures.times.push_back(now);
    // With m_maxFailures of 1 or less the first failure already blocks, since a list of one is
    // never below it.
    if (int(failures.times.size()) < m_maxFailures)
        return false;
    // The count restarts with the block. Failures recorded while blocked count again, so a further
    // m_maxFailures of them set a new, later end.
    failures.times.clear();
    failures.blockedUntil = now + m_blockTime;
    return true;
}

void LoginThrottle::forgetOld(Failures& failures, Clock::time_point now) const
{
    // A failure exactly m_window old is dropped too. With a 60 s window and failures at 0 s and 10
    // s, a failure at 70 s finds both gone and is counted alone.
    while (!failures.times.empty() && now - failures.times.front() >= m_window)
        failures.times.pop_front();
}

// Keeps the table as small as the recent failures, whatever the number of
// addresses that ever failed.
void LoginThrottle::forgetIdleAddresses(Clock::time_point now)
{
    for (auto it = m_addresses.begin(); it != m_addresses.end();) {
        forgetOld(*it, now);
        // An entry stays while it has failures inside the window or a block that has not ended
        // yet.
        if (it->times.empty() && now >= it->blockedUntil)
            it = m_addresses.erase(it);
        else
            ++it;
    }
}

} // namespace devserver
