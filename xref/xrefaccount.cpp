/*
 * Keeps one account's index in step with saves, deletes and refreshes, all on the calling thread.
 * A refresh owns its source and a TXrefBuild, which step() advances through zero-delay timer
 * calls. Each call carries the generation it was queued under, so after a cancel or a new refresh
 * a stale call does nothing. Saves and deletes made while a refresh runs are applied at once and
 * again on the finished index.
 */
#include "xrefaccount.h"

#include "xrefcache.h"
#include "xrefsource.h"

#include <QPointer>
#include <QTimer>

TXrefAccount::TXrefAccount(const TCustomLanguage& basic, const QString& cachePath, QObject* parent)
    : QObject(parent)
    , fScanner(basic)
    , fCachePath(cachePath)
{
}

TXrefAccount::~TXrefAccount() { cancelRefresh(); }

bool TXrefAccount::loadCache(QString& error)
{
    TXrefIndex loaded;
    if (!xrefcache::load(fCachePath, loaded, error))
        return false;
    fIndex = std::move(loaded);
    emit indexChanged();
    return true;
}

bool TXrefAccount::covers(const QString& fileName) const { return fIndex.files().contains(fileName); }

void TXrefAccount::itemSaved(const QString& fileName, const QString& itemName, const QString& record)
{
    const PendingChange change { false, fileName, itemName, record };
    if (refreshing())
        fDuringRefresh << change;
    apply(change);
}

void TXrefAccount::itemDeleted(const QString& fileName, const QString& itemName)
{
    const PendingChange change { true, fileName, itemName, {} };
    if (refreshing())
        fDuringRefresh << change;
    apply(change);
}

void TXrefAccount::apply(const PendingChange& change)
{
    // Before a cache load or refresh the index covers no file, so nothing is applied.
    if (!covers(change.fileName))
        return;
    if (change.deleted) {
        // Deleting an item the index lacks changes nothing, so no cache write and no signal
        // follow.
        if (!fIndex.removeItem({ change.fileName, change.itemName }))
            return;
    } else {
        fIndex.setItem(fScanner.scan(change.fileName, change.itemName, change.record));
    }
    saveCache();
    emit indexChanged();
}

void TXrefAccount::saveCache()
{
    QString error;
    xrefcache::save(fIndex, fCachePath, error); // a cache that cannot be written is made again next time
}

void TXrefAccount::startRefresh(std::unique_ptr<IXrefSource> source)
{
    // A running refresh releases its source before the new one takes over.
    cancelRefresh();
    fSource = std::move(source);
    // The current index is the build's previous one, so unchanged items are not scanned again.
    fBuild = std::make_unique<TXrefBuild>(*fSource, fScanner, fIndex);
    QString error;
    if (!fBuild->begin(error)) {
        // Releases the source and closes its files before the failure is reported.
        endRefresh();
        emit refreshFailed(error);
        return;
    }
    emit progress(0, fBuild->total());
    const quint64 generation = ++fGeneration;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == fGeneration)
            step();
    });
}

void TXrefAccount::step()
{
    if (!fBuild)
        return;
    if (fBuild->next(RefreshBatch)) {
        emit progress(fBuild->done(), fBuild->total());
        const quint64 generation = fGeneration;
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == fGeneration)
                step();
        });
        return;
    }
    const TXrefChanges changes = fBuild->changes();
    fIndex = fBuild->takeIndex();
    // Copied because endRefresh clears the list.
    const QList<PendingChange> during = fDuringRefresh;
    endRefresh();
    // Replayed after endRefresh, so refreshing() is false and nothing is queued twice.
    for (const PendingChange& change : during)
        apply(change);
    saveCache();
    // Reports done equal to total, so a progress display ends full.
    emit progress(fIndex.items().size(), fIndex.items().size());
    emit indexChanged();
    emit refreshed(changes);
}

void TXrefAccount::cancelRefresh()
{
    if (!fBuild)
        return;
    endRefresh();
}

void TXrefAccount::endRefresh()
{
    // Bumping the generation makes any queued step call a no-op.
    ++fGeneration;
    if (fSource)
        fSource->finished();
    fBuild.reset();
    fSource.reset();
    fDuringRefresh.clear();
}
