// Opening items and their record locks: through the development interface,
// a read handler or the plain session, and releasing the lock again.
#include "devmanager.h"

#include "accountsettings.h"
#include "customsession.h"
#include "developerserver.h"
#include "devmanagercalls.h"

using namespace DevManagerCalls;

// The result of an interface read. A server that refused has shown its
// message already; a subroutine that could not be called has not.
int TDevManager::openByInterface(const QString& itemName, int status, bool readOnly)
{
    // isOk opens in the mode the caller reached: read-only or update.
    if (status == isOk)
        return readOnly ? orReadOnly : orUpdate;
    const QString reason = FServer->LastFailure();
    if (status == isNoInterface)
        reportError(QStringLiteral("Cannot read ") + itemName + QStringLiteral(": ") + reason);
    // Whatever the failing status, its reason is recorded and the connection is checked.
    noteFailure(reason);
    return orNotOpened;
}

bool TDevManager::openFile(const QString& fileName, int& fileNumber)
{
    TCustomSession* session = Session();
    QString reason;
    // Attempt has no fallback here, so a failure with no last error leaves reason empty; the
    // message then drops the colon and noteFailure gets "Cannot open file" with the name instead.
    if (session
        && Attempt(
            *session, [&] { return session->OpenFile(fileName, fileNumber); }, reason))
        return true;
    if (!session)
        reason = NotConnected;
    reportError(QStringLiteral("Cannot open file ") + fileName
        + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
    noteFailure(reason.isEmpty() ? QStringLiteral("Cannot open file ") + fileName : reason);
    return false;
}

int TDevManager::OpenItem(
    const QString& fileName, const QString& itemName, QString& record, int& fileNumber, bool locking)
{
    // Routes in order: interface, else open the file and use the read handler or a plain read.
    // fileNumber is set only off the interface route.
    if (usesInterface()) {
        bool readOnly = false;
        // locking is passed as the lock request; the readOnly the server returns decides the mode.
        bool locked = locking;
        const int status = FServer->apiRead(fileName, itemName, record, readOnly, locked);
        return openByInterface(itemName, status, readOnly);
    }
    if (!openFile(fileName, fileNumber))
        return orNotOpened;
    if (!FAccountSettings->ReadHandler.isEmpty())
        return openByReadHandler(fileName, itemName, record, locking);
    return openPlain(fileNumber, itemName, record, locking);
}

int TDevManager::openByReadHandler(
    const QString& fileName, const QString& itemName, QString& record, bool locking)
{
    QString handlerRecord;
    // FlagLock asks the handler for an update lock; only a returned FlagLock opens for update, any
    // other answer opens read-only.
    QString flag = locking ? FlagLock : FlagNoLock;
    QString spare;
    QString errorText;
    if (!CallHandler(
            FAccountSettings->ReadHandler, fileName, itemName, handlerRecord, flag, spare, errorText))
        return orNotOpened;
    // A handler that ran but filled errorText fails the open, and record is left as it was.
    if (!errorText.isEmpty()) {
        reportError(errorText);
        noteFailure(errorText);
        return orNotOpened;
    }
    record = handlerRecord;
    return flag == FlagLock ? orUpdate : orReadOnly;
}

// A missing item reads as an empty record: that is how a new item is made.
// A read that failed leaves a reason; it is shown and the item must not
// open, or saving the empty record would overwrite it.
bool TDevManager::readForOpen(int fileNumber, const QString& itemName, QString& record, TSessionLock& lock)
{
    record.clear();
    TCustomSession* session = Session();
    QString error;
    if (Attempt(
            *session, [&] { return session->Read(fileNumber, itemName, record, lock); }, error))
        return true;
    record.clear();
    // An empty error means the item does not exist, so it opens as a new, empty record.
    if (error.isEmpty())
        return true;
    reportError(QStringLiteral("Cannot read ") + itemName + QStringLiteral(": ") + error);
    noteFailure(error);
    return false;
}

int TDevManager::openPlain(int fileNumber, const QString& itemName, QString& record, bool locking)
{
    TSessionLock lock;
    lock.Lock = locking;
    if (!readForOpen(fileNumber, itemName, record, lock))
        return orNotOpened;
    // Locked means another user holds the lock; instead of failing, the item opens read-only with
    // a message naming that user.
    if (lock.Locked) {
        message(QStringLiteral("This record is locked by user ") + lock.LockedBy
            + QStringLiteral(". Opening Read Only"));
        return orReadOnly;
    }
    return orUpdate;
}

int TDevManager::OpenItemReadOnly(
    const QString& fileName, const QString& itemName, bool preview, QString& record, int& fileNumber)
{
    if (usesInterface()) {
        bool readOnly = true;
        bool locked = false;
        // No lock is requested and preview is passed through; success always opens read-only,
        // whatever readOnly comes back.
        const int status = FServer->apiRead(fileName, itemName, record, preview, false, readOnly, locked);
        return openByInterface(itemName, status, true);
    }
    if (!openFile(fileName, fileNumber))
        return orNotOpened;
    TSessionLock noLock;
    // The missing-item rule applies here too: a missing item opens read-only with an empty record.
    return readForOpen(fileNumber, itemName, record, noLock) ? orReadOnly : orNotOpened;
}

int TDevManager::OpenItemReadOnly(
    const QString& fileName, const QString& itemName, QString& record, int& fileNumber)
{
    // The same read with preview off.
    return OpenItemReadOnly(fileName, itemName, false, record, fileNumber);
}

bool TDevManager::releaseItem(
    int fileNumber, const QString& fileName, const QString& itemName, bool clientClosing)
{
    QString reason;
    if (usesInterface()) {
        if (FServer->apiRelease(fileName, itemName, clientClosing) == isOk)
            return true;
        reason = FServer->LastFailure();
    } else {
        TCustomSession* session = Session();
        if (!session)
            reason = NotConnected;
        else if (Attempt(
                     *session, [&] { return session->Release(fileNumber, itemName); }, reason,
                     QStringLiteral("The server did not release the record")))
            return true;
    }
    // Both routes report through reportFailure; on the session route the fallback text stands in
    // when the server gives no reason.
    reportFailure(QStringLiteral("Release"), fileName, itemName, reason);
    return false;
}
