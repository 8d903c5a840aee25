/*
 * Declares the D3 session, which implements the custom-session interface over the ID3 interfaces
 * and takes its ready checks and error catching from TGuardedOperations. It owns the environment,
 * a single connection and a table of ID3File objects indexed by handle. The subroutine cache sits
 * beside them and is emptied when the connection closes. The library is passed in, so tests can
 * supply a scripted fake in place of the platform one.
 */
#pragma once

#include "customsession.h"
#include "d3component.h"
#include "filetable.h"
#include "guardedoperations.h"

#include <memory>
#include <vector>

using TD3FileEntry = TFileEntry<std::shared_ptr<ID3File>>;

// A subroutine module loaded on the connection, kept until it closes.
struct TD3SubrEntry {
    // The name as the caller gave it; the cache compares it exactly.
    QString subrName;
    // Shared, so a caller holding the module keeps it alive after its entry is popped.
    std::shared_ptr<ID3RuleModule> S;
};

// The session for D3 servers over the D3 class library. Subroutines are rule
// modules loaded by name from a fixed rule file and rule base, cached by name
// for the life of the connection.
class TD3Session : public TCustomSession, private TGuardedOperations<TD3Session> {
    // Lets the CRTP base reach this class's private members.
    friend class TGuardedOperations<TD3Session>;

public:
    // Defaults to the platform library, which creates nothing on Linux.
    explicit TD3Session(std::shared_ptr<ID3ClassLibrary> Library = PlatformD3ClassLibrary());
    ~TD3Session() override;

    QString GetSampleKeyword() const override;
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

    // The number of cached modules; it drops to zero after CloseConnection.
    int LoadedSubroutineCount() const { return int(FSubrList.size()); }

private:
    std::shared_ptr<ID3ClassLibrary> fLibrary;
    // Made by CreateSession; null before that call and after it fails.
    std::unique_ptr<ID3Environment> FEnv;
    // Set by OpenConnection and not cleared by CloseConnection; FConnected tells whether the
    // connection is live.
    std::shared_ptr<ID3Connection> FSess;
    // True once CreateSession has made an environment.
    bool FHasSession = false;
    bool FConnected = false;
    QString FLastError;
    // The handles returned by OpenFile index this table.
    TFileTable<std::shared_ptr<ID3File>> FFileList;
    std::vector<TD3SubrEntry> FSubrList;
    // The rule base and rule file passed to every subroutine load.
    QString FRuleBase = QStringLiteral("torvane");
    QString FRuleFile = QStringLiteral("bp");

    bool IsReady();
    bool IsReadyWithFile(int FL);
    std::shared_ptr<ID3DynamicArray> NewDynamicArray(const QString& Text);
    std::shared_ptr<ID3RuleModule> SubroutineModule(const QString& Subr);
    bool CallPacked(const QString& Subr, QStringList& Values) override;
    bool ReadRecord(int FL, const QString& RecId, bool Lock, QString& Rec);
    bool ReadField(int FL, const QString& RecId, int FNo, bool Lock, QString& Rec);
    bool WriteRecord(int FL, const QString& RecId, const QString& Rec, bool KeepLock);
    bool WriteField(int FL, const QString& RecId, int FNo, const QString& Rec, bool KeepLock);
    void ReleaseSubroutines();
    // Static because it touches no session state, only the list and FieldMark.
    static QString ReadIds(ID3SelectList& List);
};
