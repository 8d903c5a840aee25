#include "qmsession.h"

#include "callpacking.h"
#include "commandnames.h"
#include "componenterror.h"
#include "dynarray.h"
#include "filelistcommands.h"
#include "lockholder.h"

namespace {

const int kAnyPort = -1;
const int kNoWait = 0;
const int kNotOnFile = 2;
const int kLockedByOther = 4;
const int kWaitingForInput = 5;
const int kWideTerminalColumns = 250;
const int kWideTerminalLines = 9999;

const QString kNotConnected = QStringLiteral("Not connected");
const QString kConnectionLost = QStringLiteral("The connection to the server was lost");

// Why the text cannot be sent: the first character outside ISO-8859-1.
QString OutsideCodePage(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            return QStringLiteral("The text holds the character ") + c
                + QStringLiteral(", which cannot be sent to an OpenQM server (its code page is ISO-8859-1)");
    }
    return QString();
}

// Text for the library: ISO-8859-1. A character outside it would reach the
// server changed, so it is refused instead.
QByteArray ToLibrary(const QString& text)
{
    const QString problem = OutsideCodePage(text);
    if (!problem.isEmpty())
        throw TComponentError(problem);
    return text.toLatin1();
}

QString FromLibrary(const QByteArray& text) { return QString::fromLatin1(text); }

} // namespace

TQMSession::TQMSession(QStringList LibraryNames)
    : fLibraryNames(std::move(LibraryNames))
{
    FDBDescription = QStringLiteral("OpenQM");
}

// The library keeps a connection open until it is told to close it, and it
// has only a few: a session that goes away lets go of its own.
TQMSession::~TQMSession() { CloseConnection(); }

// Once the connection is lost the library may give its number to a new
// connection, so a lost session never selects it again.
bool TQMSession::IsConnected()
{
    if (fConnectionLost) {
        FLastError = kConnectionLost;
        return false;
    }
    if (FHasSession && FConnected && QM)
        return true;
    FLastError = kNotConnected;
    return false;
}

bool TQMSession::IsReady()
{
    if (!IsConnected())
        return false;
    SelectOwnLibrarySession();
    EndWaitingCommand();
    return true;
}

// The server refuses any other request while a command waits for input, and
// ends the command: so it is ended here first, and the request goes through.
void TQMSession::EndWaitingCommand()
{
    if (!fCommandWaiting)
        return;
    fCommandWaiting = false;
    GuardComponentCall(FLastError, [&] {
        QM->EndCommand();
        return true;
    });
}

// The library talks through one current connection per process. When
// another session of this program connected since, this session's own
// connection is made current again before it is used.
void TQMSession::SelectOwnLibrarySession()
{
    if (fLibrarySession < 0 || !QM->HasEntryPoint(TQMClient::epSetSession))
        return;
    if (QM->GetSession() != fLibrarySession)
        QM->SetSession(fLibrarySession);
}

bool TQMSession::IsReadyWithFile(int FL)
{
    if (!IsConnected())
        return false;
    if (!FFileList.IsHandle(FL)) {
        FLastError = QStringLiteral("Not a File");
        return false;
    }
    SelectOwnLibrarySession();
    EndWaitingCommand();
    return true;
}

// The library's account of the call just made: empty when it went through.
// Our own library says so in its error text; the vendor's gives writes,
// deletes, releases and calls no outcome, but it knows whether its
// connection is still up (its error text is only read then: it may be left
// over from an earlier call).
QString TQMSession::LibraryFailure()
{
    if (QM->ReportsEveryOutcome())
        return FromLibrary(QM->Error());
    if (StillConnected())
        return {};
    const QString error = QM->HasEntryPoint(TQMClient::epError) ? FromLibrary(QM->Error()) : QString();
    return error.isEmpty() ? kConnectionLost : error;
}

// Whether the call just made went through; a failure keeps the reason.
bool TQMSession::CallWentThrough()
{
    const QString error = LibraryFailure();
    if (error.isEmpty())
        return true;
    FLastError = error;
    NoteConnectionState();
    return false;
}

bool TQMSession::StillConnected() { return !QM->HasEntryPoint(TQMClient::epConnected) || QM->Connected(); }

// After a failure: a library that no longer holds the connection means the
// server cannot be reached any more.
void TQMSession::NoteConnectionState()
{
    if (!StillConnected())
        fConnectionLost = true;
}

// An open the library refused, with its reason when it gives one.
bool TQMSession::CannotOpen(const QString& FileName)
{
    const QString reason = LibraryFailure();
    FLastError = QStringLiteral("Cannot open ") + FileName;
    if (!reason.isEmpty())
        FLastError += QStringLiteral(": ") + reason;
    NoteConnectionState();
    return false;
}

bool TQMSession::CreateSession()
{
    FLastError.clear();
    try {
        QM = std::make_unique<TQMClient>();
    } catch (const std::exception&) {
        FLastError = QStringLiteral("Cannot create QM Session");
        return false;
    }
    FHasSession = QM->Load(fLibraryNames.isEmpty() ? TQMClient::DefaultLibraryNames() : fLibraryNames);
    if (!FHasSession)
        FLastError = QStringLiteral("Cannot load QM Client library qmclilib.dll");
    return FHasSession;
}

bool TQMSession::OpenConnection(
    const QString& HostName, const QString& Path, const QString& User, const QString& Pass, const QString&)
{
    FLastError.clear();
    if (!FHasSession || !QM) {
        FLastError = kNotConnected;
        return false;
    }
    bool connected = false;
    if (!GuardComponentCall(FLastError, [&] {
            connected = QM->Connect(
                ToLibrary(HostName), kAnyPort, ToLibrary(User), ToLibrary(Pass), ToLibrary(Path));
            return true;
        }))
        return false;
    if (!connected) {
        // The library's reason, when it gives one, follows the fixed text.
        const QString reason = QM->HasEntryPoint(TQMClient::epError) ? FromLibrary(QM->Error()) : QString();
        FLastError = reason.isEmpty() ? QStringLiteral("Connection error ")
                                      : QStringLiteral("Connection error: ") + reason;
        return false;
    }
    FConnected = true;
    fLibrarySession = QM->HasEntryPoint(TQMClient::epGetSession) ? QM->GetSession() : -1;
    FConnectionDescription = QString(Path).replace(QLatin1Char('/'), QLatin1Char('\\'));
    fHost = HostName;
    fAccount = Path;
    fUser = User;
    return true;
}

// A lost connection has nothing left to close, and its number in the
// library may belong to another connection by now.
bool TQMSession::CloseConnection()
{
    FLastError.clear();
    if (FHasSession && FConnected && QM && !fConnectionLost)
        GuardComponentCall(FLastError, [&] {
            SelectOwnLibrarySession();
            QM->Disconnect();
            return true;
        });
    FConnected = false;
    return true;
}

bool TQMSession::OpenDict(const QString& FileName, int& FL)
{
    return OpenFile(QStringLiteral("DICT ") + FileName, FL);
}

bool TQMSession::OpenFile(const QString& FileName, int& FL)
{
    return WhenReady([&] {
        const int fileNo = QM->Open(ToLibrary(FileName));
        if (fileNo == 0)
            return CannotOpen(FileName);
        FL = FFileList.Add(FileName, fileNo);
        return true;
    });
}

bool TQMSession::OpenVOC() { return OpenFile(QStringLiteral("VOC"), FVOC); }

bool TQMSession::CloseFile(int FL)
{
    return WhenReadyWithFile(FL, [&] {
        QM->Close(FFileList[FL].FL);
        FFileList[FL].InUse = false;
        return CallWentThrough();
    });
}

bool TQMSession::Delete(int FL, const QString& RecId, TSessionLock& Lock)
{
    return WhenReadyWithFile(FL, [&] {
        if (Lock.Lock)
            QM->DeleteU(FFileList[FL].FL, ToLibrary(RecId));
        else
            QM->Delete(FFileList[FL].FL, ToLibrary(RecId));
        return CallWentThrough();
    });
}

bool TQMSession::Delete(int FL, const QString& RecId)
{
    TSessionLock noLock;
    return Delete(FL, RecId, noLock);
}

// A read answers 0 when it found the record and 2 when the record is not on
// the file: no failure, so no error text. 4 (locked) counts as found where the
// record came back all the same. Any other answer is a failure, told in the
// library's error text.
bool TQMSession::ReadSucceeded(int errNo, bool lockedCounts)
{
    if (errNo <= 0 || (lockedCounts && errNo == kLockedByOther))
        return true;
    if (errNo != kNotOnFile) {
        FLastError = FromLibrary(QM->Error());
        if (FLastError.isEmpty())
            FLastError = QStringLiteral("The server could not read the record (status %1)").arg(errNo);
        NoteConnectionState();
    }
    return false;
}

bool TQMSession::Read(int FL, const QString& RecId, QString& Rec)
{
    return WhenReadyWithFile(FL, [&] {
        int errNo = 0;
        const QByteArray record = QM->Read(FFileList[FL].FL, ToLibrary(RecId), errNo);
        if (!ReadSucceeded(errNo, false))
            return false;
        Rec = FromLibrary(record);
        return true;
    });
}

// Who holds a lock, named as the server's list of users names them (login
// and where connected from); the user number alone when it cannot tell.
QString TQMSession::LockHolder(int UserNumber)
{
    const QString number = QString::number(UserNumber);
    if (!QM->HasEntryPoint(TQMClient::epExecute))
        return number;
    int errNo = 0;
    const QByteArray users = QM->Execute("LISTU", errNo);
    if (errNo == kWaitingForInput)
        QM->EndCommand();
    const QString holder = errNo == 0 ? DescribeLockHolder(number, FromLibrary(users)) : QString();
    return holder.isEmpty() ? number : holder;
}

// A record that another user holds is read again without the lock, so the
// caller gets its content along with Locked and who holds it.
bool TQMSession::ReadLocking(int FileNo, const QString& RecId, TSessionLock& Lock, QString& Rec)
{
    const QByteArray id = ToLibrary(RecId);
    int errNo = 0;
    QByteArray record;
    if (!Lock.Lock) {
        record = QM->Read(FileNo, id, errNo);
    } else {
        record = QM->ReadU(FileNo, id, kNoWait, errNo);
        if (errNo == kLockedByOther) {
            Lock.Locked = true;
            Lock.LockedBy = LockHolder(QM->Status());
            record = QM->Read(FileNo, id, errNo);
        }
    }
    Rec = FromLibrary(record);
    return ReadSucceeded(errNo, true);
}

bool TQMSession::Read(int FL, const QString& RecId, QString& Rec, TSessionLock& Lock)
{
    FLastError.clear();
    if (!IsReadyWithFile(FL))
        return false;
    const bool read
        = GuardComponentCall(FLastError, [&] { return ReadLocking(FFileList[FL].FL, RecId, Lock, Rec); });
    if (!read && !FLastError.isEmpty())
        Rec.clear();
    return read;
}

// Field 0 is the record id itself.
bool TQMSession::ExtractField(const QString& RecId, int FNo, QString& Rec)
{
    Rec = FNo == 0 ? RecId : FromLibrary(QM->Extract(Rec.toLatin1(), FNo, 0, 0));
    return true;
}

bool TQMSession::ReadV(int FL, const QString& RecId, int FNo, QString& Rec, TSessionLock& Lock)
{
    Rec.clear();
    if (!Read(FL, RecId, Rec, Lock))
        return false;
    return ExtractField(RecId, FNo, Rec);
}

bool TQMSession::ReadV(int FL, const QString& RecId, int FNo, QString& Rec)
{
    Rec.clear();
    if (!Read(FL, RecId, Rec))
        return false;
    return ExtractField(RecId, FNo, Rec);
}

bool TQMSession::Write(int FL, const QString& RecId, const QString& Rec, TSessionLock& Lock)
{
    return WhenReadyWithFile(FL, [&] {
        const QByteArray id = ToLibrary(RecId);
        const QByteArray record = ToLibrary(Rec);
        if (Lock.Lock)
            QM->WriteU(FFileList[FL].FL, id, record);
        else
            QM->Write(FFileList[FL].FL, id, record);
        return CallWentThrough() && WriteKept(FFileList[FL].FL, id, record);
    });
}

// The vendor's library does not tell whether the server took a write, so
// the record is read back: a save the server refused, or that cannot be
// read back as written, is a failure. Our own library tells.
bool TQMSession::WriteKept(int FileNo, const QByteArray& Id, const QByteArray& Record)
{
    if (QM->ReportsEveryOutcome())
        return true;
    int errNo = 0;
    const QByteArray stored = QM->Read(FileNo, Id, errNo);
    if (errNo <= 0 && stored == Record)
        return true;
    const QString reason = FromLibrary(QM->Error());
    FLastError = reason.isEmpty()
        ? QStringLiteral("The server did not keep what was written to %1").arg(FromLibrary(Id))
        : reason;
    NoteConnectionState();
    return false;
}

bool TQMSession::Write(int FL, const QString& RecId, const QString& Rec)
{
    TSessionLock noLock;
    return Write(FL, RecId, Rec, noLock);
}

bool TQMSession::WriteV(int, const QString&, int, const QString&, TSessionLock&)
{
    FLastError = QStringLiteral("Not implemented");
    return false;
}

bool TQMSession::WriteV(int, const QString&, int, const QString&)
{
    FLastError = QStringLiteral("Not implemented");
    return false;
}

bool TQMSession::Release(int FL, const QString& RecId)
{
    return WhenReadyWithFile(FL, [&] {
        QM->Release(FFileList[FL].FL, ToLibrary(RecId));
        return CallWentThrough();
    });
}

bool TQMSession::Perform(const QString& Cmd)
{
    QString ignored;
    return Execute(Cmd, ignored);
}

// Runs a command and answers its output. A command that stops to ask for
// input is ended rather than left waiting: the server would otherwise fail
// whatever request comes next. Its output so far has plain line feeds.
QByteArray TQMSession::RunCommand(const QString& Cmd)
{
    int errNo = 0;
    QByteArray output = QM->Execute(ToLibrary(Cmd), errNo);
    if (errNo == kWaitingForInput) {
        QM->EndCommand();
        output.replace('\n', "\r\n");
    }
    return output;
}

// Output lines come back separated by field marks; callers get CR LF.
bool TQMSession::Execute(const QString& Cmd, QString& OutData)
{
    return WhenReady([&] {
        OutData = FromLibrary(RunCommand(Cmd)).replace(FieldMark, QStringLiteral("\r\n"));
        return CallWentThrough();
    });
}

bool TQMSession::ExecuteSelect(const QString& Cmd, QString& List)
{
    return WhenReady([&] {
        RunCommand(Cmd);
        if (!CallWentThrough())
            return false;
        List = FromLibrary(QM->ReadList(0));
        return CallWentThrough();
    });
}

bool TQMSession::CanAnswerPrompts(QString& Reason)
{
    if (QM && QM->HasEntryPoint(TQMClient::epRespond) && QM->HasEntryPoint(TQMClient::epEndCommand))
        return true;
    Reason = QStringLiteral("The OpenQM client library cannot answer a command's prompts");
    return false;
}

// A command that waits for input has sent its output so far as it was
// printed, with plain line feeds and its prompt text last; a finished one
// has its lines separated by field marks. Any other answer is a failure:
// the server aborted the command or could not be reached.
bool TQMSession::TakeCommandStep(const QByteArray& Output, int ErrNo, TCommandStep& Step)
{
    fCommandWaiting = ErrNo == kWaitingForInput;
    if (fCommandWaiting) {
        Step.WaitingForInput = true;
        Step.Output = FromLibrary(Output).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        return true;
    }
    if (ErrNo != 0) {
        FLastError = FromLibrary(QM->Error());
        if (FLastError.isEmpty())
            FLastError = QStringLiteral("The server stopped the command (status %1)").arg(ErrNo);
        NoteConnectionState();
        return false;
    }
    Step.Output = FromLibrary(Output).replace(FieldMark, QStringLiteral("\r\n"));
    Step.Status = QM->Status();
    return true;
}

bool TQMSession::BeginCommand(const QString& Cmd, TCommandStep& Step)
{
    Step = TCommandStep();
    return WhenReady([&] {
        int errNo = 0;
        const QByteArray output = QM->Execute(ToLibrary(Cmd), errNo);
        return TakeCommandStep(output, errNo, Step);
    });
}

bool TQMSession::RespondToCommand(const QString& Answer, TCommandStep& Step)
{
    Step = TCommandStep();
    FLastError.clear();
    if (!IsConnected())
        return false;
    if (!fCommandWaiting) {
        FLastError = QStringLiteral("No command is waiting for input");
        return false;
    }
    SelectOwnLibrarySession();
    const bool answered = GuardComponentCall(FLastError, [&] {
        int errNo = 0;
        const QByteArray output = QM->Respond(ToLibrary(Answer), errNo);
        return TakeCommandStep(output, errNo, Step);
    });
    if (!answered)
        fCommandWaiting = false;
    return answered;
}

// The library hands back nothing of what the command printed after it was
// ended.
bool TQMSession::EndCommand(TCommandStep& Step)
{
    Step = TCommandStep();
    FLastError.clear();
    if (!IsConnected())
        return false;
    if (!fCommandWaiting)
        return true;
    SelectOwnLibrarySession();
    fCommandWaiting = false;
    return GuardComponentCall(FLastError, [&] {
        QM->EndCommand();
        return CallWentThrough();
    });
}

// OpenQM sets the terminal of the session with TERM width,depth. Output
// captured by a client session is never paused, but a report still breaks
// its pages (repeating its heading) every depth lines and turns to one
// field per line when its columns are wider than the width.
bool TQMSession::UseWideTerminal()
{
    QString output;
    return Execute(QStringLiteral("TERM %1,%2").arg(kWideTerminalColumns).arg(kWideTerminalLines), output);
}

bool TQMSession::SelectFile(int FL, QString& List)
{
    FLastError.clear();
    if (!IsReadyWithFile(FL))
        return false;
    List.clear();
    return GuardComponentCall(FLastError, [&] {
        QM->Select(FFileList[FL].FL, 0);
        if (!CallWentThrough())
            return false;
        List = FromLibrary(QM->ReadList(0));
        return CallWentThrough();
    });
}

// Calls through the wrapper with Values as the arguments. Only a call that
// went through hands back what the subroutine left in them; a failed one
// leaves Values as they were and says why.
bool TQMSession::CallPacked(const QString& Subr, QStringList& Values)
{
    QList<QByteArray> args;
    for (const QString& value : std::as_const(Values))
        args.append(ToLibrary(value));
    if (!QM->Call(ToLibrary(Subr), std::span<QByteArray>(args.data(), size_t(args.size())))) {
        FLastError = FromLibrary(QM->FLastError);
        return false;
    }
    if (!CallWentThrough())
        return false;
    for (int i = 0; i < Values.size(); ++i)
        Values[i] = FromLibrary(args[i]);
    return true;
}

bool TQMSession::Call(const QString& Subr, std::span<QString> Args)
{
    FLastError.clear();
    if (!IsReady())
        return false;
    if (Args.size() > size_t(TQMClient::kMaxCallArguments)) {
        FLastError = QStringLiteral("A subroutine can be called with at most 10 arguments");
        return false;
    }
    return GuardComponentCall(FLastError, [&] {
        QStringList values(Args.begin(), Args.end());
        if (!CallPacked(Subr, values))
            return false;
        std::copy(values.begin(), values.end(), Args.begin());
        return true;
    });
}

bool TQMSession::Call(const QString& Subr, QStringList& Args)
{
    if (!Args.isEmpty())
        return Call(Subr, std::span<QString>(Args.data(), size_t(Args.size())));
    return WhenReady([&] {
        if (!QM->Call(ToLibrary(Subr))) {
            FLastError = FromLibrary(QM->FLastError);
            return false;
        }
        return CallWentThrough();
    });
}

bool TQMSession::CallAndReadBack(const QString& Subr, TPackedCall& Call)
{
    return WhenReady([&] {
        if (!CallPacked(Subr, Call.Values))
            return false;
        Call.StoreReadBack();
        return true;
    });
}

QString TQMSession::Oconv(const QString&, const QString&) { return {}; }
QString TQMSession::IConv(const QString&, const QString&) { return {}; }
QString TQMSession::GetLastError() { return FLastError; }

bool TQMSession::GetFileList(TFileListFlags Flags, QString& List)
{
    return ExecuteSelect(OpenQMFileListCommand(Flags), List);
}

bool TQMSession::CompileDict(const QString& FileName, const QString& Id)
{
    QString text;
    return CompileDict(FileName, Id, text);
}

bool TQMSession::CompileDict(const QString& FileName, const QString& Id, QString& text)
{
    // The ids come quoted by the caller; the file is quoted here.
    const auto file = QuotedCommandName(FileName);
    if (!file) {
        FLastError = UnquotableNameReason(FileName);
        return false;
    }
    return Execute(QStringLiteral("CD ") + *file + QLatin1Char(' ') + Id, text);
}

int TQMSession::DBType() { return dbOpenQM; }

QString TQMSession::UnsendableText(const QString& text) const { return OutsideCodePage(text); }

// While a command waits for an answer the connection is plainly alive, and
// any request would end the command.
bool TQMSession::Ping()
{
    if (fCommandWaiting && IsConnected())
        return true;
    QString ignored;
    return Execute(QStringLiteral("DATE"), ignored);
}

// The file is opened for this one read and closed again; it never enters the
// file table.
bool TQMSession::QuickRead(const QString& FileName, const QString& RecId, QString& Rec)
{
    return WhenReady([&] {
        const int fileNo = QM->Open(ToLibrary(FileName));
        if (fileNo == 0)
            return CannotOpen(FileName);
        int errNo = 0;
        const QByteArray record = QM->Read(fileNo, ToLibrary(RecId), errNo);
        const bool found = ReadSucceeded(errNo, false);
        QM->Close(fileNo);
        if (!found)
            return false;
        Rec = FromLibrary(record);
        return true;
    });
}

bool TQMSession::QuickWrite(const QString& FileName, const QString& RecId, const QString& Rec)
{
    return WhenReady([&] {
        const QByteArray id = ToLibrary(RecId);
        const QByteArray record = ToLibrary(Rec);
        const int fileNo = QM->Open(ToLibrary(FileName));
        if (fileNo == 0)
            return CannotOpen(FileName);
        QM->Write(fileNo, id, record);
        const bool written = CallWentThrough();
        QM->Close(fileNo);
        return written;
    });
}
