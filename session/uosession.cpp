/*
 * Drives the UniObjects component through the IUO interfaces. CreateSession must obtain a session
 * object from the factory, and OpenConnection must connect it (opening VOC on the way), before
 * IsReady lets any other operation through. Files are opened by name and stored in FFileList, and
 * later calls refer to them by the int handle. Every operation ends by calling SetLastError, whose
 * number GetLastError turns into text. An exception message kept in fRaisedError takes priority
 * over that number. Commands run through IUOCommand with a prompt-answering callback, which either
 * asks the user through IInteraction or takes field-mark separated answers from supplied data.
 */
#include "uosession.h"

#include "callpacking.h"
#include "commandnames.h"
#include "dynarray.h"
#include "interaction.h"
#include "uoerrortext.h"

namespace {

// Session-side error numbers, with no component behind them; UOErrorText gives them their own
// texts.
const int kNotConnected = -1;
const int kBadHandle = -2;
const int kRecordNotFound = 30001;
// These values are passed unchanged to SetReleaseStrategy, SetBlockingStrategy and LockRecord.
const int kReleaseStrategy = 4;
const int kBlockingStrategy = 2;
const int kLockMode = 1;

// The automation classes that provide the session object, newest first.
const char* const kSessionClassNames[]
    = { "UniObjects.UniOaifCtrl.1", "UniObjects.Session.1", "UniVerse.Session.1" };

} // namespace

// The factory may be null, in which case CreateSession finds no session object and fails.
TUOSession::TUOSession(std::shared_ptr<IUOComponentFactory> Factory)
    : fFactory(std::move(Factory))
{
    FDBDescription = QStringLiteral("UniObjects Connection");
}

TUOSession::~TUOSession() = default;

// Needs FSess to be set. The session's error number is stored, and zero or a negative number
// counts as success.
bool TUOSession::CheckError()
{
    SetLastError(FSess->Error());
    return FLastError <= 0;
}

// Every error number passes here: one that says the connection is gone
// marks the session as cut off for good.
void TUOSession::SetLastError(int Code)
{
    FLastError = Code;
    // A new number clears any older exception message, so callers that want to keep a message must
    // set fRaisedError after calling this.
    fRaisedError.clear();
    if (UOErrorMeansConnectionLost(Code))
        fConnectionLost = true;
}

// Ends a write, delete or release: the file's own error number tells whether
// it went through, and is the one kept when it is not 0; an automation error
// the operation caught (`Raised`) fails it too, with its message.
bool TUOSession::FinishFileOperation(int FileError, const QString& Raised)
{
    // The session's error is stored first and is then replaced by the file's own error if that is
    // nonzero. Example: a FileError of 30002 leaves FLastError at 30002 and the call returns
    // false.
    CheckError();
    if (FileError != 0)
        SetLastError(FileError);
    // This is set after the SetLastError calls above, because those calls clear fRaisedError.
    if (!Raised.isEmpty())
        fRaisedError = Raised;
    return FileError == 0 && Raised.isEmpty();
}

bool TUOSession::IsReady()
{
    // All three checks are needed. If any fails, FLastError becomes -1 ("No session open and
    // connected").
    if (FHasSession && FConnected && FSess)
        return true;
    SetLastError(kNotConnected);
    return false;
}

bool TUOSession::IsReadyWithFile(int FL)
{
    if (!IsReady())
        return false;
    if (FFileList.IsHandle(FL))
        return true;
    // Not a handle in the table: -2 ("Not a valid open file handle").
    SetLastError(kBadHandle);
    return false;
}

bool TUOSession::CreateSession()
{
    // Cleared first so that if every class fails, FSess stays null.
    FSess.reset();
    // Classes are tried in order, and the first one that yields an object wins. A null answer and
    // an exception both mean the class is not available.
    for (const char* className : kSessionClassNames) {
        try {
            FSess = fFactory ? fFactory->CreateObject(QString::fromLatin1(className)) : nullptr;
        } catch (const std::exception&) {
            FSess.reset();
        }
        if (FSess)
            break;
    }
    FHasSession = FSess != nullptr;
    if (!FHasSession)
        FLastError = 0; // "Cannot access UniObjects ..."
    return FHasSession;
}

bool TUOSession::OpenConnection(
    const QString& HostName, const QString& Path, const QString& User, const QString& Pass, const QString&)
{
    // Code 0 with FHasSession false makes GetLastError show the "Cannot access UniObjects" text.
    if (!FHasSession) {
        FLastError = 0;
        return false;
    }
    FSess->SetHostName(HostName);
    FSess->SetAccountPath(Path);
    FSess->SetUserName(User);
    FSess->SetPassword(Pass);
    FSess->SetShowConnectDialog(false);
    try {
        FSess->SetDatabaseType(FUODBType);
    } catch (const std::exception&) {
        // Older components know no database type; they connect all the same.
    }
    FSess->Connect();
    // The connection counts as made when the error is zero or negative. Only a connected session
    // opens VOC, which sets the FVOC handle that Ping reads.
    const bool connected = FSess->Error() <= 0;
    FConnected = connected;
    if (connected)
        OpenVOC();
    FConnectionDescription = FSess->AccountPath().replace(QLatin1Char('/'), QLatin1Char('\\'));
    fHost = HostName;
    fAccount = Path;
    fUser = User;
    // The final error is the session's error after the whole sequence, VOC open included.
    CheckError();
    return connected;
}

bool TUOSession::CloseConnection()
{
    // FConnected is cleared even when there is no session object, so IsReady refuses from this
    // point on.
    FConnected = false;
    if (!FSess)
        return false;
    FSess->Disconnect();
    return CheckError();
}

bool TUOSession::OpenDict(const QString& FileName, int& FL)
{
    // Opens the file under the name with "DICT " in front, so "CUSTOMERS" becomes "DICT
    // CUSTOMERS", and the table stores that name.
    return OpenFile(QStringLiteral("DICT ") + FileName, FL);
}

bool TUOSession::OpenFile(const QString& FileName, int& FL)
{
    if (!IsReady())
        return false;
    std::shared_ptr<IUOFile> file;
    try {
        file = FSess->OpenFile(FileName);
    } catch (const std::exception&) {
        CheckError();
        return false;
    }
    // Fails even without an exception if the session reports an error or the component returns no
    // file.
    if (FSess->Error() > 0 || !file) {
        CheckError();
        return false;
    }
    // Every file entered in the table gets this release strategy before its handle is handed out.
    file->SetReleaseStrategy(kReleaseStrategy);
    FL = FFileList.Add(FileName, std::move(file));
    return true;
}

bool TUOSession::OpenVOC() { return OpenFile(QStringLiteral("VOC"), FVOC); }

bool TUOSession::CloseFile(int FL)
{
    if (!IsReadyWithFile(FL))
        return false;
    FFileList[FL].FL->CloseFile();
    FFileList[FL].InUse = false;
    return true;
}

// The lock request is ignored; a delete goes through the same path either way.
bool TUOSession::Delete(int FL, const QString& RecId, TSessionLock&) { return Delete(FL, RecId); }

bool TUOSession::Delete(int FL, const QString& RecId)
{
    if (!IsReadyWithFile(FL))
        return false;
    IUOFile& file = *FFileList[FL].FL;
    int fileError = 0;
    QString raised;
    try {
        file.SetRecordId(RecId);
        file.Delete();
        fileError = file.Error();
    } catch (const std::exception& e) {
        raised = QString::fromUtf8(e.what());
    }
    return FinishFileOperation(fileError, raised);
}

// If the file reports an error, Rec is left as it was (callers clear it beforehand).
bool TUOSession::ReadRecord(IUOFile& File, QString& Rec)
{
    if (File.Error() != 0)
        return false;
    Rec = File.Record()->StringValue();
    return true;
}

// Ends a read: the session's error, then the read's own. A record that is not
// on the file is no failure and leaves no error; any other read error stays.
bool TUOSession::FinishRead(int ReadError, bool Found)
{
    // Example: a ReadError of 30001 sets the last error back to 0 and returns found as false, so
    // the caller sees false with no error text.
    CheckError();
    if (ReadError == kRecordNotFound)
        SetLastError(0);
    else if (ReadError > 0)
        SetLastError(ReadError);
    return Found;
}

bool TUOSession::Read(int FL, const QString& RecId, QString& Rec)
{
    // Routes through the locking overload so both reads share one path.
    TSessionLock noLock;
    return Read(FL, RecId, Rec, noLock);
}

// The record is read before the lock is asked for, so a record that another
// user holds still comes back, with Locked set.
bool TUOSession::Read(int FL, const QString& RecId, QString& Rec, TSessionLock& Lock)
{
    // Cleared first, so every failed read leaves Rec empty.
    Rec.clear();
    if (!IsReadyWithFile(FL))
        return false;
    IUOFile& file = *FFileList[FL].FL;
    file.SetRecordId(RecId);
    file.Read();
    const bool found = ReadRecord(file, Rec);
    // Taken before the lock calls, so the result and the error come from the read rather than the
    // lock.
    const int readError = file.Error();
    if (Lock.Lock) {
        file.SetBlockingStrategy(kBlockingStrategy);
        file.LockRecord(kLockMode);
        // A nonzero status is kept as the holder's number in text form: 42 becomes "42".
        const int holder = file.Status();
        if (holder != 0) {
            Lock.Locked = true;
            Lock.LockedBy = QString::number(holder);
        } else if (FSess->Error() > 0) {
            Lock.Locked = true;
        }
    }
    return FinishRead(readError, found);
}

// The lock request is ignored; ReadV never locks.
bool TUOSession::ReadV(int FL, const QString& RecId, int FNo, QString& Rec, TSessionLock&)
{
    return ReadV(FL, RecId, FNo, Rec);
}

bool TUOSession::ReadV(int FL, const QString& RecId, int FNo, QString& Rec)
{
    Rec.clear();
    if (!IsReadyWithFile(FL))
        return false;
    IUOFile& file = *FFileList[FL].FL;
    file.SetRecordId(RecId);
    file.ReadField(FNo);
    const bool found = ReadRecord(file, Rec);
    return FinishRead(file.Error(), found);
}

// The lock request is ignored here and in WriteV below.
bool TUOSession::Write(int FL, const QString& RecId, const QString& Rec, TSessionLock&)
{
    return Write(FL, RecId, Rec);
}

bool TUOSession::Write(int FL, const QString& RecId, const QString& Rec)
{
    if (!IsReadyWithFile(FL))
        return false;
    IUOFile& file = *FFileList[FL].FL;
    file.SetRecordId(RecId);
    // The record value must be set before Write, which writes whatever the record holds.
    file.Record()->SetStringValue(Rec);
    file.Write();
    return FinishFileOperation(file.Error());
}

bool TUOSession::WriteV(int FL, const QString& RecId, int FNo, const QString& Rec, TSessionLock&)
{
    return WriteV(FL, RecId, FNo, Rec);
}

bool TUOSession::WriteV(int FL, const QString& RecId, int FNo, const QString& Rec)
{
    if (!IsReadyWithFile(FL))
        return false;
    IUOFile& file = *FFileList[FL].FL;
    file.SetRecordId(RecId);
    file.WriteField(FNo, Rec);
    return FinishFileOperation(file.Error());
}

bool TUOSession::Release(int FL, const QString& RecId)
{
    if (!IsReadyWithFile(FL))
        return false;
    IUOFile& file = *FFileList[FL].FL;
    file.SetRecordId(RecId);
    file.UnlockRecord();
    return FinishFileOperation(file.Error());
}

// An exception from Exec counts as failure. Otherwise the result is the session's error check.
bool TUOSession::StartCommand(const std::shared_ptr<IUOCommand>& Command, const QString& Cmd)
{
    Command->SetText(Cmd);
    try {
        Command->Exec();
    } catch (const std::exception&) {
        CheckError();
        return false;
    }
    return CheckError();
}

bool TUOSession::Perform(const QString& Cmd)
{
    if (!IsReady())
        return false;
    return StartCommand(FSess->Command(), Cmd);
}

TUOSession::TPromptAnswers TUOSession::AskUser() const
{
    // Only the pointer is captured, not the session. If there is no interaction, or the user
    // cancels, the answer sent is an empty string.
    IInteraction* interaction = fInteraction;
    return [interaction](const QString& prompt) {
        QString value;
        if (!interaction || !interaction->inputQuery(QStringLiteral("Waiting for Input"), prompt, value))
            return QString();
        return value;
    };
}

TUOSession::TPromptAnswers TUOSession::AnswersFrom(const QString& data)
{
    // The position is shared, so copies of the callback advance together from position 1. Each
    // prompt gets the next field-mark separated token, and once the position passes the end of
    // data every further answer is empty.
    auto pos = std::make_shared<int>(1);
    return [data, pos](const QString&) {
        if (*pos > data.length())
            return QString();
        return ScanToken(data, *pos, QString(FieldMark));
    };
}

// While the command waits for input it gets the next answer; while more
// output is pending the next block is fetched.
bool TUOSession::RunExecute(const QString& Cmd, const TPromptAnswers& Answers, QString& OutData)
{
    OutData.clear();
    if (!IsReady())
        return false;
    const std::shared_ptr<IUOCommand> command = FSess->Command();
    if (!StartCommand(command, Cmd))
        return false;
    QString block = command->Response();
    OutData = block;
    // A status of 1 means the command waits for input, so the last block is passed as the prompt
    // and the answer's response is appended. A higher status means more output, fetched with
    // NextBlock. A status of 0 ends the loop.
    for (int status = command->CommandStatus(); status > 0; status = command->CommandStatus()) {
        if (status == 1) {
            command->Reply(Answers(block));
            block = command->Response();
        } else {
            block = command->NextBlock();
        }
        OutData += block;
    }
    // Once the command has started, the result is true; the session's error is still recorded for
    // GetLastError.
    CheckError();
    return true;
}

bool TUOSession::RunExecuteSelect(
    const QString& Cmd, const TPromptAnswers& Answers, QString& List, QString* OutData)
{
    List.clear();
    if (OutData)
        OutData->clear();
    if (!IsReady())
        return false;
    const std::shared_ptr<IUOCommand> command = FSess->Command();
    if (!StartCommand(command, Cmd))
        return false;
    QString prompt = command->Response();
    if (OutData)
        *OutData = prompt;
    // CommandStatus is read again inside the loop. After a reply, the next text comes from
    // NextBlock rather than Response.
    while (command->CommandStatus() > 0) {
        if (command->CommandStatus() == 1)
            command->Reply(Answers(prompt));
        prompt = command->NextBlock();
        if (OutData)
            *OutData += prompt;
    }
    // After the command finishes, the list is read from select list 0.
    List = FSess->SelectList(0)->ReadList()->StringValue();
    CheckError();
    return true;
}

bool TUOSession::Execute(const QString& Cmd, QString& OutData) { return RunExecute(Cmd, AskUser(), OutData); }

bool TUOSession::Execute(const QString& Cmd, const QString& data, QString& outData)
{
    return RunExecute(Cmd, AnswersFrom(data), outData);
}

bool TUOSession::ExecuteSelect(const QString& Cmd, QString& List)
{
    return RunExecuteSelect(Cmd, AskUser(), List, nullptr);
}

bool TUOSession::ExecuteSelect(const QString& Cmd, const QString& data, QString& List, QString& outData)
{
    return RunExecuteSelect(Cmd, AnswersFrom(data), List, &outData);
}

bool TUOSession::CanAnswerPrompts(QString& Reason)
{
    // Always false: prompts are answered through AskUser instead.
    Reason = QStringLiteral("UniObjects sessions ask a command's prompts in the \"Waiting for Input\" box");
    return false;
}

bool TUOSession::SelectFile(int FL, QString& List)
{
    if (!IsReadyWithFile(FL))
        return false;
    const auto file = QuotedCommandFileName(FFileList[FL].FileName);
    // When the name cannot be quoted, the reason goes into fRaisedError and FLastError is left
    // untouched; GetLastError shows the reason first.
    if (!file) {
        fRaisedError = UnquotableNameReason(FFileList[FL].FileName);
        return false;
    }
    return ExecuteSelect(QStringLiteral("SELECT ") + *file, List);
}

// Sends Values by position (0-based on the component), calls, and reads the
// ReadBack positions back into Values. False when the component raised; its
// message is left in Raised.
bool TUOSession::CallSubroutine(
    const QString& Subr, QStringList& Values, const QList<int>& ReadBack, QString& Raised)
{
    try {
        // The argument count equals Values.size(), and positions are 0-based. Each entry in
        // ReadBack must be a valid index into Values.
        const std::shared_ptr<IUOSubroutine> subroutine = FSess->Subroutine(Subr, int(Values.size()));
        for (int i = 0; i < Values.size(); ++i)
            subroutine->SetArg(i, Values[i]);
        subroutine->Call();
        for (int i : ReadBack)
            Values[i] = subroutine->GetArg(i);
    } catch (const std::exception& e) {
        Raised = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

bool TUOSession::Call(const QString& Subr, std::span<QString> Args)
{
    if (!IsReady())
        return false;
    // Works on a copy and reads every position back. Args is overwritten only when the call ran,
    // so it is unchanged if the component raised.
    QStringList values(Args.begin(), Args.end());
    QList<int> every;
    for (int i = 0; i < values.size(); ++i)
        every.append(i);
    QString raised;
    const bool ran = CallSubroutine(Subr, values, every, raised);
    if (ran)
        std::copy(values.begin(), values.end(), Args.begin());
    const bool clean = CheckError();
    if (!ran)
        fRaisedError = raised;
    return ran && clean;
}

bool TUOSession::Call(const QString& Subr, QStringList& Args)
{
    // The span covers the list's own storage, so read-back values land directly in Args.
    return Call(Subr, std::span<QString>(Args.data(), size_t(Args.size())));
}

// The packed calls: only a call that ran hands back its read-back positions.
bool TUOSession::CallAndReadBack(const QString& Subr, TPackedCall& Call)
{
    if (!IsReady())
        return false;
    QString raised;
    const bool ran = CallSubroutine(Subr, Call.Values, Call.ReadBackPositions(), raised);
    const bool clean = CheckError();
    if (!ran)
        fRaisedError = raised;
    if (ran)
        Call.StoreReadBack();
    return ran && clean;
}

// The Rocket databases take the input before the parameters.
TCallStdEx2Order TUOSession::StdEx2Order() const { return TCallStdEx2Order::InputBeforeParams; }

QString TUOSession::Oconv(const QString& Value, const QString& Code)
{
    // Without a session object there is no conversion, and the result is an empty string.
    return FSess ? FSess->OConv(Value, Code) : QString();
}
QString TUOSession::IConv(const QString& Value, const QString& Code)
{
    return FSess ? FSess->IConv(Value, Code) : QString();
}

// Error number 0 names a missing component only while there is no session;
// once there is one it means the last operation went well, and there is no
// text to show.
QString TUOSession::GetLastError()
{
    // An exception message takes priority over any error number.
    if (!fRaisedError.isEmpty())
        return fRaisedError;
    if (FLastError == 0 && FHasSession)
        return {};
    return GetErrorText(FLastError);
}
QString TUOSession::GetErrorText(int Code) { return UOErrorText(Code); }

bool TUOSession::CompileDict(const QString& FileName, const QString& Id)
{
    QString text;
    return CompileDict(FileName, Id, text);
}

bool TUOSession::CompileDict(const QString& FileName, const QString& Id, QString& text)
{
    // The ids come quoted by the caller; the file is quoted here.
    const auto file = QuotedCommandName(FileName);
    if (!file) {
        fRaisedError = UnquotableNameReason(FileName);
        return false;
    }
    return Execute(QStringLiteral("CD ") + *file + QLatin1Char(' ') + Id, text);
}

int TUOSession::DBType() { return dbNone; }

// A read that finds no record still reached the server.
bool TUOSession::Ping()
{
    QString ignored;
    Read(FVOC, QStringLiteral("DATE"), ignored);
    // A read of an unknown record still sets 0. A VOC handle that is not in the table sets -2, so
    // Ping is false.
    return FLastError == 0;
}

// A file opened by name for one operation; not entered in the file table and
// released when the caller drops it. Null when it could not be opened.
std::shared_ptr<IUOFile> TUOSession::OpenUnlistedFile(const QString& FileName)
{
    // Needs FSess, which its callers check through IsReady. No release strategy is set on this
    // file.
    std::shared_ptr<IUOFile> file;
    try {
        file = FSess->OpenFile(FileName);
    } catch (const std::exception&) {
        file.reset();
    }
    if (!file || FSess->Error() > 0) {
        CheckError();
        return nullptr;
    }
    return file;
}

bool TUOSession::QuickRead(const QString& FileName, const QString& RecId, QString& Rec)
{
    Rec.clear();
    if (!IsReady())
        return false;
    const std::shared_ptr<IUOFile> file = OpenUnlistedFile(FileName);
    if (!file)
        return false;
    bool found = false;
    int readError = 0;
    try {
        file->SetRecordId(RecId);
        file->Read();
        found = ReadRecord(*file, Rec);
        readError = file->Error();
    } catch (const std::exception&) {
        // After an exception, readError stays 0, so FinishRead records only the session's error
        // and returns false.
        found = false;
    }
    return FinishRead(readError, found);
}

bool TUOSession::QuickWrite(const QString& FileName, const QString& RecId, const QString& Rec)
{
    if (!IsReady())
        return false;
    const std::shared_ptr<IUOFile> file = OpenUnlistedFile(FileName);
    if (!file)
        return false;
    int fileError = 0;
    QString raised;
    try {
        file->SetRecordId(RecId);
        file->Record()->SetStringValue(Rec);
        file->Write();
        fileError = file->Error();
    } catch (const std::exception& e) {
        raised = QString::fromUtf8(e.what());
    }
    return FinishFileOperation(fileError, raised);
}
