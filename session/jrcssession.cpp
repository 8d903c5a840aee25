/*
 * Implements the jBASE session on top of the IjConnection interface, turning each component call
 * into a true or false answer with its reason in FLastError. A session first needs CreateSession,
 * which makes the connection object, and then OpenConnection. IsReady passes only when both have
 * succeeded and the connection object still exists. OpenFile stores each opened file in FFileList
 * and hands back an integer handle, which reads, writes, deletes and CloseFile look up after
 * IsReadyWithFile has checked it. Most operations run through the WhenReady family, which clears
 * the last error, checks readiness and turns component exceptions into false.
 */
#include "jrcssession.h"

#include "commandnames.h"
#include "componenterror.h"
#include "dynarray.h"
#include "filelistcommands.h"

namespace {

// OpenConnection passes this fixed port to Connect; no argument of the session changes it.
const int kJBasePort = 8236;

// Shared by IsReady and OpenConnection, so both report a missing connection with one text.
QString NotConnected() { return QStringLiteral("No Session or Not Connected"); }

// Directory ids carry the suffix "]D"; file lists show them without it.
QString WithoutDirectorySuffix(QString ids) { return ids.remove(QStringLiteral("]D")); }

} // namespace

TJRCSSession::TJRCSSession(std::shared_ptr<IjComponent> Component)
    : fComponent(std::move(Component))
{
    FDBDescription = QStringLiteral("jBASE");
}

TJRCSSession::~TJRCSSession() = default;

// Sets the reason but never clears it on success, so callers clear FLastError before asking.
bool TJRCSSession::IsReady()
{
    if (FHasSession && FConnected && FSess)
        return true;
    FLastError = NotConnected();
    return false;
}

// The connection is checked first, so a bad handle on a closed session reports the connection and
// not "Not a File".
bool TJRCSSession::IsReadyWithFile(int FL)
{
    if (!IsReady())
        return false;
    if (FFileList.IsHandle(FL))
        return true;
    FLastError = QStringLiteral("Not a File");
    return false;
}

// A null component, a null connection or a std::exception from the factory all end as no session,
// with FLastError left empty.
bool TJRCSSession::CreateSession()
{
    FLastError.clear();
    try {
        FSess = fComponent ? fComponent->CreateConnection() : nullptr;
    } catch (const std::exception&) {
        FSess.reset();
    }
    FHasSession = FSess != nullptr;
    return FHasSession;
}

// Path is the jBASE account and the last parameter is unused; the flags passed to Connect are 0.
bool TJRCSSession::OpenConnection(
    const QString& HostName, const QString& Path, const QString& User, const QString& Pass, const QString&)
{
    FLastError.clear();
    if (!FHasSession || !FSess) {
        FLastError = NotConnected();
        return false;
    }
    if (!GuardComponentCall(FLastError, [&] {
            FSess->Connect(HostName, kJBasePort, User, Pass, Path, 0);
            return true;
        }))
        return false;
    // Only a successful Connect reaches here, so host, account and user keep their previous values
    // after a failure.
    FConnected = true;
    // The description uses backslashes: an account "/home/acct" is described as "\home\acct".
    FConnectionDescription = QString(Path).replace(QLatin1Char('/'), QLatin1Char('\\'));
    fHost = HostName;
    fAccount = Path;
    fUser = User;
    return true;
}

// Without a connection object there is nothing to disconnect, and the session is simply marked
// closed. A failed Disconnect leaves FConnected true, and open handles stay in FFileList either
// way.
bool TJRCSSession::CloseConnection()
{
    FLastError.clear();
    if (FSess) {
        const bool closed = GuardComponentCall(FLastError, [&] {
            FSess->Disconnect();
            return true;
        });
        if (!closed)
            return false;
    }
    FConnected = false;
    return true;
}

bool TJRCSSession::OpenDict(const QString& FileName, int& FL)
{
    // A dictionary is opened as a file named "DICT " plus the name, so "CUST" becomes "DICT CUST"
    // in the same handle table.
    return OpenFile(QStringLiteral("DICT ") + FileName, FL);
}

bool TJRCSSession::OpenFile(const QString& FileName, int& FL)
{
    // A null file from the component answers false with FLastError empty, and FL is written only
    // on success.
    return WhenReady([&] {
        std::shared_ptr<IjFile> file = FSess->OpenFile(FileName);
        if (!file)
            return false;
        FL = FFileList.Add(FileName, std::move(file));
        return true;
    });
}

bool TJRCSSession::OpenVOC() { return OpenFile(QStringLiteral("MD"), FVOC); }

bool TJRCSSession::CloseFile(int FL)
{
    return WhenReadyWithFile(FL, [&] {
        // After the component closes the file, the table entry stays in place but is marked
        // unused.
        FFileList[FL].FL->Close();
        FFileList[FL].InUse = false;
        return true;
    });
}

bool TJRCSSession::Delete(int FL, const QString& RecId, TSessionLock&) { return Delete(FL, RecId); }

bool TJRCSSession::Delete(int FL, const QString& RecId)
{
    return WhenReadyWithFile(FL, [&] {
        FFileList[FL].FL->Delete(RecId);
        return true;
    });
}

bool TJRCSSession::ReadRecord(int FL, const QString& RecId, bool Lock, QString& Rec)
{
    // Cleared first, so a failed or missing read leaves an empty record.
    Rec.clear();
    return ReadWhenReady(FL, [&] {
        Rec = FFileList[FL].FL->Read(RecId, Lock, 0)->GetText();
        return true;
    });
}

bool TJRCSSession::Read(int FL, const QString& RecId, QString& Rec, TSessionLock& Lock)
{
    // The request's Lock flag decides whether the component takes the update lock.
    return ReadRecord(FL, RecId, Lock.Lock, Rec);
}

bool TJRCSSession::Read(int FL, const QString& RecId, QString& Rec)
{
    return ReadRecord(FL, RecId, false, Rec);
}

bool TJRCSSession::ReadField(int FL, const QString& RecId, int FNo, bool Lock, QString& Rec)
{
    Rec.clear();
    return ReadWhenReady(FL, [&] {
        Rec = FFileList[FL].FL->ReadField(RecId, FNo, Lock, 0)->GetText();
        return true;
    });
}

bool TJRCSSession::ReadV(int FL, const QString& RecId, int FNo, QString& Rec, TSessionLock& Lock)
{
    return ReadField(FL, RecId, FNo, Lock.Lock, Rec);
}

bool TJRCSSession::ReadV(int FL, const QString& RecId, int FNo, QString& Rec)
{
    return ReadField(FL, RecId, FNo, false, Rec);
}

// Making the array is not guarded: an error there reaches the caller.
std::shared_ptr<IjDynArray> TJRCSSession::NewDynArray(const QString& Text)
{
    std::shared_ptr<IjDynArray> array = fComponent->CreateDynArray();
    if (!array)
        throw TComponentError(QStringLiteral("Cannot create a jBASE dynamic array"));
    array->SetText(Text);
    return array;
}

bool TJRCSSession::WriteRecord(int FL, const QString& RecId, const QString& Rec, bool Release)
{
    FLastError.clear();
    if (!IsReadyWithFile(FL))
        return false;
    // Made between the readiness check and the guard, so a failure here propagates as an exception
    // instead of setting FLastError.
    const std::shared_ptr<IjDynArray> record = NewDynArray(Rec);
    return GuardComponentCall(FLastError, [&] {
        FFileList[FL].FL->Write(RecId, *record, Release);
        return true;
    });
}

// A write keeps the update lock only when its request asks for the lock.
bool TJRCSSession::Write(int FL, const QString& RecId, const QString& Rec, TSessionLock& Lock)
{
    return WriteRecord(FL, RecId, Rec, !Lock.Lock);
}

bool TJRCSSession::Write(int FL, const QString& RecId, const QString& Rec)
{
    // With no lock request the write always passes Release as true, the same as a request whose
    // Lock is false.
    return WriteRecord(FL, RecId, Rec, true);
}

bool TJRCSSession::WriteField(int FL, const QString& RecId, int FNo, const QString& Rec, bool Release)
{
    FLastError.clear();
    if (!IsReadyWithFile(FL))
        return false;
    const std::shared_ptr<IjDynArray> field = NewDynArray(Rec);
    return GuardComponentCall(FLastError, [&] {
        FFileList[FL].FL->WriteField(RecId, *field, FNo, Release);
        return true;
    });
}

bool TJRCSSession::WriteV(int FL, const QString& RecId, int FNo, const QString& Rec, TSessionLock& Lock)
{
    return WriteField(FL, RecId, FNo, Rec, !Lock.Lock);
}

bool TJRCSSession::WriteV(int FL, const QString& RecId, int FNo, const QString& Rec)
{
    return WriteField(FL, RecId, FNo, Rec, true);
}

// The component offers no way to release one record lock; nothing is done.
// The component has no release of its own: a lock goes with the write that
// releases it or with the file. Saying so keeps the false answer from looking
// like a lost connection or a silent success.
bool TJRCSSession::Release(int, const QString&)
{
    FLastError
        = QStringLiteral("jBASE releases a record lock only by writing the record or closing the file");
    return false;
}

bool TJRCSSession::Perform(const QString& Cmd)
{
    QString ignored;
    return Execute(Cmd, ignored);
}

bool TJRCSSession::Execute(const QString& Cmd, QString& OutData)
{
    OutData.clear();
    return WhenReady([&] {
        // Only the output text is kept; the second text and any select list in the result are
        // dropped.
        OutData = FSess->Execute(Cmd, 0).Output;
        return true;
    });
}

// Ids read before an error stay in List.
bool TJRCSSession::ExecuteSelect(const QString& Cmd, QString& List)
{
    List.clear();
    return WhenReady([&] {
        const std::shared_ptr<IjSelectList> list = FSess->Execute(Cmd, 0).List;
        // Ids are joined with FieldMark and no leading mark, so ids A, B and C give A, mark, B,
        // mark, C. A result with no list gives an empty List and true.
        for (bool first = true; list && !list->AtEnd(); first = false) {
            const QString id = list->ReadNext();
            if (!first)
                List += FieldMark;
            List += id;
        }
        return true;
    });
}

bool TJRCSSession::SelectFile(int FL, QString& List)
{
    FLastError.clear();
    if (!IsReadyWithFile(FL))
        return false;
    // The name recorded at OpenFile is quoted for the command. A name that cannot be quoted fails,
    // with the reason from UnquotableNameReason.
    const auto file = QuotedCommandFileName(FFileList[FL].FileName);
    if (!file) {
        FLastError = UnquotableNameReason(FFileList[FL].FileName);
        return false;
    }
    return ExecuteSelect(QStringLiteral("SELECT ") + *file, List);
}

bool TJRCSSession::CallPacked(const QString& Subr, QStringList& Values)
{
    return WhenReady([&] {
        // Each value becomes a QVariant so the component can replace it in place. Afterwards the
        // values are read back by position, and a position the component dropped becomes an empty
        // string.
        QVariantList args;
        for (const QString& value : std::as_const(Values))
            args.append(value);
        FSess->Call(Subr, args);
        for (int i = 0; i < Values.size(); ++i)
            Values[i] = args.value(i).toString();
        return true;
    });
}

QString TJRCSSession::Oconv(const QString& Value, const QString& Code)
{
    // Neither guarded nor checked by IsReady: without a connection object the answer is an empty
    // string, and component exceptions reach the caller.
    return FSess ? FSess->OutputConversion(Value, Code) : QString();
}

QString TJRCSSession::IConv(const QString& Value, const QString& Code)
{
    return FSess ? FSess->InputConversion(Value, Code) : QString();
}

QString TJRCSSession::GetLastError() { return FLastError; }

// The F and Q entries of the MD first, then the account's directories.
bool TJRCSSession::ListAllFiles(QString& List)
{
    // Neither select's answer is checked, and the method always answers true; a failed select
    // contributes whatever ids it gathered. The MD ids come first, and when there are none only
    // the directories are listed, without their suffix.
    QString mdFiles;
    ExecuteSelect(JBaseMDFilesCommand(), mdFiles);
    ExecuteSelect(JBaseDirectoriesCommand(), List);
    const QString directories = WithoutDirectorySuffix(List);
    List = mdFiles.isEmpty() ? directories : mdFiles + FieldMark + directories;
    return true;
}

bool TJRCSSession::GetFileList(TFileListFlags Flags, QString& List)
{
    switch (Flags) {
    case flAll:
        return ListAllFiles(List);
    case flRegular: {
        const bool selected = ExecuteSelect(JBaseDirectoriesCommand(), List);
        List = WithoutDirectorySuffix(List);
        return selected;
    }
    case flPointers:
        return ExecuteSelect(JBasePointersCommand(), List);
    // System and source lists are not offered: these flags, like any value the switch does not
    // name, give an empty list and true.
    case flSystem:
    case flSource:
        break;
    }
    List.clear();
    return true;
}

bool TJRCSSession::CompileDict(const QString& FileName, const QString& Id)
{
    QString text;
    return CompileDict(FileName, Id, text);
}

bool TJRCSSession::CompileDict(const QString& FileName, const QString& Id, QString& text)
{
    // The ids come quoted by the caller; the file is quoted here.
    const auto file = QuotedCommandName(FileName);
    if (!file) {
        FLastError = UnquotableNameReason(FileName);
        return false;
    }
    return Execute(QStringLiteral("ICOMP ") + *file + QLatin1Char(' ') + Id, text);
}

int TJRCSSession::DBType() { return dbJBase; }

bool TJRCSSession::Ping()
{
    QString ignored;
    // A "DATE" command serves as the round trip; its output is ignored, and the answer is whether
    // Execute succeeded.
    return Execute(QStringLiteral("DATE"), ignored);
}

bool TJRCSSession::QuickRead(const QString& FileName, const QString& RecId, QString& Rec)
{
    Rec.clear();
    FLastError.clear();
    if (!IsReady())
        return false;
    // The file opened here is not added to FFileList; its shared pointer goes away when the lambda
    // returns. A null file answers false.
    return GuardRecordRead(FLastError, [&] {
        const std::shared_ptr<IjFile> file = FSess->OpenFile(FileName);
        if (!file)
            return false;
        Rec = file->Read(RecId, false, 0)->GetText();
        return true;
    });
}

bool TJRCSSession::QuickWrite(const QString& FileName, const QString& RecId, const QString& Rec)
{
    FLastError.clear();
    if (!IsReady())
        return false;
    std::shared_ptr<IjFile> file;
    // Opening runs in its own guard, so a null file answers false before the record array is made.
    if (!GuardComponentCall(FLastError, [&] {
            file = FSess->OpenFile(FileName);
            return file != nullptr;
        }))
        return false;
    const std::shared_ptr<IjDynArray> record = NewDynArray(Rec);
    return GuardComponentCall(FLastError, [&] {
        // Release is false here, while Write without a lock request passes true.
        file->Write(RecId, *record, false);
        return true;
    });
}
