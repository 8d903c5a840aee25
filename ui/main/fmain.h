#pragma once

#include "commandrouter.h"
#include "customsession.h"
#include "editorlist.h"
#include "navigationhistory.h"
#include "programplaces.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class IEditWindow;
class IEditorDialogs;
class IInteraction;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class TBuildPanel;
class TCommandTable;
class TfEditorForm;
class TConnectionIndicator;
class TDevManager;
class TFindInfo;
class TKeywordReference;
class TLanguageFactory;
class TLanguagePanel;
class TOutputPane;
class TPanelDock;
class TPastePanel;
class TPublishPanel;
class TRibbon;
class TProblemsList;
class TSearchResults;
class TSystemTimer;
class TTabGroups;
class TUiInteraction;
class TCustomSession;
class TPinnedForm;
class TSidePanels;
class TXrefWorkbench;
struct TAutoSavedEntry;
struct TCompareRequest;
class TfConsole;

// What the main window hands to a new source editor.
struct TSourceEditorRequest {
    QString fileName;
    QString itemName;
    QString localPath; // a local file; empty for a server item
    QString caption;
    QString hint;
    QString record; // the record (or the local file's text)
    QString proposedItemName; // a new item: the name its first save proposes
    int fileNo = 0;
    bool readOnly = false;
    bool openedForUpdate = false; // opened with OpenItem (its lock asked for)
    QString untitledId; // a new document given back from its autosave copy
    std::optional<QString> restoredText; // the autosaved text it opens with (modified)
};

// The workbench: ribbon, document tabs, side panels, output pane and timer.
// It owns the development manager and the language registry, opens every
// document window and routes every command to the active one through
// IEditWindow. It composes small helpers: the command table and ribbon, the
// router, the tab groups, the panel dock and the timer.
class TFMain : public QMainWindow {
    Q_OBJECT
public:
    // `interaction` answers every message and question (real dialogs when
    // null). The settings file and the shipped data are found at `places`
    // (by default the settings file of the current directory and no shipped
    // data).
    explicit TFMain(IInteraction* interaction = nullptr, QWidget* parent = nullptr,
        const TProgramPlaces& places = TProgramPlaces());
    ~TFMain() override;

    // Start-up after showing: the settings dialog when the settings store
    // could not be opened, then the connection dialog. False when the
    // program should end (cancelled, or the manager refused the session).
    bool startUp();
    // The part of start-up after the connection dialog.
    bool connectWith(std::unique_ptr<TCustomSession> session);
    // Disconnect: every window closes after the usual save prompts (a
    // refusal stops here and answers false), the side panels go and the
    // connection is closed. Only commands that need no server stay enabled.
    bool disconnectAccount();
    // Disconnects, then runs the connection dialog again and connects to
    // what it gives. False when a window refused to close, the dialog was
    // cancelled or the connection was refused (the workbench then stays
    // disconnected).
    bool connectToAnotherAccount();
    // The connection dialog (TfConnect by default; tests give their own):
    // true with an open session, false when cancelled.
    std::function<bool(std::unique_ptr<TCustomSession>& session)> connectionDialog;
    // Makes the session of a family for Reconnect after Disconnect (the factory by default).
    std::function<bool(int family, std::unique_ptr<TCustomSession>& session)> sessionMaker = MakeSession;

    TDevManager& manager() const { return *fManager; }
    TLanguageFactory& languages() const { return *fLanguages; }
    TCommandTable& commands() const { return *fCommands; }
    TRibbon& ribbon() const { return *fRibbon; }
    TTabGroups& tabGroups() const { return *fTabs; }
    TPanelDock& panelDock() const { return *fDock; }
    TOutputPane& outputPane() const { return *fOutput; }
    TSearchResults& searchResults() const { return *fResults; }
    TProblemsList& problemsList() const { return *fProblems; }
    TSystemTimer& systemTimer() const { return *fTimer; }
    TXrefWorkbench& xref() const { return *fXref; }
    // The editor settings and colours, as they now stand, to every open window.
    void applyEditorSettings();
    const TCommandRouter& router() const { return fRouter; }
    const TEditorList& editors() const { return FEditors; }
    IEditWindow* activeEditor() const { return fRouter.activeEditor(); }
    IInteraction& ui() const { return *fUi; }
    bool isShownUp() const { return fShown; }

    // Makes the source editor widget for a request (a TfEditorForm by default;
    // tests put a stand-in here). The window must derive from IEditWindow.
    std::function<QWidget*(const TSourceEditorRequest&)> sourceEditorFactory;
    // The item-name, local-file and printer dialogs of the capture, history
    // and help windows; the standard dialogs when null (tests give their own).
    IEditorDialogs* windowDialogs = nullptr;
    // The item-name dialog (TfOpen by default); `save` captions it "Save Record".
    std::function<bool(QString& fileName, QString& itemName, bool save)> askItemName;
    // The new-item-from-template dialog: hands out a template name and its
    // category folder. Nothing happens while it is not set.
    std::function<bool(QString& templateName, QString& category)> chooseTemplate;
    // The prompts dialog of snippet insertion: one answer per name. By
    // default the prompt dialog of the interaction.
    std::function<bool(const QStringList& names, QStringList& answers)> askPrompts;
    // Side-panel hooks: Find Next without a find text opens the search
    // panel; the explorer reloads after the account settings dialog; an item
    // opened in a server-item window joins the recent list.
    std::function<void()> openSearchPanel;
    std::function<void()> onAccountSettingsChanged;
    std::function<void(const QString& fileName, const QString& itemName)> onItemOpened;

    // Opening document windows.
    void openForEdit(const QString& fileName, const QString& itemName);
    // Opens a new source editor for update, whatever else shows the item.
    void openNewEditor(
        const QString& fileName, const QString& itemName, const std::optional<QString>& text = std::nullopt);
    TfEditorForm* editorShowing(const QString& fileName, const QString& itemName) const;
    void restoreVersion(const QString& fileName, const QString& itemName, const QString& record);
    // Back (Alt+Left) and Forward (Alt+Right) through the places jumped from.
    void navigate(bool back);
    // The caret of a document window is on `line` (from 1) now.
    void noteCaret(IEditWindow* window, int line);
    const TNavigationHistory& navigation() const { return fNavigation; }
    // Opens the item, or shows its window when it is open, and puts the
    // caret on the line (from 1; 0 leaves it where it is).
    void openAtLine(const QString& fileName, const QString& itemName, int line);
    // A compiler message double-clicked in the output: the item at its line;
    // for an error inside an included item (subLine > 0) then also the
    // included item at its own line, marked with the message.
    void openCompileMessage(
        const QString& fileName, const QString& itemName, int line, int subLine, const QString& message);
    // Opens the item for editing with the caret on the first place that
    // holds `text`, from line `line` (from 1; the top of the item when 0).
    void openAtText(
        const QString& fileName, const QString& itemName, const QString& text, bool matchCase, int line = 0);
    void openReadOnly(const QString& fileName, const QString& itemName);
    void openInGrid(const QString& fileName, const QString& itemName);
    void openDictionaryEditor(const QString& fileName);
    // After a dictionary compile, the source editors that show items of that
    // dictionary mark the lines the listing complains about.
    void markCompiledDictionaryItems(const QString& dictFileName, const QString& listing);
    void openLocalFile(const QString& path, const QString& text);
    void newSourceEditor(const QString& text);
    // An empty editor on a file: saving asks only the item name.
    void newItemInFile(const QString& fileName);
    void openHistory(const QString& fileName, const QString& itemName);
    // Keyword help: the server's, else the keyword reference's entry; a
    // keyword neither knows is said so in the status line.
    void showKeyHelp(const QString& context, const QString& keyword);
    void newCapture();
    // The folders of the keyword reference: the shipped one (setting
    // HelpPath), then the user's own (AppDataLocation/help), whose entries win.
    QStringList keywordReferenceFolders() const;
    // The common tail: list, dock, activate. The window must be an IEditWindow.
    void addDocument(QWidget* window, const QString& caption, const QString& hint);

    // Events from document windows.
    void activateEditor(IEditWindow* window);
    // The Problems page shows the checker's problems of that window.
    void showProblemsOf(IEditWindow* window);
    void closeEditor(IEditWindow* window);
    void appendOutput(const QString& text);
    // Editor keys (a source editor's OnKey): handled keys are set to 0.
    void editorKey(int& key, Qt::KeyboardModifiers shift);

    // Commands that the table and the side panels use.
    void save();
    void findNext();
    void findFromPanel(int action, const TFindInfo& info);
    void insertSnippet(const QString& text);
    void showReferences(const QStringList& lines);
    void refreshButtons();
    void offerCommand(const QString& id, bool enabled, const QString& refusal);
    void toggleSecondTabGroup();
    // The active document to the other group, opening the second when shut.
    void moveToOtherTabGroup();
    // The toggle's caption says what it will do: open or close the group.
    void showSecondTabGroupState();
    // "Panels": brings a side panel forward, making it again when it was
    // closed (a TSidePanels::TPanelKind).
    void showSidePanel(int kind);

    // The close query: every window is asked canClose in order.
    bool closeQuery();

    // The end of the desktop session (SIGTERM, SIGHUP, the session
    // manager's end): the autosave copy of every changed document is
    // written, nothing is asked, and the program ends. The next start offers
    // the copies back.
    void endSession();
    // The session manager's request to keep the state: the copies only.
    void writeAutoSaveCopies();

    // The autosave copies offered after connecting: this connection's items,
    // and every new document and local file, oldest first.
    QList<TAutoSavedEntry> autoSavedEntries();
    // Opens each entry's document with the copy's text, marked changed: an
    // item for update, a local file from its path, a new document as a new
    // document again.
    void restoreAutoSaved(const QList<TAutoSavedEntry>& entries);
    // The copy beside the saved text; the view can restore or discard it.
    // Answers whether the copy is gone (restored or discarded).
    bool compareAutoSaved(const TAutoSavedEntry& entry);
    void discardAutoSaved(const TAutoSavedEntry& entry);
    // The start-up list of autosave copies, called when there are some:
    // TfAutoSavedCopies when the program shows its own dialogs, else a line
    // in the output (tests give their own).
    std::function<void(const QList<TAutoSavedEntry>& entries)> autoSavedCopiesList;
    // The side-by-side view of Compare (TfCompareView by default).
    std::function<int(const TCompareRequest& request)> compareView;

    // Connects again with the same details after asking for the password
    // (never kept); every open window then opens its item again. False when
    // cancelled or refused (the reason is shown).
    bool reconnect();
    TConnectionIndicator& connectionIndicator() const { return *fIndicator; }

    // The console panel (fmainconsole.cpp).
    TfConsole& console() const { return *fConsole; }
    void showConsole();
    // Run (fmainrun.cpp): the active program is saved, built when its text
    // changed since its last clean build, and run in the console; a build
    // with errors shows them and runs nothing. `askArguments` asks for its
    // command line first, kept for the item and used by later runs.
    void runProgram(bool askArguments);
    // Whether the server can run programs; else why not.
    bool serverRunsPrograms(QString& reason);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void buildCommands();
    void buildRibbon();
    void buildLanguagePanel();
    void buildConnectionIndicator();
    void buildConsole();
    void consoleConnected();
    void refreshRunCommand();
    void offerRun(bool programActive, const QString& programRefusal);
    bool activeProgram(QString& fileName, QString& itemName);
    void connectionChanged(bool connected);
    // The account a connection was to, for Reconnect after Disconnect.
    struct TLastAccount {
        int family = -1;
        QString host, account, user;
    };
    bool askPassword(const TLastAccount& account, QString& password);
    bool reconnectToLastAccount();
    void closeAccount();
    TLastAccount fLastAccount;
    void listAutoSavedCopies();
    void openItemForEdit(
        const QString& fileName, const QString& itemName, const std::optional<QString>& text);
    // The remembered workspace (fmainworkspace.cpp).
    void restoreWindowLayout();
    void saveWorkspace();
    void offerLastOpenItems();
    void attachManager();
    void watchSessionManager();
    void startTimer();
    void createSidePanels();
    void closeTab(QWidget* window);
    IEditWindow* editorOf(QWidget* page) const;
    void finishSourceEditor(QWidget* window, const TSourceEditorRequest& request, bool addToRecent);
    QWidget* makeSourceEditor(const TSourceEditorRequest& request);
    QWidget* createEditorForm(const TSourceEditorRequest& request);
    void openGridWindow(const QString& fileName, const QString& itemName, int fileNo, const QString& record);
    bool openedAlready(const QString& fileName, const QString& itemName);
    void addToRecent(const QString& fileName, const QString& itemName);

    // Command handlers (fmaincommands.cpp / fmainhandlers.cpp).
    void openDialog(int mode);
    void openLocal();
    void loadTemplate();
    void saveAsTemplate();
    QString fileForNewItem();
    void buildDropPanels();
    void saveAsRecord();
    void printActive();
    void itemProperties();
    void showDropBuild();
    void showDropPublish();
    void showDropPaste();
    void openDictionary();
    void quickFind();
    void insertDataItem();
    void insertLocalFile();
    void insertCharacter();
    void convertData();
    void sequence();
    void goToValue();
    void showSettings();
    void showAccountSettings();
    void showAbout();
    void showKeyboardShortcuts();
    void showCommandPalette();
    bool runConnectionDialog(std::unique_ptr<TCustomSession>& session);
    void enableCommandsForConnection(bool connected);
    void offerInterfaceCommands();
    QWidget* helpViewer();
    TKeywordReference& keywordReference();

    std::unique_ptr<TUiInteraction> fOwnUi;
    IInteraction* fUi = nullptr;
    std::unique_ptr<TDevManager> fManager;
    std::unique_ptr<TLanguageFactory> fLanguages;
    std::unique_ptr<TFindInfo> fFindInfo;
    std::unique_ptr<TKeywordReference> fKeywordReference; // read on the first help request
    std::unique_ptr<TCommandTable> fCommands;
    TCommandRouter fRouter;
    TNavigationHistory fNavigation;
    TNavigationPlace fPlace; // where the caret of the active document is
    bool fNavigating = false; // Back or Forward is moving the caret
    TEditorList FEditors;
    TRibbon* fRibbon = nullptr;
    TTabGroups* fTabs = nullptr;
    TPanelDock* fDock = nullptr;
    TOutputPane* fOutput = nullptr;
    TSearchResults* fResults = nullptr;
    TProblemsList* fProblems = nullptr;
    TXrefWorkbench* fXref = nullptr;
    TSystemTimer* fTimer = nullptr;
    TConnectionIndicator* fIndicator = nullptr;
    TfConsole* fConsole = nullptr;
    std::unique_ptr<IEditorDialogs> fConsoleDialogs;
    const TCustomSession* fRunCheckedFor = nullptr; // the session serverRunsPrograms last asked
    QString fNoRunReason; // its answer: empty when it runs programs
    TPastePanel* fPastePanel = nullptr;
    TBuildPanel* fBuildPanel = nullptr;
    TPublishPanel* fPublishPanel = nullptr;
    TLanguagePanel* fLanguagePanel = nullptr;
    QFontComboBox* cbFontName = nullptr;
    QComboBox* cbFontSize = nullptr;
    QLineEdit* txtQuickSearch = nullptr;
    QPointer<QWidget> fHelp;
    QPointer<QWidget> fShortcutsWindow;
    QPointer<TSidePanels> fSidePanels;
    int fAutoSaveInterval = 60;
    bool fClosing = false;
    bool fShown = false;
};
