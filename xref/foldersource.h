#pragma once

#include "xrefsource.h"

#include <QString>
#include <QStringList>

// An account folder laid out as the development server keeps one: a folder
// per file, a text file per item with its fields as lines, and a VOC folder.
// The source files are those named (`files`), or else every folder X that
// has a folder X.OUT beside it (where compiled programs go), as the server
// lists them.
class TFolderXrefSource : public IXrefSource {
public:
    // Items larger than this are not read (they are listed as unreadable).
    static constexpr qint64 MaxItemBytes = 64 * 1024 * 1024;

    explicit TFolderXrefSource(const QString& accountFolder, const QStringList& files = {});

    bool sourceFiles(QStringList& files, QString& error) override;
    bool itemIds(const QString& file, QStringList& ids, QString& error) override;
    bool readItem(const QString& file, const QString& id, QString& record) override;
    bool vocNames(QStringList& names) override;
    bool vocRecord(const QString& name, QString& record) override;

private:
    QString fileFolder(const QString& file) const;

    QString fRoot;
    QStringList fFiles;
};
