#include "xrefbuild.h"

#include "catalogentry.h"
#include "xrefscanner.h"
#include "xrefsource.h"

#include <QSet>

#include <memory>
#include <vector>

namespace {

constexpr char16_t FieldMark = 0x00FE;

// A VOC record that catalogues a program, and the source it names (empty
// when it names none).
bool catalogEntryOf(const QString& record, TXrefKey& source)
{
    QString file, item;
    if (!readCatalogEntry(record.split(QChar(FieldMark)), file, item))
        return false;
    source = { file, item };
    return true;
}

} // namespace

QString TXrefChanges::summary() const
{
    return QStringLiteral("%1 added, %2 changed, %3 removed")
        .arg(added.size())
        .arg(changed.size())
        .arg(removed.size());
}

TXrefBuild::TXrefBuild(IXrefSource& source, const TXrefScanner& scanner, const TXrefIndex& previous)
    : fSource(source)
    , fScanner(scanner)
    , fPrevious(previous)
{
    fScanning.setMaxThreadCount(1);
    fScanning.setThreadPriority(QThread::IdlePriority);
}

bool TXrefBuild::begin(QString& error)
{
    QStringList files;
    if (!fSource.sourceFiles(files, error))
        return false;
    for (const QString& file : files)
        queueFile(file);
    fSource.vocNames(fVocNames);
    return true;
}

void TXrefBuild::queueFile(const QString& file)
{
    fSelectedFiles.insert(file);
    QStringList ids;
    QString why;
    if (!fSource.itemIds(file, ids, why)) {
        fFailedFiles << file;
        return;
    }
    for (const QString& id : ids)
        if (!id.isEmpty())
            fQueue.append({ file, id });
}

// Items are often included from a file that is no source file of its own
// (no programs are compiled from it): such a file is read too, once.
bool TXrefBuild::queueIncludedFiles()
{
    QStringList files;
    for (const TXrefItem& item : fIndex.items())
        for (const TXrefUse& use : item.uses)
            if (use.kind == TXrefUseKind::Include && !use.file.isEmpty() && !fSelectedFiles.contains(use.file)
                && !files.contains(use.file))
                files << use.file;
    const qsizetype before = fQueue.size();
    for (const QString& file : files)
        queueFile(file);
    return fQueue.size() > before;
}

bool TXrefBuild::next(int batch)
{
    if (fFinished)
        return false;
    const int end = std::min<int>(fDone + std::max(batch, 1), int(fQueue.size()));
    readAndScan(fDone, end);
    fDone = end;
    if (fDone < fQueue.size() || queueIncludedFiles())
        return true;
    QSet<QString> called;
    for (const TXrefItem& item : fIndex.items())
        for (const TXrefUse& use : item.uses)
            if (use.kind == TXrefUseKind::Call)
                called.insert(use.name);
    readCatalog(called.values());
    QSet<QString> files = fSelectedFiles;
    for (const QString& failed : std::as_const(fFailedFiles))
        files.remove(failed);
    fIndex.setFiles(std::move(files));
    fChanges = compareWithPrevious();
    fSource.finished();
    fFinished = true;
    return false;
}

// The items of the queue from `from` to `end`: read on this thread (the
// source's session belongs to it), each handed to the worker as soon as it is
// read, to be hashed and scanned (or taken from the previous index when its
// hash is the same) while the next is read. The worker yields to every other
// thread, so that it never slows the reading down; what it has not begun when
// the last item is read is done here. The items go into the index in queue
// order, their names shared on this thread.
void TXrefBuild::readAndScan(int from, int end)
{
    QList<TXrefItem> items(end - from);
    std::vector<std::unique_ptr<QRunnable>> tasks;
    for (int i = from; i < end; ++i) {
        const TXrefKey key = fQueue[i];
        TXrefItem& item = items[i - from];
        QString record;
        if (!fSource.readItem(key.file, key.item, record)) {
            item.file = key.file;
            item.item = key.item;
            item.unreadable = true;
            continue;
        }
        tasks.emplace_back(QRunnable::create([this, key, record = std::move(record), &item] {
            item = scanned(key, record);
            fScanned.release();
        }));
        tasks.back()->setAutoDelete(false);
        fScanning.start(tasks.back().get());
    }
    for (const std::unique_ptr<QRunnable>& task : tasks)
        if (fScanning.tryTake(task.get()))
            task->run();
    // The worker touches nothing of a task once it has counted it done.
    fScanned.acquire(int(tasks.size()));
    for (TXrefItem& item : items) {
        fScanner.shareNames(item);
        fIndex.setItem(std::move(item));
    }
}

TXrefItem TXrefBuild::scanned(const TXrefKey& key, const QString& record) const
{
    const QByteArray hash = TXrefScanner::hashOf(record);
    const TXrefItem* known = fPrevious.item(key);
    if (known && !known->unreadable && known->hash == hash)
        return *known;
    return fScanner.read(key.file, key.item, record, hash);
}

void TXrefBuild::readCatalog(const QStringList& calledNames)
{
    TXrefCatalog catalog;
    catalog.vocNames = QSet<QString>(fVocNames.begin(), fVocNames.end());
    for (const QString& name : calledNames) {
        if (!catalog.vocNames.contains(name))
            continue;
        QString record;
        TXrefKey source;
        if (fSource.vocRecord(name, record) && catalogEntryOf(record, source))
            catalog.entries.insert(name, source);
    }
    fIndex.setCatalog(std::move(catalog));
}

bool TXrefBuild::run(QString& error, const Progress& progress, int batch)
{
    if (!begin(error))
        return false;
    while (next(batch)) {
        if (progress && !progress(fDone, total())) {
            error = QStringLiteral("Stopped");
            return false;
        }
    }
    return true;
}

TXrefIndex TXrefBuild::takeIndex() { return std::move(fIndex); }

TXrefChanges TXrefBuild::compareWithPrevious() const
{
    TXrefChanges changes;
    for (auto it = fIndex.items().constBegin(); it != fIndex.items().constEnd(); ++it) {
        const TXrefItem* before = fPrevious.item(it.key());
        if (!before)
            changes.added << it.key();
        else if (before->hash != it->hash || before->unreadable != it->unreadable)
            changes.changed << it.key();
    }
    for (auto it = fPrevious.items().constBegin(); it != fPrevious.items().constEnd(); ++it)
        if (!fIndex.item(it.key()))
            changes.removed << it.key();
    std::sort(changes.added.begin(), changes.added.end());
    std::sort(changes.changed.begin(), changes.changed.end());
    std::sort(changes.removed.begin(), changes.removed.end());
    return changes;
}
