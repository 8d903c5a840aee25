#pragma once

#include <QString>

#include <memory>

class IInteraction;
class TCustomSession;
class TEditorFileSearch;

// Statuses answered by the server development interface operations.
enum TInterfaceStatus {
    isOk = 0, // success (a status 2 "success with a message" is answered as 0)
    isCancelled = 1, // the user cancelled a prompt round (or the server said 1)
    isRefused = 3, // the server refused the operation at its first call
    isRepeat = 4, // the server wants the whole operation repeated
    isAbandon = 5, // the server refuses; at connection time the connection is abandoned
    isChanged = 6, // a checked save: the stored item is no longer the one the window saw
    isNoInterface = 99, // the subroutine could not be called
};

// The client side of the server-resident development subroutine
// "larkspan_interface", and the family-specific services (file search, key
// help, title, dictionary capabilities). One subclass per database family;
// the development manager creates the one that matches the session.
//
// Every operation is a conversation: a first call announces it, an optional
// prompt round asks the user for values, a second call performs it, and the
// whole is repeated while the server answers status 4. Non-zero statuses
// show the server's message through MainForm at once, except a refused build
// or catalog, whose listing is handed back as its text for the output pane.
class TCustomDeveloperServer {
public:
    TCustomDeveloperServer();
    virtual ~TCustomDeveloperServer();

    TCustomDeveloperServer(const TCustomDeveloperServer&) = delete;
    TCustomDeveloperServer& operator=(const TCustomDeveloperServer&) = delete;

    // The session, owned. Reading it when none is held creates the family's
    // default session (which can fail: then nullptr). Setting it frees the
    // session held so far.
    TCustomSession* Session();
    void setSession(std::unique_ptr<TCustomSession> session);
    // Puts `session` in place of the one held and hands that one back to the
    // caller instead of freeing it (a reconnect swaps sessions this way, and
    // back again when the new one is refused).
    std::unique_ptr<TCustomSession> exchangeSession(std::unique_ptr<TCustomSession> session);

    // Where messages and the prompt dialog go; not owned, may be null.
    IInteraction* MainForm() const { return fMainForm; }
    void setMainForm(IInteraction* mainForm) { fMainForm = mainForm; }

    // True once apiInit found the subroutine on the account.
    bool usesInterface() const { return FUsesInterface; }
    // True when the interface named "SAVECHECK" among its features at
    // initialisation: it compares a save with what the window last saw
    // (SavedItemHash) and refuses with isChanged when the item differs.
    bool checksSaves() const { return fChecksSaves; }
    // What a checked save carries: the SHA-256, in lower-case hex, of the
    // record's bytes as the server stores them (one byte per character).
    static QString SavedItemHash(const QString& record);

    // Family capabilities and title.
    virtual bool hasModernDicts() const;
    virtual bool hasLegacyDicts() const;
    virtual bool hasPhrases() const;
    virtual QString Title();

    // Run once after connecting: probes the interface. False only when the
    // server asks to abandon the connection (status 5).
    virtual bool doConnected();

    // The item ids (field-mark list) of the file whose records hold the word.
    virtual bool SearchFile(const TEditorFileSearch& search, QString& list) = 0;
    // Help text for a language keyword; false (and empty text) when none.
    virtual bool KeyHelp(const QString& context, const QString& keyword, QString& text) = 0;

    // The interface operations; each answers a TInterfaceStatus.
    int apiInit();
    int apiRead(const QString& file, const QString& item, QString& record, bool& readOnly, bool& locked);
    int apiRead(const QString& file, const QString& item, QString& record, bool preview, bool refresh,
        bool& readOnly, bool& locked);
    int apiSave(QString& file, QString& item, QString& record, bool& readOnly, bool& locked);
    // A save that the server checks (see checksSaves): `seen` is the record
    // the window loaded or last saved. When the server refuses with isChanged,
    // `stored` receives the item as the server holds it and nothing is written.
    int apiSaveChecked(QString& file, QString& item, QString& record, const QString& seen, QString& stored);
    int apiSaveAs(const QString& newFile, const QString& newItem, const QString& oldFile,
        const QString& oldItem, QString& record, bool& readOnly, bool& locked);
    int apiRelease(const QString& file, const QString& item, bool clientClosing);
    int apiBuild(const QString& file, const QString& item, QString& record, QString& text);
    int apiCatalog(const QString& file, const QString& item, QString& record, QString& text);
    int apiVersionGet(const QString& file, const QString& item, const QString& version, QString& record);
    int apiVersionHist(const QString& file, const QString& item, QString& history);
    int apiProperties(const QString& file, const QString& item, QString& properties);

    // One prompt round: shows the prompts of the definitions and, when the
    // user confirms, puts names and values into `answers`. While an unasked
    // description is set, a round that asks for nothing but a description
    // of the change is answered with it, without the dialog
    // (AnswerDescriptionOnly); any other round is shown as always.
    bool showPrompts(const QString& definitions, QString& answers);
    void setUnaskedDescription(const QString& text) { fUnaskedDescription = text; }

    // Every call to the subroutine goes through here: answers the status
    // (99 when the call failed) and leaves the server's message in ErrText,
    // which is also shown unless `showFailure` is false.
    int CallInterface(int action, const QString& InData, QString& Params, QString& OutData, QString& ErrText,
        bool showFailure = true);

    // Why the last interface operation did not succeed: the session's error
    // when the subroutine could not be called, the server's message (or its
    // status) when it refused, or the cancelled prompt round. Empty after a
    // call that went well.
    QString LastFailure() const { return fLastFailure; }

protected:
    virtual std::unique_ptr<TCustomSession> CreateDefaultSession() = 0;
    // Whether the family's client limits a subroutine argument to a buffer,
    // so that longer texts cross the interface in pieces (interfacepieces.h).
    virtual bool sendsLongTextsInPieces() const { return false; }
    virtual void FreeSession();

    // A session of the given family, or nullptr when none can be made.
    static std::unique_ptr<TCustomSession> familySession(int dbType);

    void setUsesInterface(bool value) { FUsesInterface = value; }

private:
    struct TConversation;
    bool callSubroutine(TCustomSession& session, int action, const QString& InData, QString& Params,
        QString& OutData, QString& ErrText);
    int converse(TConversation& conversation);
    static void prepareSave(
        TConversation& c, QString& file, QString& item, QString& record, const bool& readOnly);
    int buildOrCatalog(
        int firstAction, const QString& file, const QString& item, QString& record, QString& text);

    std::unique_ptr<TCustomSession> FSess;
    IInteraction* fMainForm = nullptr;
    bool FUsesInterface = false;
    bool fChecksSaves = false;
    QString fLastFailure;
    QString fUnaskedDescription;
};
