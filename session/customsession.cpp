/*
 * Gives every server operation of the session base a default that does nothing: it answers false
 * or an empty string and leaves out-arguments untouched, so a family overrides only what its
 * component supports. The calls are the exception. Call and the three standard calls are built
 * here on top of CallPacked, so a family that provides CallPacked gets all of them. The standard
 * calls pack their arguments with TPackedCall and copy results back only when the call ran.
 */
#include "customsession.h"

#include <algorithm>

// This is the description shown before a connection exists; FDBDescription stays empty here.
TCustomSession::TCustomSession()
    : FConnectionDescription(QStringLiteral("No Connection"))
{
}

TCustomSession::~TCustomSession() = default;

QString TCustomSession::GetSampleKeyword() const { return QStringLiteral("SAMPLE"); }
bool TCustomSession::CreateSession() { return false; }
bool TCustomSession::OpenConnection(
    const QString&, const QString&, const QString&, const QString&, const QString&)
{
    return false;
}
bool TCustomSession::CloseConnection() { return false; }
bool TCustomSession::OpenDict(const QString&, int&) { return false; }
bool TCustomSession::OpenFile(const QString&, int&) { return false; }
bool TCustomSession::OpenVOC() { return false; }
bool TCustomSession::CloseFile(int) { return false; }
bool TCustomSession::Delete(int, const QString&, TSessionLock&) { return false; }
bool TCustomSession::Delete(int, const QString&) { return false; }
bool TCustomSession::Read(int, const QString&, QString&, TSessionLock&) { return false; }
bool TCustomSession::Read(int, const QString&, QString&) { return false; }
bool TCustomSession::ReadV(int, const QString&, int, QString&, TSessionLock&) { return false; }
bool TCustomSession::ReadV(int, const QString&, int, QString&) { return false; }
bool TCustomSession::Write(int, const QString&, const QString&, TSessionLock&) { return false; }
bool TCustomSession::Write(int, const QString&, const QString&) { return false; }
bool TCustomSession::WriteV(int, const QString&, int, const QString&, TSessionLock&) { return false; }
bool TCustomSession::WriteV(int, const QString&, int, const QString&) { return false; }
bool TCustomSession::Release(int, const QString&) { return false; }
bool TCustomSession::Perform(const QString&) { return false; }
bool TCustomSession::Execute(const QString&, QString&) { return false; }
bool TCustomSession::ExecuteSelect(const QString&, QString&) { return false; }
bool TCustomSession::Execute(const QString&, const QString&, QString&) { return false; }
bool TCustomSession::ExecuteSelect(const QString&, const QString&, QString&, QString&) { return false; }
bool TCustomSession::SelectFile(int, QString&) { return false; }

bool TCustomSession::CanAnswerPrompts(QString& Reason)
{
    // The base constructor leaves FDBDescription empty, so the reason starts with a family name
    // only once a family has set it.
    Reason = DBDescription() + QStringLiteral(" sessions cannot answer a command's prompts one at a time");
    return false;
}

bool TCustomSession::BeginCommand(const QString&, TCommandStep&) { return false; }
bool TCustomSession::RespondToCommand(const QString&, TCommandStep&) { return false; }
bool TCustomSession::EndCommand(TCommandStep&) { return false; }
bool TCustomSession::CommandWaiting() const { return false; }
bool TCustomSession::UseWideTerminal() { return false; }
bool TCustomSession::Call(const QString& Subr, std::span<QString> Args)
{
    // Works on a copy, so a failed call leaves Args as they were.
    QStringList values(Args.begin(), Args.end());
    if (!CallPacked(Subr, values))
        return false;
    // Writes values.size() elements into Args, so CallPacked must not lengthen Values; a shorter
    // list leaves the tail of Args unchanged.
    std::copy(values.begin(), values.end(), Args.begin());
    return true;
}

bool TCustomSession::Call(const QString& Subr, QStringList& Args)
{
    // The span views the list's own storage, so the copy-back in the span overload updates Args in
    // place.
    return Call(Subr, std::span<QString>(Args.data(), size_t(Args.size())));
}

bool TCustomSession::CallStd(const QString& Subr, const QString& InData, QString& OutData, QString& ErrText)
{
    TPackedCall call = TPackedCall::Std(InData, OutData, ErrText);
    return CallAndReadBack(Subr, call);
}

bool TCustomSession::CallStdEx(
    const QString& Subr, int Action, const QString& InData, QString& OutData, QString& ErrText)
{
    TPackedCall call = TPackedCall::StdEx(Action, InData, OutData, ErrText);
    return CallAndReadBack(Subr, call);
}

bool TCustomSession::CallStdEx2(const QString& Subr, int Action, const QString& InData, QString& Params,
    QString& OutData, QString& ErrText)
{
    // StdEx2Order is virtual, so the argument order follows the family; the base order puts Params
    // before the input.
    TPackedCall call = TPackedCall::StdEx2(StdEx2Order(), Action, InData, Params, OutData, ErrText);
    return CallAndReadBack(Subr, call);
}

bool TCustomSession::CallAndReadBack(const QString& Subr, TPackedCall& Call)
{
    // A failed call returns before StoreReadBack, so OutData, ErrText and Params keep their
    // values.
    if (!CallPacked(Subr, Call.Values))
        return false;
    Call.StoreReadBack();
    return true;
}

bool TCustomSession::CallPacked(const QString&, QStringList&) { return false; }
TCallStdEx2Order TCustomSession::StdEx2Order() const { return TCallStdEx2Order::ParamsBeforeInput; }

QString TCustomSession::Oconv(const QString&, const QString&) { return {}; }
QString TCustomSession::IConv(const QString&, const QString&) { return {}; }
QString TCustomSession::GetLastError() { return {}; }
QString TCustomSession::GetErrorText(int) { return {}; }
bool TCustomSession::GetFileList(TFileListFlags, QString&) { return false; }
bool TCustomSession::CompileDict(const QString&, const QString&) { return false; }
bool TCustomSession::CompileDict(const QString&, const QString&, QString&) { return false; }
int TCustomSession::DBType() { return dbNone; }
bool TCustomSession::Ping() { return false; }

// An empty answer means the text can be sent.
QString TCustomSession::UnsendableText(const QString&) const { return QString(); }
// The base never reports a lost connection, so callers keep trying its operations.
bool TCustomSession::ConnectionLost() const { return false; }
bool TCustomSession::QuickRead(const QString&, const QString&, QString&) { return false; }
bool TCustomSession::QuickWrite(const QString&, const QString&, const QString&) { return false; }
