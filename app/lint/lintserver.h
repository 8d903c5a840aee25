#pragma once

#include "programchecker.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class TCustomSession;

// The items of an account on a server, read through the program's own
// session (the OpenQM family: QMClient).
class TLintServer {
public:
    TLintServer();
    ~TLintServer();

    // Connects; false with the reason in `error`.
    bool connect(const QString& host, const QString& account, const QString& user, const QString& password,
        QString& error);
    // The item names of a file, sorted; false with the reason in `error`.
    bool itemNames(const QString& file, QStringList& names, QString& error);
    bool read(const QString& file, const QString& item, QStringList& lines);
    // An include of a file that opens and lacks the item is Missing when it
    // names the file; otherwise the compiler may still find it elsewhere. A
    // CALL finds its subroutine in the same file.
    TCheckSources sourcesFor(const QString& ownFile);

private:
    std::unique_ptr<TCustomSession> fSession;
    QHash<QString, int> fOpenFiles; // file name -> the session's file number

    bool open(const QString& file, int& number);
};
