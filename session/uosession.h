#pragma once

#include "customsession.h"
#include "filetable.h"
#include "uocomponent.h"

#include <functional>
#include <memory>

using TUOFileEntry = TFileEntry<std::shared_ptr<IUOFile>>;

// The session for the Rocket databases over UniObjects. The last error is the
// component's error number (-1 not connected, -2 bad handle); GetLastError
// turns it into text, and is empty after an operation that went well or a
// read of a record that is not on the file. Members that the component raises errors from are
// caught where the operation reports failures itself, and reach the caller
// elsewhere (connect, reads, writes, release, close, conversions).
class TUOSession : public TCustomSession {
public:
    explicit TUOSession(std::shared_ptr<IUOComponentFactory> Factory = PlatformUOComponentFactory());
    ~TUOSession() override;

    bool CreateSession() override;
    bool OpenConnection(const QString& HostName, const QString& Path, const QString& User,
        const QString& Pass, const QString& Params) override;
    bool CloseConnection() override;
    bool OpenDict(const QString& FileName, int& FL) override;
    bool OpenFile(const QString& FileName, int& FL) override;
    bool OpenVOC() override;
    bool CloseFile(int FL) override;
    bool Delete(int FL, const QString& RecId, TSessionLock& Lock) override;
    bool Delete(int FL, const QString& RecId) override;
    bool Read(int FL, const QString& RecId, QString& Rec, TSessionLock& Lock) override;
    bool Read(int FL, const QString& RecId, QString& Rec) override;
    bool ReadV(int FL, const QString& RecId, int FNo, QString& Rec, TSessionLock& Lock) override;
    bool ReadV(int FL, const QString& RecId, int FNo, QString& Rec) override;
    bool Write(int FL, const QString& RecId, const QString& Rec, TSessionLock& Lock) override;
    bool Write(int FL, const QString& RecId, const QString& Rec) override;
    bool WriteV(int FL, const QString& RecId, int FNo, const QString& Rec, TSessionLock& Lock) override;
    bool WriteV(int FL, const QString& RecId, int FNo, const QString& Rec) override;
    bool Release(int FL, const QString& RecId) override;
    bool Perform(const QString& Cmd) override;
    bool Execute(const QString& Cmd, QString& OutData) override;
    bool ExecuteSelect(const QString& Cmd, QString& List) override;
    bool Execute(const QString& Cmd, const QString& data, QString& outData) override;
    bool ExecuteSelect(const QString& Cmd, const QString& data, QString& List, QString& outData) override;
    bool SelectFile(int FL, QString& List) override;
    bool CanAnswerPrompts(QString& Reason) override;
    bool Call(const QString& Subr, std::span<QString> Args) override;
    bool Call(const QString& Subr, QStringList& Args) override;
    QString Oconv(const QString& Value, const QString& Code) override;
    QString IConv(const QString& Value, const QString& Code) override;
    QString GetLastError() override;
    QString GetErrorText(int Code) override;
    bool CompileDict(const QString& FileName, const QString& Id) override;
    bool CompileDict(const QString& FileName, const QString& Id, QString& text) override;
    int DBType() override;
    bool Ping() override;
    bool ConnectionLost() const override { return fConnectionLost; }
    bool QuickRead(const QString& FileName, const QString& RecId, QString& Rec) override;
    bool QuickWrite(const QString& FileName, const QString& RecId, const QString& Rec) override;

    int LastErrorCode() const { return FLastError; }

protected:
    // Answers to a command's input prompts: given the prompt text, the reply.
    using TPromptAnswers = std::function<QString(const QString& Prompt)>;

    std::shared_ptr<IUOComponentFactory> fFactory;
    std::unique_ptr<IUOSession> FSess;
    bool FHasSession = false;
    bool FConnected = false;
    int FLastError = 0;
    TFileTable<std::shared_ptr<IUOFile>> FFileList;
    int FUODBType = 0;
    QString fRaisedError; // message of an automation error caught in the last operation
    bool fConnectionLost = false;

private:
    bool CheckError();
    void SetLastError(int Code);
    bool FinishFileOperation(int FileError, const QString& Raised = QString());
    bool IsReady();
    bool IsReadyWithFile(int FL);
    bool ReadRecord(IUOFile& File, QString& Rec);
    bool FinishRead(int ReadError, bool Found);
    bool StartCommand(const std::shared_ptr<IUOCommand>& Command, const QString& Cmd);
    bool RunExecute(const QString& Cmd, const TPromptAnswers& Answers, QString& OutData);
    bool RunExecuteSelect(const QString& Cmd, const TPromptAnswers& Answers, QString& List, QString* OutData);
    bool CallSubroutine(
        const QString& Subr, QStringList& Values, const QList<int>& ReadBack, QString& Raised);
    bool CallAndReadBack(const QString& Subr, TPackedCall& Call) override;
    TCallStdEx2Order StdEx2Order() const override;
    TPromptAnswers AskUser() const;
    static TPromptAnswers AnswersFrom(const QString& data);
    std::shared_ptr<IUOFile> OpenUnlistedFile(const QString& FileName);
};
