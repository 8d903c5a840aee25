#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <span>

// The OpenQM client library, loaded at run time and bound by name. Texts are
// 8-bit (ISO-8859-1, marks as bytes 0xFE, 0xFD, 0xFC). Every buffer the
// library returns is copied and handed back to its free function at once,
// except the error text, which stays the library's (see Error).
// Calling an entry point the library does not export raises TComponentError.
class TQMClient {
public:
    // The entry points, in the order of the wrapper's pointer fields. The
    // eleven call pointers all bind to the one variadic call export.
    enum TEntryPoint {
        epCall,
        epCall1,
        epCall2,
        epCall3,
        epCall4,
        epCall5,
        epCall6,
        epCall7,
        epCall8,
        epCall9,
        epCall10,
        epChange,
        epClearSelect,
        epClose,
        epConnect,
        epConnected,
        epConnectLocal,
        epDcount,
        epDel,
        epDelete,
        epDeleteu,
        epDisconnect,
        epDisconnectAll,
        epEndCommand,
        epError,
        epExecute,
        epExtract,
        epField,
        epFree,
        epGetSession,
        epIns,
        epLocate,
        epMarkMapping,
        epMatch,
        epMatchField,
        epOpen,
        epRead,
        epReadL,
        epReadList,
        epReadNext,
        epReadu,
        epRelease,
        epReplace,
        epRespond,
        epSelect,
        epSelectIndex,
        epSelectLeft,
        epSelectRight,
        epSetLeft,
        epSetRight,
        epSetSession,
        epStatus,
        epWrite,
        epWriteu,
        epCount
    };
    // Our own library's length-aware variants (records may hold NUL bytes).
    enum TLengthAwareEntryPoint {
        lnRead,
        lnReadl,
        lnReadu,
        lnWrite,
        lnWriteu,
        lnExecute,
        lnRespond,
        lnCount
    };

    // Decorated: export names with the leading underscore; Undecorated: without.
    enum class TBindingForm { None, Decorated, Undecorated };

    // Size of the buffer each subroutine argument travels in.
    static constexpr int kCallBufferSize = 32768;
    static constexpr int kMaxCallArguments = 10;

    TQMClient() = default;
    ~TQMClient();
    TQMClient(const TQMClient&) = delete;
    TQMClient& operator=(const TQMClient&) = delete;

    // Library files tried in order when no explicit list is given.
    static QStringList DefaultLibraryNames();

    // Loads the first library of `LibraryNames` that exports the connect entry
    // point in either form (decorated first) and binds every entry point.
    bool Load(const QStringList& LibraryNames);
    TBindingForm BindingForm() const { return fForm; }
    QString LibraryPath() const { return fLibraryPath; }
    bool HasEntryPoint(TEntryPoint Entry) const { return fEntry[size_t(Entry)] != nullptr; }
    bool UsesLengthAwareCalls() const { return fLengthAware; }
    // Our own library (the one with the length-aware variants) clears its
    // error text at the start of every call and sets it on every failure, so
    // the outcome of a call that answers nothing can be asked afterwards. The
    // vendor's library gives writes, deletes, releases and calls no outcome.
    bool ReportsEveryOutcome() const { return fLengthAware; }

    bool Connect(const QByteArray& Host, int PortNo, const QByteArray& UserName, const QByteArray& Password,
        const QByteArray& Account);
    bool ConnectLocal(const QByteArray& Account);
    bool Connected();
    void Disconnect();
    void DisconnectAll();
    int Open(const QByteArray& FileName);
    void Close(int FileNo);
    QByteArray Read(int FileNo, const QByteArray& ItemID, int& ErrNo);
    QByteArray ReadL(int FileNo, const QByteArray& ItemID, int Wait, int& ErrNo);
    QByteArray ReadU(int FileNo, const QByteArray& ItemID, int Wait, int& ErrNo);
    void Write(int FileNo, const QByteArray& ItemID, const QByteArray& Item);
    void WriteU(int FileNo, const QByteArray& ItemID, const QByteArray& Item);
    void Delete(int FileNo, const QByteArray& ItemID);
    void DeleteU(int FileNo, const QByteArray& ItemID);
    void Release(int FileNo, const QByteArray& ItemID);
    void Select(int FileNo, int ListNo);
    QByteArray ReadList(int ListNo);
    QByteArray ReadNext(int ListNo);
    void ClearSelect(int ListNo);
    QByteArray Execute(const QByteArray& Command, int& ErrNo);
    QByteArray Respond(const QByteArray& Response, int& ErrNo);
    void EndCommand();
    // A copy of the library's error text; the text itself is never freed.
    QByteArray Error();
    int Status();
    QByteArray Extract(const QByteArray& SrcAnsiString, int FieldNo, int ValueNo, int SubValueNo);
    int GetSession();
    bool SetSession(int Session);

    // Calls a subroutine without arguments: true when the call ran.
    bool Call(const QByteArray& Subr);
    // Calls with 1 to 10 arguments, each in a buffer of kCallBufferSize bytes
    // (or its own buffer when longer); afterwards every argument holds its
    // buffer's text. More than 10 arguments: no call, false.
    bool Call(const QByteArray& Subr, std::span<QByteArray> Args);

    // Message of the last failed call with arguments.
    QByteArray FLastError;

private:
    void* hQM = nullptr;
    std::array<void*, epCount> fEntry {};
    std::array<void*, lnCount> fLengthAwareEntry {};
    TBindingForm fForm = TBindingForm::None;
    bool fLengthAware = false;
    QString fLibraryPath;

    bool BindForm(void* Library, TBindingForm Form);
    void BindLengthAware(void* Library);
    template <typename Fn> Fn EntryPoint(TEntryPoint Entry) const;
    template <typename Fn> Fn LengthAwareEntryPoint(TLengthAwareEntryPoint Entry) const;
    QByteArray TakeText(char* Buffer);
    QByteArray TakeBuffer(char* Buffer, int Length);
    void RequireNoNulBytes(const QByteArray& Text) const;
};
