#pragma once

#include "customsession.h"
#include "qtprinters.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// A session that answers from a script and records every call, for the tests
// of the development services.
class ScriptedSession : public TCustomSession {
public:
    // One answer of the development subroutine.
    struct Reply {
        Reply(int status = 0, const QString& params = {}, const QString& outData = {},
            const QString& message = {})
            : status(status)
            , params(params)
            , outData(outData)
            , message(message)
        {
        }
        static Reply notCallable()
        {
            Reply reply;
            reply.callFails = true;
            return reply;
        }
        int status = 0;
        QString params;
        QString outData;
        QString message;
        bool callFails = false; // the subroutine cannot be called at all
    };
    // What one call of the development subroutine carried to the server.
    struct InterfaceCall {
        QString subr;
        int action = 0;
        QString inData;
        QString params;
        QString outData;
        QString errText;
    };
    // One answer of a handler subroutine: entries 3 to 6 as the handler leaves them.
    struct HandlerReply {
        bool ok = true;
        QString record;
        QString flag;
        QString spare;
        QString errorText;
    };

    explicit ScriptedSession(int dbType = dbUniVerse, const QString& host = QStringLiteral("srv1"),
        const QString& account = QStringLiteral("DEV"));

    int dbType;
    QStringList log; // one line per call, e.g. "Read BP PROG lock"
    QList<InterfaceCall> interfaceCalls;
    QList<Reply> replies; // consumed in order; when empty the call answers status 0
    QList<QStringList> handlerArgs; // the six arguments of every handler call, as sent
    QList<HandlerReply> handlerReplies;

    QStringList openableFiles; // file names OpenFile accepts
    QMap<QString, QString> records; // "FILE/ID" -> record
    QMap<QString, QString> lockedBy; // "FILE/ID" -> holder (another user)
    QMap<QString, QString> readErrors; // "FILE/ID" -> why a read of it fails (left in lastError)
    QMap<QString, QString> selectResults; // command -> id list for ExecuteSelect
    QMap<int, QString> fileLists; // TFileListFlags -> list
    QMap<QString, QString> executeResults; // command -> output for Execute
    QStringList failingCommands; // commands whose Execute answers false
    // Commands run step by step: the steps of each command line, the first
    // for BeginCommand and one for each answer after it.
    bool answersPrompts = true; // what CanAnswerPrompts answers
    QMap<QString, QList<TCommandStep>> conversations;
    QString lastError;
    bool writeAnswer = true;
    bool releaseAnswer = true;
    bool pingAnswer = true;
    bool connectionLost = false; // what ConnectionLost answers
    bool connectAnswer = true; // what OpenConnection answers
    QStringList* closedLog = nullptr; // when set, CloseConnection notes the host here (outlives the session)

    QString fileOf(int FL) const { return fOpened.value(FL); }

    int DBType() override { return dbType; }
    QString GetSampleKeyword() const override;
    bool CreateSession() override;
    bool OpenConnection(const QString& HostName, const QString& Path, const QString& User,
        const QString& Pass, const QString& Params) override;
    bool CloseConnection() override;
    bool ConnectionLost() const override { return connectionLost; }
    bool OpenFile(const QString& FileName, int& FL) override;
    bool Read(int FL, const QString& RecId, QString& Rec, TSessionLock& Lock) override;
    bool Read(int FL, const QString& RecId, QString& Rec) override;
    bool Write(int FL, const QString& RecId, const QString& Rec, TSessionLock& Lock) override;
    bool Release(int FL, const QString& RecId) override;
    bool Execute(const QString& Cmd, QString& OutData) override;
    bool Execute(const QString& Cmd, const QString& data, QString& outData) override;
    bool ExecuteSelect(const QString& Cmd, QString& List) override;
    bool SelectFile(int FL, QString& List) override;
    bool CanAnswerPrompts(QString& Reason) override;
    bool BeginCommand(const QString& Cmd, TCommandStep& Step) override;
    bool RespondToCommand(const QString& Answer, TCommandStep& Step) override;
    bool EndCommand(TCommandStep& Step) override;
    bool CommandWaiting() const override { return !fSteps.isEmpty(); }
    bool UseWideTerminal() override;
    bool Call(const QString& Subr, QStringList& Args) override;
    bool CallStdEx(
        const QString& Subr, int Action, const QString& InData, QString& OutData, QString& ErrText) override;
    bool CallStdEx2(const QString& Subr, int Action, const QString& InData, QString& Params, QString& OutData,
        QString& ErrText) override;
    bool GetFileList(TFileListFlags Flags, QString& List) override;
    bool QuickRead(const QString& FileName, const QString& RecId, QString& Rec) override;
    bool Ping() override;
    QString GetLastError() override { return lastError; }

private:
    QString key(int FL, const QString& id) const { return fileOf(FL) + QLatin1Char('/') + id; }
    bool NextStep(TCommandStep& Step);

    QStringList fOpened;
    QList<TCommandStep> fSteps; // the steps still to come of the command that waits
};

// "^" stands for the field mark and "]" for the value mark in test texts.
QString marks(const QString& text);
