// Saving items and the check that the server's copy is still the one the
// window loaded: through the development interface, a write handler or the
// plain session; saving under a new name.
#include "devmanager.h"

#include "accountsettings.h"
#include "customsession.h"
#include "developerserver.h"
#include "devmanagercalls.h"

using namespace DevManagerCalls;

// A record that cannot reach the server as it is fails at once, before the
// development interface asks anything of the user for it.
bool TDevManager::refusesRecord(const QString& fileName, const QString& itemName, const QString& record)
{
    TCustomSession* session = Session();
    const QString problem = session ? session->UnsendableText(record) : QString();
    if (problem.isEmpty())
        return false;
    reportFailure(QStringLiteral("Save"), fileName, itemName, problem);
    return true;
}

bool TDevManager::saveItem(int fileNumber, QString& fileName, QString& itemName, QString& record)
{
    if (refusesRecord(fileName, itemName, record))
        return false;
    QString reason;
    if (writeItem(fileNumber, fileName, itemName, record, reason)) {
        if (OnItemSaved)
            OnItemSaved(fileName, itemName);
        noteItemChange({ ItemChange::Saved, fileName, itemName, record });
        return true;
    }
    reportFailure(QStringLiteral("Save"), fileName, itemName, reason);
    return false;
}

// Writes by the first route available; false with the reason when the
// record did not reach the server.
bool TDevManager::writeItem(
    int fileNumber, QString& fileName, QString& itemName, QString& record, QString& reason)
{
    if (usesInterface()) {
        bool readOnly = false;
        bool locked = true;
        if (FServer->apiSave(fileName, itemName, record, readOnly, locked) == isOk)
            return true;
        reason = FServer->LastFailure();
        return false;
    }
    if (!FAccountSettings->WriteHandler.isEmpty())
        return saveByWriteHandler(fileName, itemName, record, reason);
    TCustomSession* session = Session();
    if (!session) {
        reason = NotConnected;
        return false;
    }
    TSessionLock keepLock;
    keepLock.Lock = true;
    return Attempt(
        *session, [&] { return session->Write(fileNumber, itemName, record, keepLock); }, reason,
        QStringLiteral("The server did not take the record"));
}

// The server's copy of an item, read under the lock this program holds: by
// the read handler on the handler route when the account has one, else by
// a locking read of the open file. A missing item reads as empty. False when
// it cannot be read, or another user holds the lock now.
bool TDevManager::readServerCopy(
    int fileNumber, const QString& fileName, const QString& itemName, QString& copy, QString& reason)
{
    copy.clear();
    const QString& readHandler = FAccountSettings->ReadHandler;
    if (!usesInterface() && !FAccountSettings->WriteHandler.isEmpty() && !readHandler.isEmpty()) {
        QString flag = FlagLock;
        QString spare;
        QString errorText;
        if (!CallHandler(readHandler, fileName, itemName, copy, flag, spare, errorText)) {
            reason = fLastError;
            return false;
        }
        reason = errorText;
        return errorText.isEmpty();
    }
    TCustomSession* session = Session();
    if (!session) {
        reason = NotConnected;
        return false;
    }
    TSessionLock lock;
    lock.Lock = true;
    if (!Attempt(
            *session, [&] { return session->Read(fileNumber, itemName, copy, lock); }, reason)) {
        copy.clear();
        if (!reason.isEmpty())
            return false;
    }
    if (lock.Locked) {
        reason = QStringLiteral("The record is locked by user ") + lock.LockedBy;
        return false;
    }
    return true;
}

TSaveResult TDevManager::saveItemChecked(int fileNumber, QString& fileName, QString& itemName,
    QString& record, const QString& loadedText, QString& serverText, TSaveKind kind)
{
    if (refusesRecord(fileName, itemName, record))
        return srFailed;
    const bool quiet = kind == TSaveKind::DataRecord && !FAccountSettings->DescribeDataChanges && FServer;
    if (quiet)
        FServer->setUnaskedDescription(DataRecordDescription());
    const TSaveResult result = saveChecked(fileNumber, fileName, itemName, record, loadedText, serverText);
    if (quiet)
        FServer->setUnaskedDescription(QString());
    return result;
}

QString TDevManager::DataRecordDescription() { return QStringLiteral("Data record saved"); }

TSaveResult TDevManager::saveChecked(int fileNumber, QString& fileName, QString& itemName, QString& record,
    const QString& loadedText, QString& serverText)
{
    if (usesInterface() && FServer->checksSaves())
        return saveCheckedByInterface(fileName, itemName, record, loadedText, serverText);
    // Without the interface, or with one that cannot tell, the program looks
    // itself: a locking read of the open file (on the interface route, of
    // the file opened here for the purpose).
    if (usesInterface() && !checkFile(fileName, fileNumber)) {
        reportFailure(QStringLiteral("Save"), fileName, itemName, fLastError);
        return srFailed;
    }
    QString copy;
    QString reason;
    if (!readServerCopy(fileNumber, fileName, itemName, copy, reason)) {
        reportFailure(QStringLiteral("Save"), fileName, itemName, reason);
        return srFailed;
    }
    if (copy != loadedText) {
        serverText = copy;
        return srChangedOnServer;
    }
    return saveItem(fileNumber, fileName, itemName, record) ? srSaved : srFailed;
}

// The interface compares the save with what the window saw and refuses it,
// handing back its copy, when the item changed.
TSaveResult TDevManager::saveCheckedByInterface(
    QString& fileName, QString& itemName, QString& record, const QString& loadedText, QString& serverText)
{
    QString stored;
    const int status = FServer->apiSaveChecked(fileName, itemName, record, loadedText, stored);
    if (status == isChanged) {
        serverText = stored;
        return srChangedOnServer;
    }
    if (status != isOk) {
        reportFailure(QStringLiteral("Save"), fileName, itemName, FServer->LastFailure());
        return srFailed;
    }
    if (OnItemSaved)
        OnItemSaved(fileName, itemName);
    return srSaved;
}

// A file opened through the session for the check of an interface save,
// kept open for the next one: closing it could give up locks the
// interface holds on its items. "DICT <file>" opens the dictionary.
bool TDevManager::checkFile(const QString& fileName, int& fileNumber)
{
    const auto known = fCheckFiles.constFind(fileName);
    if (known != fCheckFiles.constEnd()) {
        fileNumber = *known;
        return true;
    }
    TCustomSession* session = Session();
    const QString dictPrefix = QStringLiteral("DICT ");
    QString reason = NotConnected;
    const bool dict = fileName.startsWith(dictPrefix);
    if (!session
        || !Attempt(
            *session,
            [&] {
                return dict ? session->OpenDict(fileName.mid(dictPrefix.size()), fileNumber)
                            : session->OpenFile(fileName, fileNumber);
            },
            reason, QStringLiteral("Cannot open file ") + fileName)) {
        noteFailure(reason);
        return false;
    }
    fCheckFiles.insert(fileName, fileNumber);
    return true;
}

bool TDevManager::saveByWriteHandler(
    const QString& fileName, const QString& itemName, QString& record, QString& reason)
{
    const QString& handler = FAccountSettings->WriteHandler;
    QString flag = FlagLock;
    QString spare;
    QString errorText;
    if (!CallHandler(handler, fileName, itemName, record, flag, spare, errorText)) {
        reportError(QStringLiteral("Error calling write Handler ") + handler);
        reason = QStringLiteral("Error calling write Handler ") + handler + QStringLiteral(": ") + fLastError;
        return false;
    }
    if (!errorText.isEmpty()) {
        reportError(errorText);
        reason = errorText;
        return false;
    }
    return true;
}

bool TDevManager::saveItemAs(int& fileNumber, const QString& oldFileName, const QString& oldItemName,
    QString& newFileName, QString& newItemName, QString& record)
{
    if (refusesRecord(newFileName, newItemName, record))
        return false;
    if (usesInterface()) {
        bool readOnly = false;
        bool locked = true;
        if (FServer->apiSaveAs(newFileName, newItemName, oldFileName, oldItemName, record, readOnly, locked)
            != 0)
            return false;
        if (OnItemSaved)
            OnItemSaved(newFileName, newItemName);
        noteItemChange({ ItemChange::Saved, newFileName, newItemName, record });
        return true;
    }
    QString scratch;
    int targetNumber = -1;
    if (OpenItem(newFileName, newItemName, scratch, targetNumber, true) != orUpdate)
        return false; // locked by someone else (reported) or not opened
    fileNumber = targetNumber;
    return saveItem(fileNumber, newFileName, newItemName, record);
}
