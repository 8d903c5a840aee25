#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class IInteraction;
class TAccountSettings;
class TCustomDeveloperServer;
class TCustomSession;
class TDictionaryItem;
class TSessionLock;
class TSettings;
class TSnippets;

// Results of saveItemChecked.
enum TSaveResult {
    srSaved, // the record reached the server
    srFailed, // it did not; the reason is in LastError() and has gone to OnOutput
    srChangedOnServer, // the server's copy differs from the one the editor loaded; nothing written
};

// What a save writes: a development item (a program, an include, a
// dictionary item) or a data record. A data record's save asks for no change
// description unless the account's DescribeDataChanges is on.
enum class TSaveKind { Development, DataRecord };

// Results of OpenItem and OpenItemReadOnly.
enum TOpenResult {
    orNotOpened = -1, // could not be opened; a message has been shown already (or the interface refused)
    orReadOnly = 0, // open for viewing only (locked by someone else, or the server said so)
    orUpdate = 1, // open for update: the record lock is held
};

// The one hub through which the windows reach the server for development
// work. The main window creates it once and keeps it for the life of the
// program; after the connection dialog it calls Init with the open session.
//
// Every item operation takes the first route available to it:
//   1. the server development interface, when the account carries it
//      (Server()->usesInterface());
//   2. a handler subroutine named in the account settings (read, write and
//      build handlers; read-only open, release and catalog have none);
//   3. the plain session operations.
//
// Messages ("Cannot open file ...", the lock message, handler failures) go
// to the IInteraction given to Init. Build and catalog results are not
// returned: they go to OnOutput, one text each (the pane that shows them
// adds the time). Every item operation assumes Init succeeded; before
// that they fail quietly.
//
// Owns: the global settings, the account settings, the snippet store and,
// after Init, the server object (which owns the session).
class TDevManager {
public:
    // Events for the main window; each is raised only when assigned.
    using OutputEvent = std::function<void(const QString& text)>;
    using ItemEvent = std::function<void(const QString& fileName, const QString& itemName)>;
    using ItemLineEvent = std::function<void(const QString& fileName, const QString& itemName, int line)>;
    using ReferencesEvent = std::function<void(const QStringList& lines)>;
    using ConnectionEvent = std::function<void(bool connected)>;

    OutputEvent OnOutput; // every output message, once
    ReferencesEvent OnShowReferences; // lines "<line number>: <line text>"
    ItemEvent OnShowEditor; // open that item in an editor window
    ItemEvent OnViewEditor; // open that item for viewing
    ItemLineEvent OnShowEditorAtLine; // open that item (or go to its window) at a line, from 1
    // Raised after a save (under its own or a new name) reached the server,
    // with the names it was saved under.
    ItemEvent OnItemSaved;
    // Raised when the session is found to have lost its connection (once per
    // loss) and when Reconnect restores it.
    ConnectionEvent OnConnectionChanged;
    // Asked where the account's catalog sends a CALL of a name: the item of
    // its source; false when it does not know.
    using CalledItemQuestion = std::function<bool(const QString& name, QString& fileName, QString& itemName)>;
    CalledItemQuestion OnFindCalledItem;

    // What the program changed on the server: an item saved (under its own
    // or a new name, or written as a copy) with the record that went there,
    // or an item deleted. Every observer hears every change.
    struct ItemChange {
        enum Kind { Saved, Deleted };
        Kind kind = Saved;
        QString fileName;
        QString itemName;
        QString record; // Saved only
    };
    using ItemChangeObserver = std::function<void(const ItemChange& change)>;
    // Answers an id for removeItemChangeObserver.
    int addItemChangeObserver(ItemChangeObserver observer);
    void removeItemChangeObserver(int id);
    // Tells every observer; the manager's own saves call it, and so does
    // whatever else deletes or copies an item.
    void noteItemChange(const ItemChange& change);

    // Creates the settings (loading `settingsFile` at once; by default
    // "torvane.ini" in the current directory; `shippedFolder` as TSettings
    // takes it), empty account settings and an empty snippet store.
    explicit TDevManager(const QString& settingsFile = QStringLiteral("torvane.ini"),
        const QString& shippedFolder = QString());
    ~TDevManager();

    TDevManager(const TDevManager&) = delete;
    TDevManager& operator=(const TDevManager&) = delete;

    // ---- Connection ----

    // Takes the open session (from the connection dialog), creates the
    // server object of its family (which from then on owns the session),
    // probes the development interface, loads the account settings (Host and
    // Account from the session) and the snippet store (a snippet file that
    // cannot be read whole is reported to `mainForm`). False when the family
    // is unknown or the server abandons the connection: the main window then
    // closes the program. `mainForm` receives every message and the server's
    // prompt dialog; not owned.
    bool Init(std::unique_ptr<TCustomSession> session, IInteraction* mainForm);
    // Closes the connection: the server object, and with it the session, is
    // freed. Init can then take the session of another account.
    void Disconnect();

    bool Connected() const { return FConnected; }
    bool HasServer() const { return fHasServer; } // always false (kept for the windows that ask)
    TCustomDeveloperServer* Server() const { return FServer.get(); }
    TCustomSession* Session() const; // the server object's session; nullptr before Init
    TSettings& Settings() { return *fSettings; }
    TAccountSettings& AccountSettings() { return *FAccountSettings; }
    TSnippets& Snippets() { return *fSnippets; }
    IInteraction* MainForm() const { return fMainForm; }

    // Whether the connection is known to be gone: a call failed and the
    // session says the server cannot be reached (only the families that can
    // tell: OpenQM and UniObjects). The first time, OnConnectionChanged(false)
    // is raised and the output gets one "The server cannot be reached:
    // <reason>"; later failures add nothing. Cleared by a successful Reconnect.
    bool ConnectionLost() const { return fConnectionLost; }
    // Opens a new session of the same family with the connection details of
    // the current one (host, account, user) and `password`, which is never
    // kept, and puts it in place of the lost one. False with the reason in
    // LastError(); the old session then stays. Open items are not locked
    // again here: each window opens its item again through OpenItem.
    bool Reconnect(const QString& password);
    // Why the last failed item operation failed (save, open, release).
    QString LastError() const { return fLastError; }
    // Makes the session of a family for Reconnect: MakeSession unless
    // replaced (tests put scripted sessions in its place).
    using SessionMaker = std::function<bool(int dbType, std::unique_ptr<TCustomSession>& session)>;
    void setSessionMaker(SessionMaker maker) { fMakeSession = std::move(maker); }

    // Keep-alive: the session's Ping (the main window's timer calls it when
    // the account's KeepAlive setting is on). False when the server was not
    // reached; a lost connection is noticed here as after any failure.
    bool Ping();
    // Whether the subroutine "trova.server" answers action 1 with some output.
    bool CheckServer();

    // ---- Items ----

    // Opens an item, with the record lock when `locking`. `record` receives
    // the item (an item that does not exist opens empty for update on the
    // plain route; a read that fails for any other reason shows
    // "Cannot read <item>: <session error>" and does not open); `fileNumber`
    // receives the session's file handle (not set on the interface route). A
    // record locked by another user opens read-only with
    // "This record is locked by user <who>. Opening Read Only".
    int OpenItem(
        const QString& fileName, const QString& itemName, QString& record, int& fileNumber, bool locking);
    // Opens an item for viewing, without a lock and without the read handler.
    // `preview` is passed on to the development interface.
    int OpenItemReadOnly(
        const QString& fileName, const QString& itemName, bool preview, QString& record, int& fileNumber);
    int OpenItemReadOnly(const QString& fileName, const QString& itemName, QString& record, int& fileNumber);

    // Saves the record, keeping the lock. The development interface may
    // redirect the save (fileName, itemName change) and the interface or the
    // write handler may change the record: the caller adopts all three.
    // False when the record did not reach the server on whatever route: the
    // reason is in LastError() and the output gets
    // "Save failed: <file> <item>: <reason>". A record the session cannot
    // send (TCustomSession::UnsendableText) fails so before anything is
    // asked, here and in saveItemChecked and saveItemAs.
    bool saveItem(int fileNumber, QString& fileName, QString& itemName, QString& record);
    // Saves like saveItem, but only when the server's copy is still
    // `loadedText`, the text the window loaded or last saved. When it differs
    // nothing is written, `serverText` receives the server's copy and the
    // answer is srChangedOnServer. An interface that checks saves itself
    // (TCustomDeveloperServer::checksSaves) is given what the window saw and
    // decides; otherwise, on every route, the server's copy is read under
    // the lock before the write.
    // A data record's save answers a server's request for a change
    // description itself (DataRecordDescription) unless the account's
    // DescribeDataChanges is on; other prompts are asked as always.
    TSaveResult saveItemChecked(int fileNumber, QString& fileName, QString& itemName, QString& record,
        const QString& loadedText, QString& serverText, TSaveKind kind = TSaveKind::Development);
    // The description a data record's save gives when it asks none.
    static QString DataRecordDescription();
    // Saves the record under a new name. Outside the interface the target is
    // first opened for update: a target locked by another user (reported)
    // or one that cannot be opened writes nothing and answers false. On
    // success `fileNumber` is the target's handle. The caller releases the
    // old item before and adopts the new names after a true answer.
    bool saveItemAs(int& fileNumber, const QString& oldFileName, const QString& oldItemName,
        QString& newFileName, QString& newItemName, QString& record);
    // Releases the record lock; `clientClosing` tells the interface that the
    // window is closing. A release that did not happen answers false, with
    // the reason in LastError() and "Release failed: <file> <item>: <reason>"
    // in the output.
    bool releaseItem(int fileNumber, const QString& fileName, const QString& itemName, bool clientClosing);

    // Build and catalog. `command` is prepared by the caller ("%f" and "%i"
    // already replaced) and run only on the plain route. The result goes to
    // OnOutput; both answer true. The record may be replaced by the
    // interface or the build handler.
    bool Build(const QString& fileName, const QString& itemName, const QString& command, QString& record);
    bool Publish(const QString& fileName, const QString& itemName, const QString& command, QString& record);

    // Calls an account handler subroutine with its six arguments (file, item,
    // record, flag, spare, error text); the last four come back on success.
    // On failure shows "Unable to call handler <name>" and leaves them.
    bool CallHandler(const QString& handler, const QString& fileName, const QString& itemName,
        QString& record, QString& flag, QString& spare, QString& errorText);

    // ---- Lists and commands ----

    // The item ids of a file: "SSELECT <file> <SampleKeyword> <MaxSelection>".
    bool getItemList(const QString& fileName, QString& list);
    // File lists (field-mark separated). With the account's ByPassSelect on
    // and its command for that list not empty, that command is run instead of
    // the session's own list.
    bool getSourceFileList(QString& list);
    bool getRegularFileList(QString& list);
    bool getSystemFileList(QString& list);
    bool getPointerFileList(QString& list);
    // Every item of an open dictionary file, parsed, keyed by id. UniData
    // drops Pick-style items; D3 keeps only Pick-style items.
    bool GetDictionaryList(int fileNumber, QMap<QString, TDictionaryItem>& dictionary);
    bool CompileDicts(const QString& fileName, const QString& list, QString& text);
    bool Execute(const QString& command, QString& text);
    // Keyword help from the server object, interface or not.
    bool getHelp(const QString& context, const QString& keyword, QString& text);

    // ---- Development interface only (false at once without it) ----
    // Whether the account carries the server development interface, and why
    // the commands that need it are not offered when it does not.
    bool HasInterface() const { return usesInterface(); }
    static QString NoInterfaceReason();
    bool getVersion(
        const QString& fileName, const QString& itemName, const QString& version, QString& record);
    bool getHistory(const QString& fileName, const QString& itemName, QString& history);
    bool getProperties(const QString& fileName, const QString& itemName, QString& properties);

    // ---- Events raised on behalf of the editor windows ----
    void showEditor(const QString& fileName, const QString& itemName);
    void viewEditor(const QString& fileName, const QString& itemName);
    void showEditorAtLine(const QString& fileName, const QString& itemName, int line);
    void showReferences(const QStringList& lines);

    // Raises OnOutput with the text. Nothing happens when OnOutput is not
    // assigned.
    void OutputText(const QString& text);
    // The text the last OutputText wrote: after a
    // build or catalog, the compiler's listing (empty when it wrote nothing).
    const QString& LastOutput() const { return fLastOutput; }

private:
    bool usesInterface() const;
    bool refusesRecord(const QString& fileName, const QString& itemName, const QString& record);
    void message(const QString& text);
    void reportError(const QString& text); // a failure: the error icon
    bool fileList(bool custom, const QString& command, int flags, QString& list);
    int openByReadHandler(const QString& fileName, const QString& itemName, QString& record, bool locking);
    bool readForOpen(int fileNumber, const QString& itemName, QString& record, TSessionLock& lock);
    int openPlain(int fileNumber, const QString& itemName, QString& record, bool locking);
    bool saveByWriteHandler(
        const QString& fileName, const QString& itemName, QString& record, QString& reason);
    bool writeItem(int fileNumber, QString& fileName, QString& itemName, QString& record, QString& reason);
    bool readServerCopy(
        int fileNumber, const QString& fileName, const QString& itemName, QString& copy, QString& reason);
    TSaveResult saveChecked(int fileNumber, QString& fileName, QString& itemName, QString& record,
        const QString& loadedText, QString& serverText);
    TSaveResult saveCheckedByInterface(QString& fileName, QString& itemName, QString& record,
        const QString& loadedText, QString& serverText);
    bool checkFile(const QString& fileName, int& fileNumber);
    int openByInterface(const QString& itemName, int status, bool readOnly);
    bool openFile(const QString& fileName, int& fileNumber);
    void reportFailure(
        const QString& what, const QString& fileName, const QString& itemName, const QString& reason);
    void noteFailure(const QString& reason);
    void checkConnection(const QString& reason);
    bool watched(bool ok);
    bool connectNewSession(const QString& password, std::unique_ptr<TCustomSession>& fresh);
    void outputCommand(const QString& command);
    void outputInterfaceResult(const QString& fileName, const QString& itemName, bool ok,
        const QString& success, const QString& failure, const QString& reply);

    std::unique_ptr<TAccountSettings> FAccountSettings;
    std::unique_ptr<TSettings> fSettings;
    std::unique_ptr<TSnippets> fSnippets;
    std::unique_ptr<TCustomDeveloperServer> FServer;
    IInteraction* fMainForm = nullptr;
    bool FConnected = false;
    bool fHasServer = false;
    bool fConnectionLost = false;
    QString fLastError;
    QString fLastOutput;
    QMap<QString, int> fCheckFiles; // files opened to check interface saves, by name
    SessionMaker fMakeSession;
    QMap<int, ItemChangeObserver> fItemObservers;
    int fNextObserver = 1;
};
