/*
 * Wraps one client session to a server. connect makes the session and opens it, and open keeps
 * each file's number so a file is opened once. itemNames, read and the callbacks from sourcesFor
 * all go through open, so none of them work until connect has succeeded, because open fails
 * without a session.
 */
#include "lintserver.h"

#include "customsession.h"
#include "dynarray.h"
#include "catalogentry.h"
#include "folderitems.h"

TLintServer::TLintServer() = default;

TLintServer::~TLintServer()
{
    // A failed connect resets the session, so only a connected one is closed here.
    if (fSession)
        fSession->CloseConnection();
}

bool TLintServer::connect(
    const QString& host, const QString& account, const QString& user, const QString& password, QString& error)
{
    // When no session object was made, the fixed text is the error.
    if (!MakeSession(dbOpenQM, fSession) || !fSession->CreateSession()) {
        error = fSession ? fSession->GetLastError() : QStringLiteral("Cannot create session object");
        fSession.reset();
        return false;
    }
    if (!fSession->OpenConnection(host, account, user, password, QString())) {
        error = fSession->GetLastError();
        fSession.reset();
        return false;
    }
    return true;
}

bool TLintServer::open(const QString& file, int& number)
{
    // A file already opened reuses its number; a failed open is not stored, so it is tried again
    // next time.
    const auto known = fOpenFiles.constFind(file);
    if (known != fOpenFiles.constEnd()) {
        number = *known;
        return true;
    }
    if (!fSession || !fSession->OpenFile(file, number))
        return false;
    fOpenFiles.insert(file, number);
    return true;
}

bool TLintServer::itemNames(const QString& file, QStringList& names, QString& error)
{
    int number = 0;
    QString list;
    if (!open(file, number) || !fSession->SelectFile(number, list)) {
        // The session may be missing when connect was never called or failed, and the fallback
        // text covers an empty error.
        error = fSession ? fSession->GetLastError() : QString();
        if (error.isEmpty())
            error = QStringLiteral("Cannot open %1").arg(file);
        return false;
    }
    // Empty parts are dropped; sorting makes the order independent of the server.
    names = list.split(FieldMark, Qt::SkipEmptyParts);
    names.sort();
    return true;
}

bool TLintServer::read(const QString& file, const QString& item, QStringList& lines)
{
    int number = 0;
    QString record;
    if (!open(file, number) || !fSession->Read(number, item, record))
        return false;
    lines = TFolderItems::linesOf(record);
    return true;
}

TCheckSources TLintServer::sourcesFor(const QString& ownFile)
{
    TCheckSources sources;
    // The item is read first. If that fails, the result is Missing only when the include names its
    // file and that file opens; otherwise it is Unknown. The lambdas capture this, so the server
    // must outlive the sources.
    sources.readInclude = [this](const QString& file, const QString& item, bool named, QStringList& lines) {
        if (read(file, item, lines))
            return TCheckSources::Found::Read;
        int number = 0;
        return named && open(file, number) ? TCheckSources::Found::Missing : TCheckSources::Found::Unknown;
    };
    sources.readSubroutine = [this, ownFile](const QString& name, QStringList& lines) {
        const auto reader = [this](const QString& file, const QString& item, QStringList& read) {
            return this->read(file, item, read);
        };
        return readCalledItem(reader, ownFile, name, lines);
    };
    return sources;
}
