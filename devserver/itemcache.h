#pragma once

#include "directoryfile.h"
#include "folderwatch.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

namespace devserver {

// The item ids and the records of directory files, kept in memory so that a
// query over a large file reads nothing from disk when nothing changed.
//
// Every folder it holds is watched for changes (FolderWatch): a changed item
// is dropped, an added or removed name makes the ids be listed again. The
// server's own writes and deletes are changes like any other, and so are an
// editor saving an item file or a version-control checkout of the account.
// Notices are taken in by refresh(), which a query calls before it starts:
// the kernel queues a notice before the change's call returns, so the query
// sees every change finished before it began, whatever the file system's
// timestamp granularity. A folder that cannot be watched is never held and
// is read from disk every time; so is everything past the byte limit.
//
// Safe to use from several threads at once; disk reads run outside the lock.
class ItemCache {
public:
    // `maxRecordBytes` bounds the bytes of records held (0 holds nothing).
    explicit ItemCache(qint64 maxRecordBytes);
    ~ItemCache();
    ItemCache(const ItemCache&) = delete;
    ItemCache& operator=(const ItemCache&) = delete;

    // Takes in the changes made on disk since the last call.
    void refresh();

    // The file's item ids, sorted by name, as DirectoryFile::ids() answers.
    QStringList ids(const DirectoryFile& file);

    // One record (field marks in place); nothing when it does not exist or
    // cannot be read.
    std::optional<QString> read(const DirectoryFile& file, const QString& id);

    // Bytes of the records held now.
    qint64 recordBytes() const;

private:
    struct Folder;
    struct Slot;

    Slot find(const QString& folder, const QString& id);
    std::optional<QString> readAndKeep(const DirectoryFile& file, const QString& id, const Slot& slot);
    std::shared_ptr<Folder> folderFor(const QString& path);
    std::shared_ptr<Folder> watchFolder(const QString& path);
    bool isCurrent(const Folder& folder, quint64 changes) const;
    void keepIds(Folder& folder, QStringList ids);
    void apply(const FolderChange& change);
    void dropContents(Folder& folder);
    void forget(const std::shared_ptr<Folder>& folder);

    mutable std::mutex m_mutex;
    const qint64 m_maxBytes;
    qint64 m_bytes = 0;
    quint64 m_refreshes = 0;
    FolderWatch m_watch;
    QHash<QString, std::shared_ptr<Folder>> m_byPath;
    QHash<int, std::shared_ptr<Folder>> m_byWatch;
    QSet<QString> m_unwatchable; // tried since the last refresh
};

} // namespace devserver
