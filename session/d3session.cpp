/*
 * Adapts the D3 class library to the session interface. CreateSession makes the environment,
 * OpenConnection opens a connection on it, and every later call needs both plus the connected
 * flag, all checked by IsReady. Files opened through OpenFile go into a handle table, and the
 * read, write, delete and release calls take those handles. Subroutine modules load on their first
 * call and stay cached until the connection closes. Library failures surface as exceptions, which
 * the guarded-operations helpers receive, and the reason goes to the last error.
 */
#include "d3session.h"

#include "componenterror.h"
#include "dynarray.h"
#include "filelistcommands.h"

namespace {

// Capture flag for the connection's Execute: 1 keeps the command's output for CapturedOutput, and
// 0 (used by Perform) asks for no capture.
const int kCapture = 1;
const int kNoCapture = 0;

QString NotConnected() { return QStringLiteral("No Session or Not Connected"); }

// Packs subroutine arguments for ID3RuleModule::Call, one string QVariant per value, keeping their
// positions.
QVariantList ToVariants(const QStringList& values)
{
    QVariantList variants;
    for (const QString& value : values)
        variants.append(value);
    return variants;
}

// The field number travels as its decimal text.
QVariant FieldNumber(int FNo) { return QVariant(QString::number(FNo)); }

} // namespace

// Only the library is stored; no environment or connection exists until CreateSession and
// OpenConnection run.
TD3Session::TD3Session(std::shared_ptr<ID3ClassLibrary> Library)
    : fLibrary(std::move(Library))
{
    FDBDescription = QStringLiteral("D3");
}

// Drops the cached module references last first, in reverse load order; unlike CloseConnection it
// does not ask the connection to release them.
TD3Session::~TD3Session()
{
    while (!FSubrList.empty())
        FSubrList.pop_back();
}

QString TD3Session::GetSampleKeyword() const { return QStringLiteral("SAMPLING"); }

// All three must hold: an environment, a successful OpenConnection and a connection object.
// Otherwise the last error gets the not-connected text and the call fails.
bool TD3Session::IsReady()
{
    if (FHasSession && FConnected && FSess)
        return true;
    FLastError = NotConnected();
    return false;
}

// A handle is valid when it indexes the file table, whether or not the entry is open, so an entry
// closed by CloseFile still passes this check.
bool TD3Session::IsReadyWithFile(int FL)
{
    if (!IsReady())
        return false;
    if (FFileList.IsHandle(FL))
        return true;
    FLastError = QStringLiteral("Not a File");
    return false;
}

// Why the environment could not be made goes to the last error, where the
// connection dialog shows it.
bool TD3Session::CreateSession()
{
    // Cleared first so that the error seen afterwards belongs to this attempt.
    FLastError.clear();
    QString reason;
    try {
        // A missing library and a library that yields no environment both end with the reason
        // "Class not registered".
        FEnv = fLibrary ? fLibrary->CreateEnvironment() : nullptr;
        if (!FEnv)
            reason = QStringLiteral("Class not registered");
    } catch (const std::exception& e) {
        FEnv.reset();
        reason = QString::fromUtf8(e.what());
    }
    FHasSession = FEnv != nullptr;
    if (FHasSession)
        return true;
    // Example: with no library the error reads "Cannot create D3 Environment Class not
    // registered", then a new line and "D3ODBC not installed", because the probe below also fails.
    FLastError = QStringLiteral("Cannot create D3 Environment ") + reason;
    bool registered = false;
    // The probe only adds to the message; a probe that throws counts as not installed.
    try {
        registered
            = fLibrary && fLibrary->CanCreateAutomationObject(QStringLiteral("D3ODBC.clsD3Environment"));
    } catch (const std::exception&) {
        registered = false;
    }
    if (!registered)
        FLastError += QStringLiteral("\nD3ODBC not installed");
    return false;
}

// "RPC:server" connects to that server with an empty kind; any other host
// text goes whole to ODBC.
bool TD3Session::OpenConnection(
    const QString& HostName, const QString&, const QString& User, const QString&, const QString&)
{
    FLastError.clear();
    if (!FHasSession || !FEnv) {
        FLastError = NotConnected();
        return false;
    }
    const QString colon = QStringLiteral(":");
    // Example: "RPC:alpha" has "RPC" as its first field, so kind is empty and target is "alpha".
    // "Payroll", or "rpc:alpha" (the comparison is case-sensitive), goes whole as the target with
    // kind "ODBC".
    const bool viaRpc = FieldRange(HostName, colon, 1, 1) == QStringLiteral("RPC");
    const QString kind = viaRpc ? QString() : QStringLiteral("ODBC");
    const QString target = viaRpc ? FieldRange(HostName, colon, 2, 1) : HostName;
    if (!GuardComponentCall(FLastError, [&] {
            FSess = FEnv->OpenConnection(kind, target);
            return FSess != nullptr;
        }))
        return false;
    // Reached only when the guarded call answered true, that is, when the environment returned a
    // connection. Otherwise the flag and the descriptions keep their previous values.
    FConnected = true;
    FConnectionDescription = HostName;
    // The account, host and connection description all take the full host text, including any
    // "RPC:" prefix.
    fAccount = HostName;
    fHost = HostName;
    fUser = User;
    return true;
}

void TD3Session::ReleaseSubroutines()
{
    try {
        // Modules go back to the connection last loaded first, and each entry is popped only after
        // its release returned.
        while (!FSubrList.empty()) {
            FSess->ReleaseRuleModule(*FSubrList.back().S);
            FSubrList.pop_back();
        }
    } catch (const std::exception&) {
        // a module that cannot be released stops the round; the cache is emptied all the same
    }
    // Also empties the entries left behind when a release threw, so the next connection loads its
    // modules again.
    FSubrList.clear();
}

bool TD3Session::CloseConnection()
{
    FLastError.clear();
    // With no connection object there is nothing to close: the call succeeds and only clears the
    // flag.
    if (!FSess) {
        FConnected = false;
        return true;
    }
    // Modules are loaded on the connection, so they are released before the connection is closed.
    ReleaseSubroutines();
    return GuardComponentCall(FLastError, [&] {
        FEnv->CloseConnection(*FSess);
        // FSess is kept, but IsReady fails from here on because the flag is false.
        FConnected = false;
        return true;
    });
}

bool TD3Session::OpenDict(const QString& FileName, int& FL)
{
    // A dictionary opens as the file "DICT name" and gets an ordinary handle.
    return OpenFile(QStringLiteral("DICT ") + FileName, FL);
}

bool TD3Session::OpenFile(const QString& FileName, int& FL)
{
    return WhenReady([&] {
        std::shared_ptr<ID3File> file = FSess->OpenFile(FileName, QVariant());
        if (!file)
            return false;
        // The table reuses the first closed slot, so a handle freed by CloseFile can come back for
        // a different file. FL is set only on this path.
        FL = FFileList.Add(FileName, std::move(file));
        return true;
    });
}

// The MD is opened as this family's VOC, and its handle is kept in FVOC.
bool TD3Session::OpenVOC() { return OpenFile(QStringLiteral("MD"), FVOC); }

bool TD3Session::CloseFile(int FL)
{
    return WhenReadyWithFile(FL, [&] {
        FSess->CloseFile(*FFileList[FL].FL);
        // Frees the slot for the next Add; the file object stays in the entry until that slot is
        // reused.
        FFileList[FL].InUse = false;
        return true;
    });
}

// D3 deletes take no lock option, so the lock argument is ignored.
bool TD3Session::Delete(int FL, const QString& RecId, TSessionLock&) { return Delete(FL, RecId); }

bool TD3Session::Delete(int FL, const QString& RecId)
{
    return WhenReadyWithFile(FL, [&] {
        FFileList[FL].FL->Delete(RecId);
        return true;
    });
}

bool TD3Session::ReadRecord(int FL, const QString& RecId, bool Lock, QString& Rec)
{
    // Rec is emptied before the readiness check, so any failure leaves it empty.
    Rec.clear();
    return ReadWhenReady(FL, [&] {
        ID3File& file = *FFileList[FL].FL;
        // A plain read passes lock 0 and flag false, and a locking read goes through ReadLock. A
        // missing record raises TRecordNotFound inside this body.
        const auto record = Lock ? file.ReadLock(RecId) : file.Read(RecId, QVariant(0), QVariant(false));
        Rec = record->GetText();
        return true;
    });
}

bool TD3Session::Read(int FL, const QString& RecId, QString& Rec, TSessionLock& Lock)
{
    // The lock object only decides whether the read locks.
    return ReadRecord(FL, RecId, Lock.Lock, Rec);
}

bool TD3Session::Read(int FL, const QString& RecId, QString& Rec)
{
    return ReadRecord(FL, RecId, false, Rec);
}

bool TD3Session::ReadField(int FL, const QString& RecId, int FNo, bool Lock, QString& Rec)
{
    Rec.clear();
    return ReadWhenReady(FL, [&] {
        ID3File& file = *FFileList[FL].FL;
        // The field number goes as decimal text, so 3 becomes "3". Lock picks ReadFieldLock over
        // ReadField.
        const auto field
            = Lock ? file.ReadFieldLock(RecId, FieldNumber(FNo)) : file.ReadField(RecId, FieldNumber(FNo));
        Rec = field->GetText();
        return true;
    });
}

bool TD3Session::ReadV(int FL, const QString& RecId, int FNo, QString& Rec, TSessionLock& Lock)
{
    return ReadField(FL, RecId, FNo, Lock.Lock, Rec);
}

bool TD3Session::ReadV(int FL, const QString& RecId, int FNo, QString& Rec)
{
    return ReadField(FL, RecId, FNo, false, Rec);
}

std::shared_ptr<ID3DynamicArray> TD3Session::NewDynamicArray(const QString& Text)
{
    // Record text travels to the library in a dynamic array it creates. A null array becomes a
    // TComponentError, raised inside the caller's guarded body.
    std::shared_ptr<ID3DynamicArray> array = fLibrary->CreateDynamicArray();
    if (!array)
        throw TComponentError(QStringLiteral("Cannot create a D3 dynamic array"));
    array->SetText(Text);
    return array;
}

bool TD3Session::WriteRecord(int FL, const QString& RecId, const QString& Rec, bool KeepLock)
{
    return WhenReadyWithFile(FL, [&] {
        const auto record = NewDynamicArray(Rec);
        ID3File& file = *FFileList[FL].FL;
        // KeepLock writes and keeps the record's lock; otherwise Write runs with no option and
        // flag false.
        if (KeepLock)
            file.WriteKeepLock(*record, RecId);
        else
            file.Write(*record, RecId, QVariant(), QVariant(false));
        return true;
    });
}

bool TD3Session::Write(int FL, const QString& RecId, const QString& Rec, TSessionLock& Lock)
{
    return WriteRecord(FL, RecId, Rec, Lock.Lock);
}

bool TD3Session::Write(int FL, const QString& RecId, const QString& Rec)
{
    return WriteRecord(FL, RecId, Rec, false);
}

bool TD3Session::WriteField(int FL, const QString& RecId, int FNo, const QString& Rec, bool KeepLock)
{
    return WhenReadyWithFile(FL, [&] {
        const auto field = NewDynamicArray(Rec);
        ID3File& file = *FFileList[FL].FL;
        // Makes the same choice as WriteRecord, for one field whose number goes as decimal text.
        if (KeepLock)
            file.WriteFieldKeepLock(*field, RecId, FieldNumber(FNo));
        else
            file.WriteField(*field, RecId, FieldNumber(FNo));
        return true;
    });
}

bool TD3Session::WriteV(int FL, const QString& RecId, int FNo, const QString& Rec, TSessionLock& Lock)
{
    return WriteField(FL, RecId, FNo, Rec, Lock.Lock);
}

bool TD3Session::WriteV(int FL, const QString& RecId, int FNo, const QString& Rec)
{
    return WriteField(FL, RecId, FNo, Rec, false);
}

bool TD3Session::Release(int FL, const QString& RecId)
{
    return WhenReadyWithFile(FL, [&] {
        // Frees the lock on RecId without writing anything.
        FFileList[FL].FL->Release(RecId);
        return true;
    });
}

bool TD3Session::Perform(const QString& Cmd)
{
    return WhenReady([&] {
        // Runs without capture, so only success or failure comes back.
        FSess->Execute(Cmd, QVariant(kNoCapture));
        return true;
    });
}

bool TD3Session::Execute(const QString& Cmd, QString& OutData)
{
    OutData.clear();
    return WhenReady([&] {
        FSess->Execute(Cmd, QVariant(kCapture));
        // The output is fetched only after Execute returns, from the capture that kCapture asked
        // for.
        OutData = FSess->CapturedOutput()->GetText();
        return true;
    });
}

// The answers go to the server whole, as stacked input, before the command runs.
bool TD3Session::Execute(const QString& Cmd, const QString& data, QString& outData)
{
    outData.clear();
    return WhenReady([&] {
        // Order matters: the stacked input must be in place before Execute, because the command
        // takes its answers from it while it runs.
        FSess->SetStackedInput(data);
        FSess->Execute(Cmd, QVariant(kCapture));
        outData = FSess->CapturedOutput()->GetText();
        return true;
    });
}

QString TD3Session::ReadIds(ID3SelectList& List)
{
    QString ids;
    QString id;
    // Joins the ids with FieldMark between them and none before the first. Ids A, B and C give
    // "A", mark, "B", mark, "C"; an empty select gives an empty string.
    for (bool first = true; List.ReadNext(id); first = false) {
        if (!first)
            ids += FieldMark;
        ids += id;
    }
    return ids;
}

bool TD3Session::ExecuteSelect(const QString& Cmd, QString& List)
{
    List.clear();
    return WhenReady([&] {
        List = ReadIds(*FSess->Select(Cmd));
        return true;
    });
}

bool TD3Session::ExecuteSelect(const QString& Cmd, const QString& data, QString& List, QString& outData)
{
    List.clear();
    outData.clear();
    return WhenReady([&] {
        FSess->SetStackedInput(data);
        // The output is read right after the select and before the ids, so it holds what the
        // select printed.
        const std::shared_ptr<ID3SelectList> list = FSess->Select(Cmd);
        outData = FSess->CapturedOutput()->GetText();
        List = ReadIds(*list);
        return true;
    });
}

// Always false: answers go over in one stacked block, so a caller cannot reply to prompts as they
// appear.
bool TD3Session::CanAnswerPrompts(QString& Reason)
{
    Reason = QStringLiteral("D3 sessions hand a command all its answers before it runs, not one at a time");
    return false;
}

// Unlike the other file calls, this one runs no guarded wrapper. It checks readiness and the
// handle itself, then reads every id of the file.
bool TD3Session::SelectFile(int FL, QString& List)
{
    List.clear();
    FLastError.clear();
    if (!IsReadyWithFile(FL))
        return false;
    List = ReadIds(*FFileList[FL].FL->Select());
    return true;
}

// The module of a subroutine: from the cache, or loaded once and kept. Null
// when it cannot be loaded; the last error then says why.
std::shared_ptr<ID3RuleModule> TD3Session::SubroutineModule(const QString& Subr)
{
    // Lookup is by exact name and is linear in the number of loaded modules.
    for (const TD3SubrEntry& entry : FSubrList) {
        if (entry.subrName == Subr)
            return entry.S;
    }
    std::shared_ptr<ID3RuleModule> module;
    GuardComponentCall(FLastError, [&] {
        // Every module is loaded from the same rule file and rule base, held in FRuleFile and
        // FRuleBase.
        module = FSess->LoadRuleModule(Subr, QVariant(FRuleFile), QVariant(FRuleBase));
        return true;
    });
    if (!module) {
        // Keeps a message the guard already stored; the generic text covers a load that returned
        // null without raising.
        if (FLastError.isEmpty())
            FLastError = QStringLiteral("Cannot load the subroutine ") + Subr;
        return nullptr;
    }
    // Only modules that loaded are cached, so a name that failed is tried again on the next call.
    FSubrList.push_back({ Subr, module });
    return module;
}

bool TD3Session::CallPacked(const QString& Subr, QStringList& Values)
{
    FLastError.clear();
    if (!IsReady())
        return false;
    const std::shared_ptr<ID3RuleModule> module = SubroutineModule(Subr);
    if (!module)
        return false;
    return GuardComponentCall(FLastError, [&] {
        // Values go in and come back by position, and Values keeps its length. Example: {"42", ""}
        // comes back as {"42", "ok"} when the module sets its second argument to "ok".
        QVariantList args = ToVariants(Values);
        module->Call(args);
        for (int i = 0; i < Values.size(); ++i)
            Values[i] = args.value(i).toString();
        return true;
    });
}

QString TD3Session::Oconv(const QString& Value, const QString& Code)
{
    // Needs only a connection object, not the connected flag; without one the answer is an empty
    // string.
    return FSess ? FSess->OutputConversion(Value, Code) : QString();
}

QString TD3Session::IConv(const QString& Value, const QString& Code)
{
    return FSess ? FSess->InputConversion(Value, Code) : QString();
}

QString TD3Session::GetLastError() { return FLastError; }

bool TD3Session::GetFileList(TFileListFlags Flags, QString& List)
{
    // Example: flSystem and flSource have no D3 command, so the list is emptied and the call
    // succeeds without touching the server.
    const QString command = D3FileListCommand(Flags);
    if (command.isEmpty()) {
        List.clear();
        return true;
    }
    const bool selected = ExecuteSelect(command, List);
    return Flags == flAll || selected;
}

// D3 has no dictionary compile here; both overloads answer false.
bool TD3Session::CompileDict(const QString&, const QString&) { return false; }
bool TD3Session::CompileDict(const QString&, const QString&, QString&) { return false; }

int TD3Session::DBType() { return dbD3; }

bool TD3Session::Ping()
{
    QString ignored;
    // Success of the DATE command means the server answered; its output is thrown away.
    return Execute(QStringLiteral("DATE"), ignored);
}

bool TD3Session::QuickRead(const QString& FileName, const QString& RecId, QString& Rec)
{
    Rec.clear();
    FLastError.clear();
    if (!IsReady())
        return false;
    // Opens the file by name for this one read and closes it again, without using the file table
    // or its handles.
    return GuardRecordRead(FLastError, [&] {
        const std::shared_ptr<ID3File> file = FSess->OpenFile(FileName, QVariant());
        if (!file)
            return false;
        Rec = file->Read(RecId, QVariant(0), QVariant(false))->GetText();
        FSess->CloseFile(*file);
        return true;
    });
}

bool TD3Session::QuickWrite(const QString& FileName, const QString& RecId, const QString& Rec)
{
    // Uses the same one-shot pattern for a write: open by name, write without a lock, then close.
    return WhenReady([&] {
        const std::shared_ptr<ID3File> file = FSess->OpenFile(FileName, QVariant());
        if (!file)
            return false;
        const auto record = NewDynamicArray(Rec);
        file->Write(*record, RecId, QVariant(), QVariant(false));
        FSess->CloseFile(*file);
        return true;
    });
}
