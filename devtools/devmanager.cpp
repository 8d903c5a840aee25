#include "devmanager.h"

#include "accountsettings.h"
#include "commandnames.h"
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

const QString NotConnected = QStringLiteral("Not connected");

// Runs one session call and, when it did not go through, leaves why in
// `reason`: what the component raised (some families let their errors
// through), else the session's last error, else `fallback`. A read that
// finds no record fails with an empty last error; with an empty fallback
// that leaves `reason` empty too.
template <typename Call>
bool Attempt(TCustomSession& session, Call&& call, QString& reason, const QString& fallback = QString())
{
    reason.clear();
    try {
        if (call())
            return true;
        reason = session.GetLastError();
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    }
    if (reason.isEmpty())
        reason = fallback;
    return false;
}

} // namespace

TDevManager::TDevManager(const QString& settingsFile, const QString& shippedFolder)
    : FAccountSettings(std::make_unique<TAccountSettings>(settingsFile))
    , fSettings(std::make_unique<TSettings>(settingsFile, shippedFolder))
    , fSnippets(std::make_unique<TSnippets>())
    , fMakeSession(MakeSession)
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
    // The snippet file is the user's, not the account's: it is read into an
    // empty store only, with the first connection, so that connecting again
    // adds nothing twice (what the user added since is in the file already).
    if (fSnippets->Snippets().empty() && !fSettings->SnippetFile.isEmpty()) {
        QString problem;
        fSnippets->load(fSettings->SnippetFileToRead(), &problem);
        if (!problem.isEmpty())
            reportError(problem);
    }
    return true;
}

void TDevManager::Disconnect()
{
    FServer.reset();
    fCheckFiles.clear();
    FConnected = false;
    fConnectionLost = false;
    fLastError.clear();
}

TCustomSession* TDevManager::Session() const { return FServer ? FServer->Session() : nullptr; }

bool TDevManager::usesInterface() const { return FServer && FServer->usesInterface(); }

void TDevManager::message(const QString& text)
{
    if (fMainForm)
        fMainForm->showMessage(text);
}

void TDevManager::reportError(const QString& text)
{
    if (fMainForm)
        fMainForm->showError(text);
}

void TDevManager::OutputText(const QString& text)
{
    fLastOutput = text;
    if (!OnOutput)
        return;
    OnOutput(text);
    OnOutput(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

// ---- Connection state ----

// Keeps the reason of a failed operation and asks the session whether the
// connection is gone. The first time it is, one line says so and the main
// window hears of it; later failures while it stays lost add nothing here.
void TDevManager::noteFailure(const QString& reason)
{
    fLastError = reason;
    checkConnection(reason);
}

void TDevManager::checkConnection(const QString& reason)
{
    TCustomSession* session = Session();
    if (fConnectionLost || !session || !session->ConnectionLost())
        return;
    fConnectionLost = true;
    OutputText(QStringLiteral("The server cannot be reached: ") + reason);
    if (OnConnectionChanged)
        OnConnectionChanged(false);
}

// A failed save, open or release: the reason is kept and goes to the output.
void TDevManager::reportFailure(
    const QString& what, const QString& fileName, const QString& itemName, const QString& reason)
{
    OutputText(what + QStringLiteral(" failed: ") + fileName + QLatin1Char(' ') + itemName
        + QStringLiteral(": ") + reason);
    noteFailure(reason);
}

// Passes on the answer of a list or command operation, noticing a lost
// connection when it failed.
bool TDevManager::watched(bool ok)
{
    if (!ok) {
        TCustomSession* session = Session();
        checkConnection(session ? session->GetLastError() : NotConnected);
    }
    return ok;
}

bool TDevManager::Ping()
{
    TCustomSession* session = Session();
    if (!session)
        return false;
    QString reason;
    if (Attempt(
            *session, [&] { return session->Ping(); }, reason, QStringLiteral("The server did not answer")))
        return true;
    noteFailure(reason);
    return false;
}

// A fresh session of the same family, connected with the details of the
// current one and the password given (used here and nowhere kept).
bool TDevManager::connectNewSession(const QString& password, std::unique_ptr<TCustomSession>& fresh)
{
    TCustomSession* old = Session();
    if (!old) {
        fLastError = NotConnected;
        return false;
    }
    if (!fMakeSession || !fMakeSession(old->DBType(), fresh) || !fresh) {
        fLastError = QStringLiteral("Cannot create session object");
        return false;
    }
    QString reason;
    if (!Attempt(
            *fresh, [&] { return fresh->CreateSession(); }, reason,
            QStringLiteral("Cannot create session object"))
        || !Attempt(
            *fresh,
            [&] {
                return fresh->OpenConnection(old->Host(), old->Account(), old->User(), password, QString());
            },
            reason, QStringLiteral("Cannot connect"))) {
        fLastError = reason;
        return false;
    }
    fresh->setInteraction(old->interaction() ? old->interaction() : fMainForm);
    return true;
}

// The new session takes the place of the old one in the server object, and
// the development interface is probed again as at the first connection. A
// server that abandons the new connection leaves the old session in place.
bool TDevManager::Reconnect(const QString& password)
{
    std::unique_ptr<TCustomSession> fresh;
    if (!FServer || !connectNewSession(password, fresh))
        return false;
    std::unique_ptr<TCustomSession> old = FServer->exchangeSession(std::move(fresh));
    if (!FServer->doConnected()) {
        fLastError = QStringLiteral("The server refused the connection");
        fresh = FServer->exchangeSession(std::move(old));
        fresh->CloseConnection();
        return false;
    }
    try {
        old->CloseConnection();
    } catch (const std::exception&) {
        // a connection that is already gone cannot be closed any further
    }
    old.reset();
    fCheckFiles.clear(); // handles of the old session
    fConnectionLost = false;
    fLastError.clear();
    OutputText(
        QStringLiteral("Connected again to ") + Session()->Host() + QLatin1Char(' ') + Session()->Account());
    if (OnConnectionChanged)
        OnConnectionChanged(true);
    return true;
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

// The result of an interface read. A server that refused has shown its
// message already; a subroutine that could not be called has not.
int TDevManager::openByInterface(const QString& itemName, int status, bool readOnly)
{
    if (status == isOk)
        return readOnly ? orReadOnly : orUpdate;
    const QString reason = FServer->LastFailure();
    if (status == isNoInterface)
        reportError(QStringLiteral("Cannot read ") + itemName + QStringLiteral(": ") + reason);
    noteFailure(reason);
    return orNotOpened;
}

bool TDevManager::openFile(const QString& fileName, int& fileNumber)
{
    TCustomSession* session = Session();
    QString reason;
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
    if (usesInterface()) {
        bool readOnly = false;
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
    QString flag = locking ? FlagLock : FlagNoLock;
    QString spare;
    QString errorText;
    if (!CallHandler(
            FAccountSettings->ReadHandler, fileName, itemName, handlerRecord, flag, spare, errorText))
        return orNotOpened;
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
        const int status = FServer->apiRead(fileName, itemName, record, preview, false, readOnly, locked);
        return openByInterface(itemName, status, true);
    }
    if (!openFile(fileName, fileNumber))
        return orNotOpened;
    TSessionLock noLock;
    return readForOpen(fileNumber, itemName, record, noLock) ? orReadOnly : orNotOpened;
}

int TDevManager::OpenItemReadOnly(
    const QString& fileName, const QString& itemName, QString& record, int& fileNumber)
{
    return OpenItemReadOnly(fileName, itemName, false, record, fileNumber);
}

int TDevManager::addItemChangeObserver(ItemChangeObserver observer)
{
    const int id = fNextObserver++;
    fItemObservers.insert(id, std::move(observer));
    return id;
}

void TDevManager::removeItemChangeObserver(int id) { fItemObservers.remove(id); }

void TDevManager::noteItemChange(const ItemChange& change)
{
    // An observer may remove itself while it is told.
    const QMap<int, ItemChangeObserver> observers = fItemObservers;
    for (const ItemChangeObserver& observer : observers)
        observer(change);
}

bool TDevManager::saveItem(int fileNumber, QString& fileName, QString& itemName, QString& record)
{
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
    QString& record, const QString& loadedText, QString& serverText)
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
    reportFailure(QStringLiteral("Release"), fileName, itemName, reason);
    return false;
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
    checkConnection(error);
}

bool TDevManager::Build(
    const QString& fileName, const QString& itemName, const QString& command, QString& record)
{
    fLastOutput.clear(); // a build that writes nothing leaves no older listing behind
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
    fLastOutput.clear(); // a build that writes nothing leaves no older listing behind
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
    QString reason = NotConnected;
    if (!session
        || !Attempt(
            *session, [&] { return session->Call(handler, args); }, reason,
            QStringLiteral("Unable to call handler ") + handler)
        || args.size() != 6) {
        reportError(QStringLiteral("Unable to call handler ") + handler);
        noteFailure(reason);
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
    const auto file = QuotedCommandFileName(fileName);
    if (!session || !file)
        return false;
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
    if (custom && !command.isEmpty())
        return watched(session->ExecuteSelect(command, list));
    return watched(session->GetFileList(static_cast<TFileListFlags>(flags), list));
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
    if (!session || !watched(session->SelectFile(fileNumber, ids)))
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
    return session && watched(session->CompileDict(fileName, list, text));
}

bool TDevManager::Execute(const QString& command, QString& text)
{
    TCustomSession* session = Session();
    return session && watched(session->Execute(command, text));
}

bool TDevManager::getHelp(const QString& context, const QString& keyword, QString& text)
{
    return FServer && FServer->KeyHelp(context, keyword, text);
}

// ---- Development interface only ----

QString TDevManager::NoInterfaceReason()
{
    return QStringLiteral("This account does not carry the server development interface "
                          "(larkspan_interface), which keeps version history and properties");
}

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

void TDevManager::showEditorAtLine(const QString& fileName, const QString& itemName, int line)
{
    if (OnShowEditorAtLine)
        OnShowEditorAtLine(fileName, itemName, line);
}

void TDevManager::showReferences(const QStringList& lines)
{
    if (OnShowReferences)
        OnShowReferences(lines);
}
