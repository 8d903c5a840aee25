/*
 * Declares the OpenQM session, which talks to the server through a TQMClient wrapper that the
 * session owns and creates in CreateSession. Open files are kept in a TFileTable keyed by int
 * handles, and these handles are what the file operations take. The session tracks three things:
 * whether a session object exists, whether it is connected, and the last error text. Each command
 * goes through BeginCommand, RespondToCommand and EndCommand, with CommandWaiting reporting
 * whether a command still expects an answer. The private TGuardedOperations base is given friend
 * access so that it can reach these private members.
 */
#pragma once

#include "customsession.h"
#include "filetable.h"
#include "guardedoperations.h"
#include "qmclientwrapper.h"

#include <memory>

using TQMFileEntry = TFileEntry<int>;

// The session for OpenQM servers over the OpenQM client library. Texts cross
// the library as ISO-8859-1; a text with a character outside it is refused
// with an error rather than sent changed.
class TQMSession : public TCustomSession, private TGuardedOperations<TQMSession> {
    // The guarded-operations base template is instantiated on this class and needs the private
    // helpers declared below.
    friend class TGuardedOperations<TQMSession>;

public:
    // `LibraryNames`: the library files to try, in order; empty for the usual
    // search (see TQMClient::DefaultLibraryNames).
    explicit TQMSession(QStringList LibraryNames = {});
    ~TQMSession() override;

    using TCustomSession::Execute;
    using TCustomSession::ExecuteSelect;

    bool CreateSession() override;
    // Params is accepted so the signature matches the base class.
    bool OpenConnection(const QString& HostName, const QString& Path, const QString& User,
        const QString& Pass, const QString& Params) override;
    bool CloseConnection() override;
    bool OpenDict(const QString& FileName, int& FL) override;
    bool OpenFile(const QString& FileName, int& FL) override;
    bool OpenVOC() override;
    bool CloseFile(int FL) override;
    // The overloads that take a TSessionLock carry the caller's locking request; the overloads
    // without one do not.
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
    bool SelectFile(int FL, QString& List) override;
    bool CanAnswerPrompts(QString& Reason) override;
    bool BeginCommand(const QString& Cmd, TCommandStep& Step) override;
    bool RespondToCommand(const QString& Answer, TCommandStep& Step) override;
    bool EndCommand(TCommandStep& Step) override;
    // Answers from the flag set here, without calling the library.
    bool CommandWaiting() const override { return fCommandWaiting; }
    bool UseWideTerminal() override;
    // One Call overload works on a span of strings and the other on a list; both hand arguments
    // back to the caller through the reference.
    bool Call(const QString& Subr, std::span<QString> Args) override;
    bool Call(const QString& Subr, QStringList& Args) override;
    QString Oconv(const QString& Value, const QString& Code) override;
    QString IConv(const QString& Value, const QString& Code) override;
    QString GetLastError() override;
    bool GetFileList(TFileListFlags Flags, QString& List) override;
    bool CompileDict(const QString& FileName, const QString& Id) override;
    bool CompileDict(const QString& FileName, const QString& Id, QString& text) override;
    int DBType() override;
    bool Ping() override;
    // Returns the text that UnsendableText judges cannot be sent, so callers can check before
    // sending.
    QString UnsendableText(const QString& text) const override;
    // Answers from the stored flag only; it makes no call to the server.
    bool ConnectionLost() const override { return fConnectionLost; }
    bool QuickRead(const QString& FileName, const QString& RecId, QString& Rec) override;
    bool QuickWrite(const QString& FileName, const QString& RecId, const QString& Rec) override;

    // The loaded library wrapper (null before CreateSession).
    TQMClient* Client() const { return QM.get(); }

private:
    // The library names passed to the constructor, kept until the library is loaded.
    QStringList fLibraryNames;
    bool FHasSession = false;
    bool FConnected = false;
    QString FLastError;
    TFileTable<int> FFileList;
    // The session owns the library wrapper, and Client() hands out a non-owning pointer to it.
    std::unique_ptr<TQMClient> QM;
    // Starts at -1.
    int fLibrarySession = -1; // the library's number of this session's connection
    bool fConnectionLost = false;
    // Read through CommandWaiting().
    bool fCommandWaiting = false; // a command begun here waits for an answer

    bool IsConnected();
    bool IsReady();
    void SelectOwnLibrarySession();
    bool IsReadyWithFile(int FL);
    bool ReadSucceeded(int errNo, bool lockedCounts);
    QString LibraryFailure();
    bool CallWentThrough();
    bool StillConnected();
    void NoteConnectionState();
    bool CannotOpen(const QString& FileName);
    bool WriteKept(int FileNo, const QByteArray& Id, const QByteArray& Record);
    bool ReadLocking(int FileNo, const QString& RecId, TSessionLock& Lock, QString& Rec);
    QString LockHolder(int UserNumber);
    bool ExtractField(const QString& RecId, int FNo, QString& Rec);
    // These private overrides serve the base class's packed subroutine calls.
    bool CallPacked(const QString& Subr, QStringList& Values) override;
    bool CallAndReadBack(const QString& Subr, TPackedCall& Call) override;
    QByteArray RunCommand(const QString& Cmd);
    void EndWaitingCommand();
    bool TakeCommandStep(const QByteArray& Output, int ErrNo, TCommandStep& Step);
};
