#pragma once

#include "xrefindex.h"

#include <QList>
#include <QSemaphore>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <memory>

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
// The items read are scanned on worker threads while the next ones are
// read; they go into the index, in the order they were read, once every
// item has been read.
class TXrefBuild {
public:
    TXrefBuild(IXrefSource& source, const TXrefScanner& scanner, const TXrefIndex& previous);
    ~TXrefBuild();

    // False (with the reason in `error`) when the source files cannot be listed.
    bool begin(QString& error);
    // Reads the next batch; false when every item has been read and the
    // index is complete.
    bool next(int batch);
    // Runs to the end; `progress` (done, total) answers false to stop. False
    // when stopped or when begin failed.
    using Progress = std::function<bool(int done, int total)>;
    bool run(QString& error, const Progress& progress = {}, int batch = 64);

    int done() const { return fDone; } // the items read
    int total() const { return int(fQueue.size()); }
    // The files whose select failed (they are left out of the index).
    const QStringList& failedFiles() const { return fFailedFiles; }

    // The new index (take it once next() answered false) and what changed.
    TXrefIndex takeIndex();
    const TXrefChanges& changes() const { return fChanges; }

private:
    // An item read, and the task that scans it (none when it was unreadable).
    struct Pending {
        TXrefItem item;
        std::unique_ptr<QRunnable> task;
    };

    void read(int from, int end);
    void handOver(const TXrefKey& key, QString record);
    void catchUp(qsizetype behind);
    void finishScanning();
    TXrefItem scanned(const TXrefKey& key, const QString& record) const;
    void queueFile(const QString& file);
    bool queueIncludedFiles();
    void readCatalog();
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
    // The items read and not yet in the index, in the order they were read
    // (a deque: an item stays where it is while its task fills it in).
    std::deque<Pending> fPending;
    int fHandedOver = 0; // the tasks started since the index was last filled
    // The workers: one a core, at the lowest priority, so that they never
    // slow the reading down. The semaphore counts the items they scanned.
    QSemaphore fScanned;
    QThreadPool fScanning;
};
