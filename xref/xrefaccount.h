#pragma once

#include "xrefbuild.h"
#include "xrefindex.h"
#include "xrefscanner.h"

#include <QObject>
#include <QString>

#include <memory>

class IXrefSource;
class TCustomLanguage;

// The cross-reference of the connected account as the program keeps it: the
// index, loaded from its cache file at connect, brought up to date at once by
// every save and delete the program makes, and read again from the server by
// a refresh that runs a batch at a time between the events of the program
// (the session is used from this thread only). The cache file is written
// after every change.
class TXrefAccount : public QObject {
    Q_OBJECT
public:
    // Items read per turn of the event loop during a refresh.
    static constexpr int RefreshBatch = 32;

    TXrefAccount(const TCustomLanguage& basic, const QString& cachePath, QObject* parent = nullptr);
    ~TXrefAccount() override;

    // False (with the reason) when there is no cache or it is refused; the
    // index is then empty and a refresh builds it.
    bool loadCache(QString& error);
    const TXrefIndex& index() const { return fIndex; }
    const QString& cachePath() const { return fCachePath; }

    // A save or copy that reached the server: the item is read into the index
    // when its file is one the index covers (data records are left out).
    void itemSaved(const QString& fileName, const QString& itemName, const QString& record);
    void itemDeleted(const QString& fileName, const QString& itemName);

    // Reads the account again from `source`; progress, then refreshed() or
    // refreshFailed(). A refresh already running is stopped first.
    void startRefresh(std::unique_ptr<IXrefSource> source);
    void cancelRefresh();
    bool refreshing() const { return fBuild != nullptr; }

signals:
    void progress(int done, int total);
    void refreshed(const TXrefChanges& changes);
    void refreshFailed(const QString& error);
    void indexChanged();

private:
    struct PendingChange {
        bool deleted = false;
        QString fileName;
        QString itemName;
        QString record;
    };
    void step();
    void apply(const PendingChange& change);
    bool covers(const QString& fileName) const;
    void saveCache();
    void endRefresh();

    TXrefScanner fScanner;
    QString fCachePath;
    TXrefIndex fIndex;
    std::unique_ptr<IXrefSource> fSource;
    std::unique_ptr<TXrefBuild> fBuild;
    QList<PendingChange> fDuringRefresh; // saves made while a refresh runs, applied after it
    quint64 fGeneration = 0;
};
