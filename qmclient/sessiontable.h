#pragma once

#include "connection.h"

#include <array>
#include <memory>
#include <mutex>

namespace qmclient {

// The sessions of the C interface and which one is current. The only global
// state of the library; callers hold lock() for the whole of a call.
class SessionTable {
public:
    static constexpr int kMaxSessions = 10;

    static SessionTable& instance();

    std::mutex& mutex() { return m_mutex; }

    // The current session (never null; not necessarily connected).
    Connection& current();
    int currentIndex() const { return m_current; }
    bool select(int index);

    // A slot without a live connection, or -1 when all are in use.
    int freeSlot();
    Connection& at(int index);
    void makeCurrent(int index) { m_current = index; }

    void disconnectAll();

    // Whether `p` is the error text of one of the sessions (QMError's answer).
    bool holdsErrorText(const void* p) const;

private:
    std::mutex m_mutex;
    std::array<std::unique_ptr<Connection>, kMaxSessions> m_sessions;
    int m_current = 0;
};

} // namespace qmclient
