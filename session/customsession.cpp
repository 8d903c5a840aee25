#include "customsession.h"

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
bool TCustomSession::Call(const QString&, std::span<QString>) { return false; }
bool TCustomSession::Call(const QString&, QStringList&) { return false; }
bool TCustomSession::CallStd(const QString&, const QString&, QString&, QString&) { return false; }
bool TCustomSession::CallStdEx(const QString&, int, const QString&, QString&, QString&) { return false; }
bool TCustomSession::CallStdEx2(const QString&, int, const QString&, QString&, QString&, QString&)
{
    return false;
}
QString TCustomSession::Oconv(const QString&, const QString&) { return {}; }
QString TCustomSession::IConv(const QString&, const QString&) { return {}; }
QString TCustomSession::GetLastError() { return {}; }
QString TCustomSession::GetErrorText(int) { return {}; }
bool TCustomSession::GetFileList(TFileListFlags, QString&) { return false; }
bool TCustomSession::CompileDict(const QString&, const QString&) { return false; }
bool TCustomSession::CompileDict(const QString&, const QString&, QString&) { return false; }
int TCustomSession::DBType() { return dbNone; }
bool TCustomSession::Ping() { return false; }
bool TCustomSession::QuickRead(const QString&, const QString&, QString&) { return false; }
bool TCustomSession::QuickWrite(const QString&, const QString&, const QString&) { return false; }
