/*
 * Reads Linux inotify notices for folders without an event loop and turns each into a
 * FolderChange. The constructor opens one non-blocking descriptor; add and remove register and
 * drop watches on it, and takeChanges drains every queued notice in one call. When the descriptor
 * could not be opened, every method does nothing and answers -1 or no changes.
 */
#include "folderwatch.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace devserver {

namespace {

    constexpr uint32_t kItemChanges = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE;
    constexpr uint32_t kNameAdded = IN_CREATE | IN_MOVED_TO;
    constexpr uint32_t kNameRemoved = IN_DELETE | IN_MOVED_FROM;
    // The kernel reports IN_UNMOUNT and IN_IGNORED without being asked for them; IN_IGNORED
    // follows every removed watch, including one dropped by remove.
    constexpr uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;

    FolderChange changeOf(const inotify_event& event)
    {
        if (event.mask & IN_Q_OVERFLOW)
            return { FolderChange::Kind::Overflow, -1, {} };
        // The kernel pads the name with NULs up to len, so its length is taken with strlen rather
        // than from len.
        const QString name = event.len > 0
            ? QFile::decodeName(QByteArray(event.name, qsizetype(std::strlen(event.name))))
            : QString();
        FolderChange::Kind kind = FolderChange::Kind::Changed;
        if (event.mask & kNameAdded)
            kind = FolderChange::Kind::Added;
        else if (event.mask & kNameRemoved)
            kind = FolderChange::Kind::Removed;
        else if (event.mask & kFolderGone)
            kind = FolderChange::Kind::FolderGone;
        return { kind, event.wd, name };
    }

} // namespace

FolderWatch::FolderWatch()
    : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
}

FolderWatch::~FolderWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int FolderWatch::add(const QString& folder)
{
    if (m_fd < 0)
        return -1;
    // IN_ONLYDIR makes a path that is not a folder fail, so add answers -1 for it.
    constexpr uint32_t mask
        = kItemChanges | kNameAdded | kNameRemoved | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    return ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), mask);
}

void FolderWatch::remove(int watch)
{
    if (m_fd >= 0 && watch >= 0)
        ::inotify_rm_watch(m_fd, watch);
}

std::vector<FolderChange> FolderWatch::takeChanges()
{
    std::vector<FolderChange> changes;
    if (m_fd < 0)
        return changes;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // EAGAIN: nothing more queued
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            changes.push_back(changeOf(*event));
            // Each record is the fixed header followed by len name bytes, padding included, so
            // this lands on the next header.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return changes;
}

} // namespace devserver
