#include "xrefbuild.h"

#include "catalogentry.h"
#include "xrefscanner.h"
#include "xrefsource.h"

#include <QSet>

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
    fScanning.setMaxThreadCount(qEnvironmentVariableIntValue("XW") ? qEnvironmentVariableIntValue("XW") : 1);
    fScanning.setThreadPriority(QThread::IdlePriority);
}

// A build that is stopped leaves what the workers have not begun.
TXrefBuild::~TXrefBuild()
{
    fScanning.clear();
    fScanning.waitForDone();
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
    read(fDone, end);
    fDone = end;
    if (fDone < fQueue.size())
        return true;
    finishScanning();
    if (queueIncludedFiles())
        return true;
    readCatalog();
    QSet<QString> files = fSelectedFiles;
    for (const QString& failed : std::as_const(fFailedFiles))
        files.remove(failed);
    fIndex.setFiles(std::move(files));
    fChanges = compareWithPrevious();
    fSource.finished();
    fFinished = true;
    return false;
}

// The items of the queue from `from` to `end`, read on this thread (the
// source's session belongs to it), each handed to the workers as soon as it is
// read. When the workers fall far behind (the machine is busy), this thread
// scans some itself, so that the texts waiting stay few.
void TXrefBuild::read(int from, int end)
{
    constexpr qsizetype MostWaiting = 256;
    for (int i = from; i < end; ++i) {
        const TXrefKey& key = fQueue[i];
        QString record;
        if (fSource.readItem(key.file, key.item, record)) {
            handOver(key, std::move(record));
            continue;
        }
        Pending& unreadable = fPending.emplace_back();
        unreadable.item.file = key.file;
        unreadable.item.item = key.item;
        unreadable.item.unreadable = true;
    }
    const qsizetype waiting = fHandedOver - fScanned.available();
    if (waiting > MostWaiting)
        catchUp(waiting - MostWaiting / 2);
}

void TXrefBuild::handOver(const TXrefKey& key, QString record)
{
    Pending& pending = fPending.emplace_back();
    pending.task.reset(QRunnable::create([this, key, record = std::move(record), &pending] {
        pending.item = scanned(key, record);
        fScanned.release();
    }));
    pending.task->setAutoDelete(false);
    ++fHandedOver;
    fScanning.start(pending.task.get());
}

// Scans on this thread up to `count` of the oldest items the workers have not begun.
void TXrefBuild::catchUp(qsizetype count)
{
    for (Pending& pending : fPending) {
        if (count <= 0)
            return;
        if (pending.task && fScanning.tryTake(pending.task.get())) {
            pending.task->run();
            --count;
        }
    }
}

// Scans here what the workers have not begun, waits for the rest and puts every
// item read into the index, in the order it was read, its names shared on
// this thread. A worker touches nothing of a task once it has counted it.
void TXrefBuild::finishScanning()
{
    catchUp(fPending.size());
    fScanned.acquire(fHandedOver);
    fHandedOver = 0;
    for (Pending& pending : fPending) {
        fScanner.shareNames(pending.item);
        fIndex.setItem(std::move(pending.item));
    }
    fPending.clear();
}

TXrefItem TXrefBuild::scanned(const TXrefKey& key, const QString& record) const
{
    const QByteArray hash = TXrefScanner::hashOf(record);
    const TXrefItem* known = fPrevious.item(key);
    if (known && !known->unreadable && known->hash == hash)
        return *known;
    return fScanner.read(key.file, key.item, record, hash);
}

// The catalog entries of the names the items CALL that the VOC holds.
void TXrefBuild::readCatalog()
{
    TXrefCatalog catalog;
    catalog.vocNames = QSet<QString>(fVocNames.begin(), fVocNames.end());
    QSet<QString> asked;
    for (const TXrefItem& item : fIndex.items())
        for (const TXrefUse& use : item.uses) {
            if (use.kind != TXrefUseKind::Call || !catalog.vocNames.contains(use.name) || asked.contains(use.name))
                continue;
            asked.insert(use.name);
            QString record;
            TXrefKey source;
            if (fSource.vocRecord(use.name, record) && catalogEntryOf(record, source))
                catalog.entries.insert(use.name, source);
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
