/*
 * Keeps per-item locks for users in memory: one update holder and a set of shared holders per key,
 * all guarded by one mutex. Trying, waiting, querying and releasing all go through the same table,
 * and releases wake waiters through a condition variable. A user number of 0 stands for no holder,
 * and the locking methods answer 0 for success or the number of a user in the way.
 */
#include "locktable.h"

#include "directoryfile.h"

#include <chrono>

namespace devserver {

QString LockTable::fileKey(const DirectoryFile& file)
{
    return file.folder();
}

QString LockTable::key(const QString& fileKey, const QString& id)
{
    // The NUL separator lets releaseFile match a file's items by prefix: file "a" gives keys
    // starting "a\0", which no key of file "ab" starts with.
    return fileKey + QChar(0) + id;
}

int LockTable::conflictLocked(const QString& k, int user, Kind kind) const
{
    const auto it = m_entries.constFind(k);
    if (it == m_entries.constEnd())
        return 0;
    // Another user's update lock blocks both kinds; shared holders block only an update.
    if (it->updateHolder != 0 && it->updateHolder != user)
        return it->updateHolder;
    if (kind == Kind::Update) {
        for (int holder : it->sharedHolders) {
            if (holder != user)
                return holder;
        }
    }
    return 0;
}

int LockTable::tryLock(const QString& fileKey, const QString& id, int user, Kind kind)
{
    std::lock_guard guard(m_mutex);
    return tryLockLocked(key(fileKey, id), user, kind);
}

int LockTable::tryLockLocked(const QString& k, int user, Kind kind)
{
    if (const int holder = conflictLocked(k, user, kind))
        return holder;
    Entry& entry = m_entries[k];
    if (kind == Kind::Update) {
        // Taking update while holding shared promotes the lock, and a shared request from the
        // update holder adds nothing.
        entry.updateHolder = user;
        entry.sharedHolders.remove(user);
    } else if (entry.updateHolder != user) {
        entry.sharedHolders.insert(user);
    }
    return 0;
}

int LockTable::lockWait(const QString& fileKey, const QString& id, int user, Kind kind,
                        const std::function<bool()>& cancelled)
{
    const QString k = key(fileKey, id);
    std::unique_lock guard(m_mutex);
    for (;;) {
        const int holder = tryLockLocked(k, user, kind);
        if (holder == 0 || (cancelled && cancelled()))
            return holder;
        // Wakes on any release or after 250 ms, so cancelled() is checked at least that often;
        // when it gives up, it answers the holder still in the way.
        m_released.wait_for(guard, std::chrono::milliseconds(250));
    }
}

int LockTable::conflictingHolder(const QString& fileKey, const QString& id, int user, Kind kind) const
{
    std::lock_guard guard(m_mutex);
    return conflictLocked(key(fileKey, id), user, kind);
}

int LockTable::lockState(const QString& fileKey, const QString& id, int user, int* holder) const
{
    std::lock_guard guard(m_mutex);
    const auto it = m_entries.constFind(key(fileKey, id));
    int state = 0;
    int who = 0;
    if (it != m_entries.constEnd()) {
        if (it->updateHolder != 0) {
            who = it->updateHolder;
            // States: 2 own update, -2 another's update, 1 own shared, -1 another's shared (holder
            // is then any one of them), 0 unlocked.
            state = who == user ? 2 : -2;
        } else if (it->sharedHolders.contains(user)) {
            who = user;
            state = 1;
        } else if (!it->sharedHolders.isEmpty()) {
            who = *it->sharedHolders.constBegin();
            state = -1;
        }
    }
    if (holder)
        *holder = who;
    return state;
}

void LockTable::releaseLocked(const QString& k, int user)
{
    auto it = m_entries.find(k);
    if (it == m_entries.end())
        return;
    if (it->updateHolder == user)
        it->updateHolder = 0;
    it->sharedHolders.remove(user);
    if (it->isEmpty())
        m_entries.erase(it);
}

void LockTable::release(const QString& fileKey, const QString& id, int user)
{
    {
        std::lock_guard guard(m_mutex);
        releaseLocked(key(fileKey, id), user);
    }
    // Waiters are woken after the mutex is let go.
    m_released.notify_all();
}

void LockTable::releaseFile(const QString& fileKey, int user)
{
    {
        std::lock_guard guard(m_mutex);
        const QString prefix = fileKey + QChar(0);
        // Keys are copied first because releaseLocked may erase entries while the loop runs.
        const QStringList keys = m_entries.keys();
        for (const QString& k : keys) {
            if (k.startsWith(prefix))
                releaseLocked(k, user);
        }
    }
    m_released.notify_all();
}

void LockTable::releaseAll(int user)
{
    {
        std::lock_guard guard(m_mutex);
        const QStringList keys = m_entries.keys();
        for (const QString& k : keys)
            releaseLocked(k, user);
    }
    m_released.notify_all();
}

} // namespace devserver
