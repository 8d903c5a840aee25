#include "devmanager.h"

#include "accountsettings.h"
#include "customsession.h"
#include "developerserver.h"
#include "dictionaryitem.h"
#include "dynarray.h"
#include "interaction.h"
#include "makedeveloperserver.h"
#include "recordtext.h"
#include "settings.h"
#include "snippets.h"

#include <QDateTime>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Handler flags: what a read handler is asked for and answers when the item
// is open for update; what a write handler receives.
const QString FlagLock = QStringLiteral("1");
const QString FlagNoLock = QStringLiteral("2");

} // namespace

TDevManager::TDevManager(const QString& settingsFile)
    : FAccountSettings(std::make_unique<TAccountSettings>(settingsFile))
    , fSettings(std::make_unique<TSettings>(settingsFile))
    , fSnippets(std::make_unique<TSnippets>())
{
}

TDevManager::~TDevManager() = default;

bool TDevManager::Init(std::unique_ptr<TCustomSession> session, IInteraction* mainForm)
{
    if (!session)
        return false;
    std::unique_ptr<TCustomDeveloperServer> server = MakeDeveloperServer(session->DBType());
    if (!server)
        return false;
    fMainForm = mainForm;
    if (!session->interaction())
        session->setInteraction(mainForm);
    TCustomSession* connected = session.get();
    server->setSession(std::move(session));
    server->setMainForm(mainForm);
    FServer = std::move(server);
    if (!FServer->doConnected())
        return false;

    FConnected = true;
    FAccountSettings->Host = connected->Host();
    FAccountSettings->Account = connected->Account();
    FAccountSettings->Load();
    if (!fSettings->SnippetFile.isEmpty()) {
        QString problem;
        fSnippets->load(fSettings->SnippetFile, &problem);
        if (!problem.isEmpty())
            message(problem);
    }
    return true;
}

TCustomSession* TDevManager::Session() const { return FServer ? FServer->Session() : nullptr; }

bool TDevManager::usesInterface() const { return FServer && FServer->usesInterface(); }

void TDevManager::message(const QString& text)
{
    if (fMainForm)
        fMainForm->showMessage(text);
}

void TDevManager::OutputText(const QString& text)
{
    if (!OnOutput)
        return;
    OnOutput(text);
    OnOutput(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

bool TDevManager::Ping()
{
    TCustomSession* session = Session();
    return session && session->Ping();
}

bool TDevManager::CheckServer()
{
    TCustomSession* session = Session();
    if (!session)
        return false;
    try {
        QString outData;
        QString errText;
        session->CallStdEx(QStringLiteral("trova.server"), 1, QString(), outData, errText);
        return !outData.isEmpty();
    } catch (...) {
        return false;
    }
}

// ---- Items ----

int TDevManager::OpenItem(
    const QString& fileName, const QString& itemName, QString& record, int& fileNumber, bool locking)
{
    if (usesInterface()) {
        bool readOnly = false;
        bool locked = locking;
        if (FServer->apiRead(fileName, itemName, record, readOnly, locked) != 0)
            return orNotOpened;
        return readOnly ? orReadOnly : orUpdate;
    }
    TCustomSession* session = Session();
    if (!session)
        return orNotOpened;
    if (!session->OpenFile(fileName, fileNumber)) {
        message(QStringLiteral("Cannot open file ") + fileName);
        return orNotOpened;
    }
    if (!FAccountSettings->ReadHandler.isEmpty())
        return openByReadHandler(fileName, itemName, record, locking);
    return openPlain(fileNumber, itemName, record, locking);
}

int TDevManager::openByReadHandler(
    const QString& fileName, const QString& itemName, QString& record, bool locking)
{
    QString handlerRecord;
    QString flag = locking ? FlagLock : FlagNoLock;
    QString spare;
    QString errorText;
    if (!CallHandler(
            FAccountSettings->ReadHandler, fileName, itemName, handlerRecord, flag, spare, errorText))
        return orNotOpened;
    if (!errorText.isEmpty()) {
        message(errorText);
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
    if (session->Read(fileNumber, itemName, record, lock))
        return true;
    record.clear();
    const QString error = session->GetLastError();
    if (error.isEmpty())
        return true;
    message(QStringLiteral("Cannot read ") + itemName + QStringLiteral(": ") + error);
    return false;
}

int TDevManager::openPlain(int fileNumber, const QString& itemName, QString& record, bool locking)
{
    TSessionLock lock;
    lock.Lock = locking;
    if (!readForOpen(fileNumber, itemName, record, lock))
        return orNotOpened;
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
        if (FServer->apiRead(fileName, itemName, record, preview, false, readOnly, locked) != 0)
            return orNotOpened;
        return orReadOnly;
    }
    TCustomSession* session = Session();
    if (!session)
        return orNotOpened;
    if (!session->OpenFile(fileName, fileNumber)) {
        message(QStringLiteral("Cannot open file ") + fileName);
        return orNotOpened;
    }
    TSessionLock noLock;
    return readForOpen(fileNumber, itemName, record, noLock) ? orReadOnly : orNotOpened;
}

int TDevManager::OpenItemReadOnly(
    const QString& fileName, const QString& itemName, QString& record, int& fileNumber)
{
    return OpenItemReadOnly(fileName, itemName, false, record, fileNumber);
}

bool TDevManager::saveItem(int fileNumber, QString& fileName, QString& itemName, QString& record)
{
    if (usesInterface()) {
        bool readOnly = false;
        bool locked = true;
        return FServer->apiSave(fileName, itemName, record, readOnly, locked) == 0;
    }
    if (!FAccountSettings->WriteHandler.isEmpty())
        return saveByWriteHandler(fileName, itemName, record);
    TCustomSession* session = Session();
    if (!session)
        return false;
    TSessionLock keepLock;
    keepLock.Lock = true;
    return session->Write(fileNumber, itemName, record, keepLock);
}

TSaveResult TDevManager::saveItemChecked(int fileNumber, QString& fileName, QString& itemName,
    QString& record, const QString& loadedText, QString& serverText)
{
    Q_UNUSED(loadedText);
    Q_UNUSED(serverText);
    return saveItem(fileNumber, fileName, itemName, record) ? srSaved : srFailed;
}

bool TDevManager::Reconnect(const QString& password)
{
    Q_UNUSED(password);
    fLastError = QStringLiteral("Reconnect is not available");
    return false;
}

bool TDevManager::saveByWriteHandler(const QString& fileName, const QString& itemName, QString& record)
{
    const QString& handler = FAccountSettings->WriteHandler;
    QString flag = FlagLock;
    QString spare;
    QString errorText;
    if (!CallHandler(handler, fileName, itemName, record, flag, spare, errorText)) {
        message(QStringLiteral("Error calling write Handler ") + handler);
        return false;
    }
    if (!errorText.isEmpty()) {
        message(errorText);
        return false;
    }
    return true;
}

bool TDevManager::saveItemAs(int& fileNumber, const QString& oldFileName, const QString& oldItemName,
    QString& newFileName, QString& newItemName, QString& record)
{
    if (usesInterface()) {
        bool readOnly = false;
        bool locked = true;
        return FServer->apiSaveAs(
                   newFileName, newItemName, oldFileName, oldItemName, record, readOnly, locked)
            == 0;
    }
    QString scratch;
    int targetNumber = -1;
    if (OpenItem(newFileName, newItemName, scratch, targetNumber, true) != orUpdate)
        return false; // locked by someone else (reported) or not opened
    fileNumber = targetNumber;
    return saveItem(fileNumber, newFileName, newItemName, record);
}

bool TDevManager::releaseItem(
    int fileNumber, const QString& fileName, const QString& itemName, bool clientClosing)
{
    if (usesInterface())
        return FServer->apiRelease(fileName, itemName, clientClosing) == 0;
    TCustomSession* session = Session();
    if (session)
        session->Release(fileNumber, itemName);
    return true;
}

void TDevManager::outputInterfaceResult(const QString& fileName, const QString& itemName, bool ok,
    const QString& success, const QString& failure, const QString& reply)
{
    OutputText(
        fileName + QLatin1Char(' ') + itemName + (ok ? success : failure) + CrLf + RecordToEditorText(reply));
}

void TDevManager::outputCommand(const QString& command)
{
    TCustomSession* session = Session();
    if (!session)
        return;
    QString output;
    if (session->Execute(command, output)) {
        OutputText(output);
        return;
    }
    // A command that could not be run at all must not look like a quiet success.
    const QString error = session->GetLastError();
    OutputText(error.isEmpty() || output.isEmpty() ? output + error : output + CrLf + error);
}

bool TDevManager::Build(
    const QString& fileName, const QString& itemName, const QString& command, QString& record)
{
    if (usesInterface()) {
        QString reply;
        const int status = FServer->apiBuild(fileName, itemName, record, reply);
        outputInterfaceResult(fileName, itemName, status == 0, QStringLiteral(" Built Successfully"),
            QStringLiteral(" Build Error"), reply);
        return true;
    }
    if (!FAccountSettings->BuildHandler.isEmpty()) {
        QString flag;
        QString spare;
        QString errorText;
        if (CallHandler(FAccountSettings->BuildHandler, fileName, itemName, record, flag, spare, errorText))
            OutputText(RecordToEditorText(errorText));
        return true;
    }
    outputCommand(command);
    return true;
}

bool TDevManager::Publish(
    const QString& fileName, const QString& itemName, const QString& command, QString& record)
{
    if (usesInterface()) {
        QString reply;
        const int status = FServer->apiCatalog(fileName, itemName, record, reply);
        outputInterfaceResult(fileName, itemName, status == 0, QStringLiteral(" Cataloged Successfully"),
            QStringLiteral(" Catalog Error"), reply);
        return true;
    }
    outputCommand(command);
    return true;
}

bool TDevManager::CallHandler(const QString& handler, const QString& fileName, const QString& itemName,
    QString& record, QString& flag, QString& spare, QString& errorText)
{
    TCustomSession* session = Session();
    QStringList args = { fileName, itemName, record, flag, spare, errorText };
    if (!session || !session->Call(handler, args) || args.size() != 6) {
        message(QStringLiteral("Unable to call handler ") + handler);
        return false;
    }
    record = args.at(2);
    flag = args.at(3);
    spare = args.at(4);
    errorText = args.at(5);
    return true;
}

// ---- Lists and commands ----

bool TDevManager::getItemList(const QString& fileName, QString& list)
{
    TCustomSession* session = Session();
    if (!session)
        return false;
    return session->ExecuteSelect(QStringLiteral("SSELECT ") + fileName + QLatin1Char(' ')
            + session->SampleKeyword() + QLatin1Char(' ') + QString::number(fSettings->MaxSelection),
        list);
}

bool TDevManager::fileList(bool custom, const QString& command, int flags, QString& list)
{
    list.clear();
    TCustomSession* session = Session();
    if (!session)
        return false;
    if (custom && !command.isEmpty())
        return session->ExecuteSelect(command, list);
    return session->GetFileList(static_cast<TFileListFlags>(flags), list);
}

bool TDevManager::getSourceFileList(QString& list)
{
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
    if (!session || !session->SelectFile(fileNumber, ids))
        return false;

    const int family = session->DBType();
    const QString fm(FieldMark);
    const int count = CountDelimited(ids, FieldMark);
    int pos = 1;
    for (int i = 0; i < count; ++i) {
        const QString id = ScanToken(ids, pos, fm);
        QString record;
        if (id.isEmpty() || !session->Read(fileNumber, id, record))
            continue;
        TDictionaryItem item;
        item.Parse(record);
        item.Id = id;
        const bool pick = item.DictType == dtPICK;
        if ((family == dbUniData && pick) || (family == dbD3 && !pick))
            continue;
        dictionary.insert(id, item);
    }
    return true;
}

bool TDevManager::CompileDicts(const QString& fileName, const QString& list, QString& text)
{
    TCustomSession* session = Session();
    return session && session->CompileDict(fileName, list, text);
}

bool TDevManager::Execute(const QString& command, QString& text)
{
    TCustomSession* session = Session();
    return session && session->Execute(command, text);
}

bool TDevManager::getHelp(const QString& context, const QString& keyword, QString& text)
{
    return FServer && FServer->KeyHelp(context, keyword, text);
}

// ---- Development interface only ----

bool TDevManager::getVersion(
    const QString& fileName, const QString& itemName, const QString& version, QString& record)
{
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

// ---- Events ----

void TDevManager::showEditor(const QString& fileName, const QString& itemName)
{
    if (OnShowEditor)
        OnShowEditor(fileName, itemName);
}

void TDevManager::viewEditor(const QString& fileName, const QString& itemName)
{
    if (OnViewEditor)
        OnViewEditor(fileName, itemName);
}

void TDevManager::showReferences(const QStringList& lines)
{
    if (OnShowReferences)
        OnShowReferences(lines);
}
