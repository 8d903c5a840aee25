#pragma once

#include <QString>
#include <QStringList>

// Where the cross-reference reads an account from: the server through the
// session the program holds, or (on the command line) a folder laid out as
// the development server keeps an account.
class IXrefSource {
public:
    virtual ~IXrefSource() = default;

    // The account's source files.
    virtual bool sourceFiles(QStringList& files, QString& error) = 0;
    // Every item id of one file: one select.
    virtual bool itemIds(const QString& file, QStringList& ids, QString& error) = 0;
    // One item's record; false when it cannot be read.
    virtual bool readItem(const QString& file, const QString& id, QString& record) = 0;
    // Every name in the VOC (empty when the account has none that can be read).
    virtual bool vocNames(QStringList& names) = 0;
    // One VOC record; false when there is none.
    virtual bool vocRecord(const QString& name, QString& record) = 0;
    // Called when a build is over: files opened for it can be closed.
    virtual void finished() { }
};
