#include "itemcache.h"

#include "bytetext.h"

#include <QFile>

#include <algorithm>
#include <sys/stat.h>
#include <vector>

namespace devserver {

namespace {

    // Which folder a path leads to now; a path may come to lead elsewhere (a
    // parent renamed, the folder deleted and made again).
    struct FolderIdentity {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const FolderIdentity&) const = default;
    };

    std::optional<FolderIdentity> identityOf(const QString& path)
    {
        struct stat info { };
        if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
            return std::nullopt;
        return FolderIdentity { info.st_dev, info.st_ino };
    }

    QStringList sortedIds(const DirectoryFile& file)
    {
        QStringList ids = file.ids();
        if (!std::is_sorted(ids.begin(), ids.end()))
            std::sort(ids.begin(), ids.end());
        return ids;
    }

    qsizetype indexOf(const QStringList& sorted, const QString& id)
    {
        const auto it = std::lower_bound(sorted.begin(), sorted.end(), id);
        return it != sorted.end() && *it == id ? qsizetype(it - sorted.begin()) : -1;
    }

} // namespace

struct ItemCache::Folder {
    QString path;
    FolderIdentity identity;
    int watch = -1;
    quint64 verifiedAt = 0; // the refresh at which the path last led here
    quint64 changes = 0; // counts the changes seen and the lists of ids taken
    bool idsKnown = false;
    QStringList ids; // sorted; kept while unknown so that records can follow
    std::vector<QByteArray> records; // by the index of the id; null until read
};

// What one lookup found, and the state it found it in.
struct ItemCache::Slot {
    enum class State {
        Cached, // `record` holds it
        Missing, // no such item
        NotRead, // the item exists; read it and keep it
        Unlisted, // the folder's ids must be listed first
        Uncached, // the folder is not held: read it from disk
    };
    State state = State::Uncached;
    std::shared_ptr<Folder> folder;
    quint64 changes = 0;
    qsizetype index = -1;
    QByteArray record;
};

ItemCache::ItemCache(qint64 maxRecordBytes)
    : m_maxBytes(maxRecordBytes)
{
}

ItemCache::~ItemCache() = default;

void ItemCache::refresh()
{
    std::lock_guard lock(m_mutex);
    ++m_refreshes;
    m_unwatchable.clear();
    for (const FolderChange& change : m_watch.takeChanges())
        apply(change);
}

qint64 ItemCache::recordBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_bytes;
}

QStringList ItemCache::ids(const DirectoryFile& file)
{
    std::shared_ptr<Folder> folder;
    quint64 changes = 0;
    {
        std::lock_guard lock(m_mutex);
        folder = folderFor(file.folder());
        if (folder && folder->idsKnown)
            return folder->ids;
        if (folder)
            changes = folder->changes;
    }
    // Listed outside the lock; kept only when nothing changed meanwhile.
    QStringList listed = sortedIds(file);
    if (folder) {
        std::lock_guard lock(m_mutex);
        if (isCurrent(*folder, changes))
            keepIds(*folder, listed);
    }
    return listed;
}

std::optional<QString> ItemCache::read(const DirectoryFile& file, const QString& id)
{
    if (!DirectoryFile::isValidId(id))
        return std::nullopt;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Slot slot = find(file.folder(), id);
        switch (slot.state) {
        case Slot::State::Cached:
            return QString::fromLatin1(slot.record);
        case Slot::State::Missing:
            return std::nullopt;
        case Slot::State::NotRead:
            return readAndKeep(file, id, slot);
        case Slot::State::Unlisted:
            ids(file);
            continue;
        case Slot::State::Uncached:
            break;
        }
        break;
    }
    QString record;
    if (file.read(id, record) != ItemStatus::Ok)
        return std::nullopt;
    return record;
}

ItemCache::Slot ItemCache::find(const QString& folderPath, const QString& id)
{
    std::lock_guard lock(m_mutex);
    Slot slot;
    slot.folder = folderFor(folderPath);
    if (!slot.folder)
        return slot;
    const Folder& folder = *slot.folder;
    slot.changes = folder.changes;
    if (!folder.idsKnown) {
        slot.state = Slot::State::Unlisted;
        return slot;
    }
    slot.index = indexOf(folder.ids, id);
    if (slot.index < 0) {
        slot.state = Slot::State::Missing;
        return slot;
    }
    slot.record = folder.records[std::size_t(slot.index)];
    slot.state = slot.record.isNull() ? Slot::State::NotRead : Slot::State::Cached;
    return slot;
}

// Read outside the lock; kept only when no change to the folder was taken
// in meanwhile (a change noticed later drops it again).
std::optional<QString> ItemCache::readAndKeep(const DirectoryFile& file, const QString& id, const Slot& slot)
{
    std::string bytes;
    if (file.readBytes(id, bytes) != ItemStatus::Ok)
        return std::nullopt;
    const QString record = latin1(bytes);
    if (bytes.empty())
        return record; // nothing worth holding
    QByteArray kept(bytes.data(), qsizetype(bytes.size()));
    std::lock_guard lock(m_mutex);
    if (isCurrent(*slot.folder, slot.changes) && m_bytes + kept.size() <= m_maxBytes) {
        m_bytes += kept.size();
        slot.folder->records[std::size_t(slot.index)] = std::move(kept);
    }
    return record;
}

bool ItemCache::isCurrent(const Folder& folder, quint64 changes) const
{
    return folder.changes == changes && m_byWatch.value(folder.watch).get() == &folder;
}

std::shared_ptr<ItemCache::Folder> ItemCache::folderFor(const QString& path)
{
    if (const auto it = m_byPath.constFind(path); it != m_byPath.constEnd()) {
        const std::shared_ptr<Folder> folder = *it;
        if (folder->verifiedAt == m_refreshes)
            return folder;
        if (identityOf(path) == folder->identity) {
            folder->verifiedAt = m_refreshes;
            return folder;
        }
        forget(folder);
    }
    if (m_maxBytes <= 0 || m_unwatchable.contains(path))
        return nullptr;
    return watchFolder(path);
}

// The watch comes first: whatever changes after it is noticed.
std::shared_ptr<ItemCache::Folder> ItemCache::watchFolder(const QString& path)
{
    const int watch = m_watch.add(path);
    const std::optional<FolderIdentity> identity = identityOf(path);
    std::shared_ptr<Folder> known = m_byWatch.value(watch);
    if (watch < 0 || !identity) {
        if (watch >= 0 && !known)
            m_watch.remove(watch);
        m_unwatchable.insert(path);
        return nullptr;
    }
    if (!known) {
        known = std::make_shared<Folder>();
        known->path = path;
        known->identity = *identity;
        known->watch = watch;
        m_byWatch.insert(watch, known);
    }
    known->verifiedAt = m_refreshes;
    m_byPath.insert(path, known); // another path to a folder held already shares it
    return known;
}

// The new list keeps the records of the ids it shares with the old one.
void ItemCache::keepIds(Folder& folder, QStringList ids)
{
    std::vector<QByteArray> records(std::size_t(ids.size()));
    const QStringList& oldIds = folder.ids; // read only: callers may share it
    qsizetype old = 0;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        for (; old < oldIds.size() && oldIds.at(old) < ids.at(i); ++old)
            m_bytes -= folder.records[std::size_t(old)].size();
        if (old < oldIds.size() && oldIds.at(old) == ids.at(i))
            records[std::size_t(i)] = std::move(folder.records[std::size_t(old++)]);
    }
    for (; old < oldIds.size(); ++old)
        m_bytes -= folder.records[std::size_t(old)].size();
    folder.ids = std::move(ids);
    folder.records = std::move(records);
    folder.idsKnown = true;
    ++folder.changes;
}

void ItemCache::apply(const FolderChange& change)
{
    if (change.kind == FolderChange::Kind::Overflow) {
        for (const auto& folder : std::as_const(m_byWatch))
            dropContents(*folder);
        return;
    }
    const std::shared_ptr<Folder> folder = m_byWatch.value(change.watch);
    if (!folder)
        return;
    if (change.kind == FolderChange::Kind::FolderGone) {
        forget(folder);
        return;
    }
    ++folder->changes;
    const qsizetype index = indexOf(folder->ids, change.name);
    if (index >= 0) {
        QByteArray& record = folder->records[std::size_t(index)];
        m_bytes -= record.size();
        record = QByteArray();
    }
    const bool listChanged = change.kind == FolderChange::Kind::Added
        ? index < 0 && DirectoryFile::isValidId(change.name)
        : change.kind == FolderChange::Kind::Removed && index >= 0;
    if (listChanged)
        folder->idsKnown = false;
}

void ItemCache::dropContents(Folder& folder)
{
    for (const QByteArray& record : folder.records)
        m_bytes -= record.size();
    folder.ids.clear();
    folder.records.clear();
    folder.idsKnown = false;
    ++folder.changes;
}

void ItemCache::forget(const std::shared_ptr<Folder>& folder)
{
    dropContents(*folder);
    m_watch.remove(folder->watch);
    m_byWatch.remove(folder->watch);
    m_byPath.removeIf([&](const auto& entry) { return entry.value() == folder; });
}

} // namespace devserver
