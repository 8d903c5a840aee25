#pragma once

#include <QString>

#include <vector>

namespace devserver {

// One change to a watched folder, as the file system reported it.
struct FolderChange {
    enum class Kind {
        Changed, // a file's bytes or attributes changed
        Added, // a name appeared (created, or renamed into the folder)
        Removed, // a name went (deleted, or renamed out of the folder)
        FolderGone, // the folder itself was deleted, moved or unmounted
        Overflow, // too many changes: any watched folder may have changed
    };
    Kind kind;
    int watch = -1; // the folder's watch (none for Overflow)
    QString name; // the file's name within the folder (none for the folder itself)
};

// File-change notices for folders (Linux inotify), read without an event
// loop: whoever asks takes every notice the kernel queued since the last
// call. The kernel queues a notice before the call that made the change
// returns, so a change made before takeChanges() is always among its
// answer. Not thread-safe: its owner serialises the calls.
class FolderWatch {
public:
    FolderWatch();
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // False when the system gave no notice channel (then nothing is watched).
    bool isValid() const { return m_fd >= 0; }

    // Starts watching a folder; answers its watch, or -1 when it cannot be
    // watched (not a folder, or the system's limit of watches reached). The
    // same folder reached by another path answers the same watch.
    int add(const QString& folder);
    void remove(int watch);

    std::vector<FolderChange> takeChanges();

private:
    int m_fd = -1;
};

} // namespace devserver
