/*
 * Keeps a fixed table of connections in a function-local static and creates each Connection on
 * first access, so every slot index yields an object. Selection, free-slot search and error-text
 * lookup all go through at(), so asking about a slot can allocate it.
 */
#include "sessiontable.h"

namespace qmclient {

SessionTable& SessionTable::instance()
{
    static SessionTable table;
    return table;
}

Connection& SessionTable::at(int index)
{
    // The index must lie in 0..kMaxSessions-1; at() does not check it.
    auto& slot = m_sessions[static_cast<std::size_t>(index)];
    if (!slot)
        slot = std::make_unique<Connection>();
    return *slot;
}

Connection& SessionTable::current()
{
    return at(m_current);
}

bool SessionTable::select(int index)
{
    if (index < 0 || index >= kMaxSessions || !at(index).isConnected())
        return false;
    m_current = index;
    return true;
}

int SessionTable::freeSlot()
{
    for (int i = 0; i < kMaxSessions; ++i) {
        if (!at(i).isConnected())
            return i;
    }
    return -1;
}

void SessionTable::disconnectAll()
{
    for (auto& slot : m_sessions) {
        if (slot)
            slot->disconnect();
    }
}

bool SessionTable::holdsErrorText(const void* p) const
{
    for (const auto& slot : m_sessions) {
        // Compares addresses, not text, so only the buffer a session currently holds matches.
        if (slot && slot->error().c_str() == p)
            return true;
    }
    return false;
}

} // namespace qmclient
