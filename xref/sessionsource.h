#pragma once

#include "xrefsource.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class TCustomSession;

// The account as the server shows it through the program's own session: one
// select per file, one read per item, the VOC through the session's own VOC
// handle. The files it opens are closed again when the build is over.
class TSessionXrefSource : public IXrefSource {
public:
    // How the account's source files are listed (the development manager's
    // list, which honours the account's own select command).
    using FileLister = std::function<bool(QStringList& files, QString& error)>;

    TSessionXrefSource(TCustomSession& session, FileLister listFiles);
    ~TSessionXrefSource() override;

    bool sourceFiles(QStringList& files, QString& error) override;
    bool itemIds(const QString& file, QStringList& ids, QString& error) override;
    bool readItem(const QString& file, const QString& id, QString& record) override;
    bool vocNames(QStringList& names) override;
    bool vocRecord(const QString& name, QString& record) override;
    void finished() override;

private:
    int handleOf(const QString& file);

    TCustomSession& fSession;
    FileLister fListFiles;
    QHash<QString, int> fHandles;
};
