#pragma once

#include "xrefindex.h"

#include <QList>
#include <QSemaphore>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <functional>

class IXrefSource;
class TXrefScanner;

// What a new reading of the account found different from the index it
// started with.
struct TXrefChanges {
    QList<TXrefKey> added;
    QList<TXrefKey> changed;
    QList<TXrefKey> removed;
    bool isEmpty() const { return added.isEmpty() && changed.isEmpty() && removed.isEmpty(); }
    // "2 added, 1 changed, 0 removed"
    QString summary() const;
};

// Reads the whole account into a new index, a batch of items at a time, so
// that the caller can show progress between batches and stop: begin() selects
// every source file once and lists the VOC; each next() reads up to `batch`
// items; the result is complete when next() answers false. An item whose text
// has the hash the previous index holds is not scanned again. An item that
// cannot be read is kept by name, marked unreadable. Files that includes name
// are read too when they are no source files (an include folder often is not).
// Within a batch, the items already read are scanned on a worker thread while
// the next ones are read; the worker is done before next() returns.
class TXrefBuild {
public:
    TXrefBuild(IXrefSource& source, const TXrefScanner& scanner, const TXrefIndex& previous);

    // False (with the reason in `error`) when the source files cannot be listed.
    bool begin(QString& error);
    // Reads the next batch; false when every item has been read.
    bool next(int batch);
    // Runs to the end; `progress` (done, total) answers false to stop. False
    // when stopped or when begin failed.
    using Progress = std::function<bool(int done, int total)>;
    bool run(QString& error, const Progress& progress = {}, int batch = 64);

    int done() const { return fDone; }
    int total() const { return int(fQueue.size()); }
    // The files whose select failed (they are left out of the index).
    const QStringList& failedFiles() const { return fFailedFiles; }

    // The new index (take it once next() answered false) and what changed.
    TXrefIndex takeIndex();
    const TXrefChanges& changes() const { return fChanges; }

private:
    void readAndScan(int from, int end);
    TXrefItem scanned(const TXrefKey& key, const QString& record) const;
    void queueFile(const QString& file);
    bool queueIncludedFiles();
    void readCatalog(const QStringList& calledNames);
    TXrefChanges compareWithPrevious() const;

    IXrefSource& fSource;
    const TXrefScanner& fScanner;
    TXrefIndex fPrevious; // a copy: callers may hand a temporary
    TXrefIndex fIndex;
    QList<TXrefKey> fQueue;
    QStringList fFailedFiles;
    QSet<QString> fSelectedFiles;
    QStringList fVocNames;
    TXrefChanges fChanges;
    int fDone = 0;
    bool fFinished = false;
    // The worker: one thread, at the lowest priority. The semaphore counts
    // the items scanned.
    QSemaphore fScanned;
    QThreadPool fScanning;
};
