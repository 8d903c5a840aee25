/*
 * Declares the jBASE session: a TCustomSession whose guarded operations come from the private
 * TGuardedOperations mix-in. The mix-in reaches the session through a static_cast and so needs the
 * friendship below. The session owns one connection object, made from a shared component, and
 * keeps its opened files in a handle table keyed by int.
 */
#pragma once

#include "customsession.h"
#include "filetable.h"
#include "guardedoperations.h"
#include "jrcscomponent.h"

#include <memory>

using TJRCSFileEntry = TFileEntry<std::shared_ptr<IjFile>>;

// The session for jBASE servers over the jBASE remote connection component.
// Its command dictionary is MD; dictionaries compile with ICOMP.
class TJRCSSession : public TCustomSession, private TGuardedOperations<TJRCSSession> {
    // Lets the mix-in read FLastError and call the private IsReady and IsReadyWithFile.
    friend class TGuardedOperations<TJRCSSession>;

public:
    // By default the platform component is used, which on Linux throws on creation, so
    // CreateSession answers false; another IjComponent can be passed instead.
    explicit TJRCSSession(std::shared_ptr<IjComponent> Component = PlatformjComponent());
    ~TJRCSSession() override;

    using TCustomSession::Execute;
    using TCustomSession::ExecuteSelect;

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
    bool SelectFile(int FL, QString& List) override;
    QString Oconv(const QString& Value, const QString& Code) override;
    QString IConv(const QString& Value, const QString& Code) override;
    QString GetLastError() override;
    bool GetFileList(TFileListFlags Flags, QString& List) override;
    bool CompileDict(const QString& FileName, const QString& Id) override;
    bool CompileDict(const QString& FileName, const QString& Id, QString& text) override;
    int DBType() override;
    bool Ping() override;
    bool QuickRead(const QString& FileName, const QString& RecId, QString& Rec) override;
    bool QuickWrite(const QString& FileName, const QString& RecId, const QString& Rec) override;

private:
    std::shared_ptr<IjComponent> fComponent;
    // Null until CreateSession succeeds; every guarded operation needs it.
    std::unique_ptr<IjConnection> FSess;
    // Set by CreateSession; IsReady needs this flag, FConnected and FSess together.
    bool FHasSession = false;
    // Set only by a successful OpenConnection and cleared only by a successful CloseConnection.
    bool FConnected = false;
    // The reason for the last failure. Operations clear it when they start, and a false answer may
    // leave it empty, as for a missing record.
    QString FLastError;
    // Maps the int handles given out by OpenFile to the component's files and their names.
    TFileTable<std::shared_ptr<IjFile>> FFileList;

    bool IsReady();
    bool IsReadyWithFile(int FL);
    std::shared_ptr<IjDynArray> NewDynArray(const QString& Text);
    bool ReadRecord(int FL, const QString& RecId, bool Lock, QString& Rec);
    bool ReadField(int FL, const QString& RecId, int FNo, bool Lock, QString& Rec);
    bool WriteRecord(int FL, const QString& RecId, const QString& Rec, bool Release);
    bool WriteField(int FL, const QString& RecId, int FNo, const QString& Rec, bool Release);
    // Kept private although it overrides a TCustomSession member.
    bool CallPacked(const QString& Subr, QStringList& Values) override;
    bool ListAllFiles(QString& List);
};
