/*
 * Forwards each editor service to the development manager, so that the editor window never reaches
 * the manager directly. Every call first checks for a manager and, without one, answers the failed
 * or empty value of its kind: srFailed, orNotOpened, false or an empty text. Calls that need a
 * live session also check that the manager has one. Build and publish run on the manager and then
 * answer with the manager's last output.
 */
#include "editorservices.h"

#include "accountsettings.h"
#include "customsession.h"
#include "devmanager.h"
#include "listnames.h"
#include "settings.h"

TSaveResult TManagerServices::saveItemChecked(int fileNo, QString& fileName, QString& itemName,
    QString& record, const QString& loadedRecord, QString& serverRecord)
{
    if (!fManager)
        return srFailed;
    return fManager->saveItemChecked(fileNo, fileName, itemName, record, loadedRecord, serverRecord);
}

QString TManagerServices::lastError() const { return fManager ? fManager->LastError() : QString(); }

int TManagerServices::openItem(const QString& fileName, const QString& itemName, QString& record, int& fileNo)
{
    return fManager ? fManager->OpenItem(fileName, itemName, record, fileNo, true) : orNotOpened;
}

int TManagerServices::openItemReadOnly(
    const QString& fileName, const QString& itemName, QString& record, int& fileNo)
{
    return fManager ? fManager->OpenItemReadOnly(fileName, itemName, false, record, fileNo) : orNotOpened;
}

// Opens the file on the session, reads the item, and closes the file whether or not the read
// worked; only a failed open skips the close.
bool TManagerServices::readItemQuietly(const QString& fileName, const QString& itemName, QString& record)
{
    TCustomSession* session = fManager ? fManager->Session() : nullptr;
    int fileNo = -1;
    if (!session || !session->OpenFile(fileName, fileNo))
        return false;
    const bool read = session->Read(fileNo, itemName, record);
    session->CloseFile(fileNo);
    return read;
}

bool TManagerServices::saveItemAs(int& fileNo, const QString& oldFileName, const QString& oldItemName,
    QString& newFileName, QString& newItemName, QString& record)
{
    return fManager
        && fManager->saveItemAs(fileNo, oldFileName, oldItemName, newFileName, newItemName, record);
}

bool TManagerServices::releaseItem(
    int fileNo, const QString& fileName, const QString& itemName, bool clientClosing)
{
    return fManager && fManager->releaseItem(fileNo, fileName, itemName, clientClosing);
}

// The record goes to the manager by reference; the answer is the manager's LastOutput, read right
// after Build returns.
QString TManagerServices::build(
    const QString& fileName, const QString& itemName, const QString& command, QString& record)
{
    if (!fManager)
        return {};
    fManager->Build(fileName, itemName, command, record);
    return fManager->LastOutput();
}

// Works like build, but through Publish.
QString TManagerServices::publish(
    const QString& fileName, const QString& itemName, const QString& command, QString& record)
{
    if (!fManager)
        return {};
    fManager->Publish(fileName, itemName, command, record);
    return fManager->LastOutput();
}

QString TManagerServices::accountBuildCommand() const
{
    return fManager ? fManager->AccountSettings().BuildCommand : QString();
}

QString TManagerServices::accountCatalogCommand() const
{
    return fManager ? fManager->AccountSettings().CatalogCommand : QString();
}

QString TManagerServices::autoSavePath() const
{
    return fManager ? fManager->Settings().AutoSaveFolder() : QString();
}

QString TManagerServices::sessionHost() const
{
    return fManager && fManager->Session() ? fManager->Session()->Host() : QString();
}

QString TManagerServices::sessionConnectionDescription() const
{
    return fManager && fManager->Session() ? fManager->Session()->ConnectionDescription() : QString();
}

void TManagerServices::showEditor(const QString& fileName, const QString& itemName)
{
    if (fManager)
        fManager->showEditor(fileName, itemName);
}

void TManagerServices::viewEditor(const QString& fileName, const QString& itemName)
{
    if (fManager)
        fManager->viewEditor(fileName, itemName);
}

void TManagerServices::showEditorAtLine(const QString& fileName, const QString& itemName, int line)
{
    if (fManager)
        fManager->showEditorAtLine(fileName, itemName, line);
}

void TManagerServices::showReferences(const QStringList& lines)
{
    if (fManager)
        fManager->showReferences(lines);
}

// Source files come before regular ones, and a list that cannot be read is left out while the
// other is still kept. The names are not sorted here; the completion code sorts them.
QStringList TManagerServices::fileNames()
{
    QStringList names;
    if (!fManager || !fManager->Session())
        return names;
    QString list;
    if (fManager->getSourceFileList(list))
        names << listNames(list);
    if (fManager->getRegularFileList(list))
        names << listNames(list);
    return names;
}

// Empty without a session, or when the file's item list cannot be read.
QStringList TManagerServices::itemNames(const QString& fileName)
{
    QString list;
    if (!fManager || !fManager->Session() || !fManager->getItemList(fileName, list))
        return {};
    return listNames(list);
}

// False without a manager or without an OnFindCalledItem handler on it; otherwise the handler
// decides and fills in both names.
bool TManagerServices::calledItem(const QString& name, QString& fileName, QString& itemName)
{
    return fManager && fManager->OnFindCalledItem && fManager->OnFindCalledItem(name, fileName, itemName);
}
