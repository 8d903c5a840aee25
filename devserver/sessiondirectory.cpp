/*
 * Keeps the logged-in connections in a map from user number to name and origin, guarded by one
 * mutex. Every method holds the lock for its whole body, and entries() hands back a copy that
 * callers read without the lock.
 */
#include "sessiondirectory.h"

namespace devserver {

void SessionDirectory::add(int userNumber, const QString& userName, const QString& origin)
{
    std::lock_guard lock(m_mutex);
    // QMap::insert replaces any entry already held under the same user number.
    m_entries.insert(userNumber, Entry { userName, origin });
}

void SessionDirectory::remove(int userNumber)
{
    std::lock_guard lock(m_mutex);
    m_entries.remove(userNumber);
}

QMap<int, SessionDirectory::Entry> SessionDirectory::entries() const
{
    std::lock_guard lock(m_mutex);
    return m_entries;
}

QString SessionDirectory::describe(int userNumber) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_entries.constFind(userNumber);
    if (found == m_entries.constEnd())
        return QString::number(userNumber);
    const QString origin = found->origin.isEmpty() ? QString() : QStringLiteral(" from ") + found->origin;
    return QStringLiteral("%1%2 (user number %3)").arg(found->userName, origin).arg(userNumber);
}

} // namespace devserver
