// The lists and commands the windows ask for: items, files, dictionaries,
// commands, keyword help, and what only the development interface answers
// (versions, history, properties).
#include "devmanager.h"

#include "accountsettings.h"
#include "commandnames.h"
#include "customsession.h"
#include "developerserver.h"
#include "dictionaryitem.h"
#include "dynarray.h"
#include "settings.h"

bool TDevManager::getItemList(const QString& fileName, QString& list)
{
    TCustomSession* session = Session();
    // When QuotedCommandFileName gives nothing for the name, no command is built and the list is
    // not fetched.
    const auto file = QuotedCommandFileName(fileName);
    if (!session || !file)
        return false;
    // The sorted select is capped by the session's sample keyword and the MaxSelection setting;
    // watched notices a lost connection if it fails.
    return watched(session->ExecuteSelect(QStringLiteral("SSELECT ") + *file + QLatin1Char(' ')
            + session->SampleKeyword() + QLatin1Char(' ') + QString::number(fSettings->MaxSelection),
        list));
}

bool TDevManager::fileList(bool custom, const QString& command, int flags, QString& list)
{
    list.clear();
    TCustomSession* session = Session();
    if (!session)
        return false;
    // An account that bypasses the select and has a command for this kind of list runs that
    // command; an empty command falls back to the session's own file list.
    if (custom && !command.isEmpty())
        return watched(session->ExecuteSelect(command, list));
    return watched(session->GetFileList(static_cast<TFileListFlags>(flags), list));
}

bool TDevManager::getSourceFileList(QString& list)
{
    // The four list getters differ only in the account command and the file-list flag they pass.
    return fileList(FAccountSettings->ByPassSelect, FAccountSettings->SourceFileList, flSource, list);
}

bool TDevManager::getRegularFileList(QString& list)
{
    return fileList(FAccountSettings->ByPassSelect, FAccountSettings->GeneralFileList, flRegular, list);
}

bool TDevManager::getSystemFileList(QString& list)
{
    return fileList(FAccountSettings->ByPassSelect, FAccountSettings->SystemFileList, flSystem, list);
}

bool TDevManager::getPointerFileList(QString& list)
{
    return fileList(FAccountSettings->ByPassSelect, FAccountSettings->PointerFileList, flPointers, list);
}

bool TDevManager::GetDictionaryList(int fileNumber, QMap<QString, TDictionaryItem>& dictionary)
{
    dictionary.clear();
    TCustomSession* session = Session();
    QString ids;
    if (!session || !watched(session->SelectFile(fileNumber, ids)))
        return false;

    const int family = session->DBType();
    const QString fm(FieldMark);
    const int count = CountDelimited(ids, FieldMark);
    // ids is a field-mark-delimited list; pos starts at 1 and each ScanToken call takes the next
    // id from it.
    int pos = 1;
    for (int i = 0; i < count; ++i) {
        const QString id = ScanToken(ids, pos, fm);
        QString record;
        // Empty ids and records that fail to read are skipped, not treated as errors, so the
        // dictionary can come back partial with true.
        if (id.isEmpty() || !session->Read(fileNumber, id, record))
            continue;
        TDictionaryItem item;
        item.Parse(record);
        // Id is set after Parse so the id from the selected list is the one kept.
        item.Id = id;
        const bool pick = item.DictType == dtPICK;
        // UniData sessions drop the entries of type dtPICK and D3 sessions keep only those; every
        // other family keeps all entries.
        if ((family == dbUniData && pick) || (family == dbD3 && !pick))
            continue;
        dictionary.insert(id, item);
    }
    return true;
}

bool TDevManager::CompileDicts(const QString& fileName, const QString& list, QString& text)
{
    TCustomSession* session = Session();
    return session && watched(session->CompileDict(fileName, list, text));
}

bool TDevManager::Execute(const QString& command, QString& text)
{
    TCustomSession* session = Session();
    return session && watched(session->Execute(command, text));
}

bool TDevManager::getHelp(const QString& context, const QString& keyword, QString& text)
{
    // Keyword help needs only the server object, not a session.
    return FServer && FServer->KeyHelp(context, keyword, text);
}

QString TDevManager::NoInterfaceReason()
{
    return QStringLiteral("This account does not carry the server development interface "
                          "(larkspan_interface), which keeps version history and properties");
}

bool TDevManager::getVersion(
    const QString& fileName, const QString& itemName, const QString& version, QString& record)
{
    // The interface calls signal success with status 0; without the interface these return false
    // and show nothing, NoInterfaceReason being the explanatory text.
    return usesInterface() && FServer->apiVersionGet(fileName, itemName, version, record) == 0;
}

bool TDevManager::getHistory(const QString& fileName, const QString& itemName, QString& history)
{
    return usesInterface() && FServer->apiVersionHist(fileName, itemName, history) == 0;
}

bool TDevManager::getProperties(const QString& fileName, const QString& itemName, QString& properties)
{
    return usesInterface() && FServer->apiProperties(fileName, itemName, properties) == 0;
}
