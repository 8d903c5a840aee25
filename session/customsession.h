#pragma once

#include "callpacking.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <span>

class IInteraction;

// One step of a command run interactively: the output that came since the
// previous step, and whether the command now waits for an answer.
struct TCommandStep {
    QString Output; // lines end in CR LF; when waiting, the prompt text is at its end
    bool WaitingForInput = false;
    int Status = 0; // the command's return code, once finished (0 where the family gives none)
};

// A lock request for one read, write or delete. The caller sets Lock; after a
// locking read the session reports whether another user holds the record.
class TSessionLock {
public:
    bool Lock = false; // take (or keep) the update lock during this operation
    bool Locked = false; // set by the session: the record is held by another user
    QString LockedBy; // set by the session: who holds it (may stay empty)
};

// The category of a file list asked of GetFileList.
enum TFileListFlags { flAll = 0, flRegular = 1, flPointers = 2, flSystem = 3, flSource = 4 };

// The one object through which the system talks to a MultiValue server.
// Every operation is synchronous. Operations that can fail answer a success
// flag and leave the reason in GetLastError. A file handle (FL) is the 0-based
// index of an entry in the session's file table.
//
// Records, lists and output are dynamic arrays: field mark U+00FE, value mark
// U+00FD, sub-value mark U+00FC.
class TCustomSession {
public:
    TCustomSession();
    virtual ~TCustomSession();

    TCustomSession(const TCustomSession&) = delete;
    TCustomSession& operator=(const TCustomSession&) = delete;

    // Read-only properties.
    QString ConnectionDescription() const { return FConnectionDescription; }
    QString DBDescription() const { return FDBDescription; }
    int VOCFile() const { return FVOC; }
    QString Host() const { return fHost; }
    QString Account() const { return fAccount; }
    QString User() const { return fUser; }
    QString SampleKeyword() const { return GetSampleKeyword(); }

    // Where a command that stops for input asks the user (UniObjects only).
    // Not owned; without one such a prompt is answered with an empty line.
    void setInteraction(IInteraction* Interaction) { fInteraction = Interaction; }
    IInteraction* interaction() const { return fInteraction; }

    // The server operations. The base class answers false (or an empty
    // string) and leaves every out-argument as it was.
    virtual QString GetSampleKeyword() const;
    virtual bool CreateSession();
    virtual bool OpenConnection(const QString& HostName, const QString& Path, const QString& User,
        const QString& Pass, const QString& Params);
    virtual bool CloseConnection();
    virtual bool OpenDict(const QString& FileName, int& FL);
    virtual bool OpenFile(const QString& FileName, int& FL);
    virtual bool OpenVOC();
    virtual bool CloseFile(int FL);
    virtual bool Delete(int FL, const QString& RecId, TSessionLock& Lock);
    virtual bool Delete(int FL, const QString& RecId);
    virtual bool Read(int FL, const QString& RecId, QString& Rec, TSessionLock& Lock);
    virtual bool Read(int FL, const QString& RecId, QString& Rec);
    virtual bool ReadV(int FL, const QString& RecId, int FNo, QString& Rec, TSessionLock& Lock);
    virtual bool ReadV(int FL, const QString& RecId, int FNo, QString& Rec);
    virtual bool Write(int FL, const QString& RecId, const QString& Rec, TSessionLock& Lock);
    virtual bool Write(int FL, const QString& RecId, const QString& Rec);
    virtual bool WriteV(int FL, const QString& RecId, int FNo, const QString& Rec, TSessionLock& Lock);
    virtual bool WriteV(int FL, const QString& RecId, int FNo, const QString& Rec);
    virtual bool Release(int FL, const QString& RecId);
    virtual bool Perform(const QString& Cmd);
    virtual bool Execute(const QString& Cmd, QString& OutData);
    virtual bool ExecuteSelect(const QString& Cmd, QString& List);
    // `data`: answers to the command's input prompts, joined by field marks.
    virtual bool Execute(const QString& Cmd, const QString& data, QString& outData);
    virtual bool ExecuteSelect(const QString& Cmd, const QString& data, QString& List, QString& outData);
    virtual bool SelectFile(int FL, QString& List);
    // Interactive commands. BeginCommand runs Cmd and answers its first step;
    // while the step waits for input, the caller answers the prompt with
    // RespondToCommand or ends the command with EndCommand, each answering
    // the next step. False means the step failed (the reason is in the last
    // error) and no command is running any more. A family that cannot hand
    // over a command's prompts one at a time says why in CanAnswerPrompts
    // (the base class), and its callers run commands with Execute instead.
    virtual bool CanAnswerPrompts(QString& Reason);
    virtual bool BeginCommand(const QString& Cmd, TCommandStep& Step);
    virtual bool RespondToCommand(const QString& Answer, TCommandStep& Step);
    virtual bool EndCommand(TCommandStep& Step);
    // Whether a command started by BeginCommand waits for an answer.
    virtual bool CommandWaiting() const;
    // Asks the server for a terminal wide enough for a report of many columns
    // and without page breaks, for output that is read whole. False where
    // the family has no way to ask (the base class) or the server refused.
    virtual bool UseWideTerminal();
    // Arguments go by position and are read back in place after the call.
    // The base class runs these through CallPacked, so a family whose
    // component calls by position needs only that; a failed call leaves the
    // caller's arguments as they were.
    virtual bool Call(const QString& Subr, std::span<QString> Args);
    virtual bool Call(const QString& Subr, QStringList& Args);
    virtual bool CallStd(const QString& Subr, const QString& InData, QString& OutData, QString& ErrText);
    virtual bool CallStdEx(
        const QString& Subr, int Action, const QString& InData, QString& OutData, QString& ErrText);
    virtual bool CallStdEx2(const QString& Subr, int Action, const QString& InData, QString& Params,
        QString& OutData, QString& ErrText);
    virtual QString Oconv(const QString& Value, const QString& Code);
    virtual QString IConv(const QString& Value, const QString& Code);
    virtual QString GetLastError();
    virtual QString GetErrorText(int Code);
    virtual bool GetFileList(TFileListFlags Flags, QString& List);
    virtual bool CompileDict(const QString& FileName, const QString& Id);
    virtual bool CompileDict(const QString& FileName, const QString& Id, QString& text);
    virtual int DBType();
    // A cheap round trip that keeps the connection alive; false when it did
    // not reach the server.
    virtual bool Ping();
    // Whether the connection is known to be gone (the server cannot be
    // reached any more): set by a family that can tell, after an operation
    // failed for that reason. It stays set; a new connection is a new session.
    virtual bool ConnectionLost() const;
    // Why `text` cannot reach the server as it is (a character that the
    // family's code page cannot hold); empty when it can. Asked before a
    // save begins, so that nothing is asked of the user for a save that
    // cannot succeed. The base class takes any text.
    virtual QString UnsendableText(const QString& text) const;
    virtual bool QuickRead(const QString& FileName, const QString& RecId, QString& Rec);
    virtual bool QuickWrite(const QString& FileName, const QString& RecId, const QString& Rec);

protected:
    // Calls Subr with Values by position and leaves in Values what the
    // subroutine left there; false (with the reason in the last error) when
    // it could not be called. The base class answers false.
    virtual bool CallPacked(const QString& Subr, QStringList& Values);
    // Where CallStdEx2 puts its parameters: before the input unless the
    // family says otherwise.
    virtual TCallStdEx2Order StdEx2Order() const;
    // Runs a packed call of CallStd, CallStdEx or CallStdEx2 and, when it
    // ran, hands the read-back positions to the caller's arguments. The base
    // class calls through CallPacked; a family with its own way of calling
    // replaces this.
    virtual bool CallAndReadBack(const QString& Subr, TPackedCall& Call);

    QString FConnectionDescription;
    QString FDBDescription;
    int FVOC = -1;
    QString fHost;
    QString fAccount;
    QString fUser;
    IInteraction* fInteraction = nullptr;
};

// Database family codes, as answered by DBType and taken by MakeSession.
enum TDBFamily { dbNone = -1, dbUniVerse = 0, dbUniData = 1, dbJBase = 2, dbD3 = 3, dbOpenQM = 4 };

// Makes the session of a family: 0 UniVerse, 1 UniData, 2 jBASE, 3 D3,
// 4 OpenQM. Any other code answers false and leaves Session empty. It only
// constructs; the client component is created by CreateSession.
bool MakeSession(int DBType, std::unique_ptr<TCustomSession>& Session);
