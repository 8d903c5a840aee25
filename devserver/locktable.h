#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <condition_variable>
#include <mutex>

namespace devserver {

class DirectoryFile;

// Item locks shared by every connection of the server. A lock names a file
// (its folder: `fileKey`) and an item id; holders are user numbers. Update
// locks exclude every other holder; shared locks exclude other update locks.
// All members are thread-safe.
class LockTable {
public:
    enum class Kind { Shared, Update };

    // The key under which items of `file` are locked.
    static QString fileKey(const DirectoryFile& file);

    // Takes (or converts) `user`'s lock. Answers 0 when taken, else the user
    // number of a conflicting holder.
    int tryLock(const QString& fileKey, const QString& id, int user, Kind kind);

    // As tryLock, but waits until the lock is free. `cancelled` is asked
    // about every 250 ms; when it answers true the wait ends and the
    // answer is the holder's number. Answers 0 when taken.
    int lockWait(const QString& fileKey, const QString& id, int user, Kind kind,
                 const std::function<bool()>& cancelled);

    // The user number holding a lock that conflicts with `kind` for `user`,
    // or 0 when none.
    int conflictingHolder(const QString& fileKey, const QString& id, int user, Kind kind) const;

    // 0 none; 1 own shared, 2 own update; -1 / -2 another user's shared or
    // update lock (`holder` receives that user's number).
    int lockState(const QString& fileKey, const QString& id, int user, int* holder = nullptr) const;

    void release(const QString& fileKey, const QString& id, int user);
    void releaseFile(const QString& fileKey, int user);
    void releaseAll(int user);

private:
    struct Entry {
        int updateHolder = 0;
        QSet<int> sharedHolders;
        bool isEmpty() const { return updateHolder == 0 && sharedHolders.isEmpty(); }
    };
    static QString key(const QString& fileKey, const QString& id);
    int conflictLocked(const QString& k, int user, Kind kind) const;
    int tryLockLocked(const QString& k, int user, Kind kind);
    void releaseLocked(const QString& k, int user);

    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    QHash<QString, Entry> m_entries;
};

} // namespace devserver
