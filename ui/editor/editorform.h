#pragma once

#include "compareview.h"
#include "compilemarks.h"
#include "editwindow.h"
#include "findinfo.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class IEditorDialogs;
class IEditorServices;
class IInteraction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class TAutoSaveCopies;
struct TAutoSaveDocument;
class TBasicMemo;
struct TEditorLook;
class TSaveCheck;
class TCustomLanguage;
class TEditorAids;
struct TDefinitionActions;
class TEditorCommandLine;
class TFloatingPage;
class TLanguageFactory;
class TLanguageHost;
class TUiInteraction;
struct TMemoFindOptions;

// The document window in which an item of a server file, or a local text
// file, is edited as source: two highlighting editor controls over one text
// (the split view), each bound to the language through its own host, save,
// build and catalog through the development manager, search, bookmarks, the
// language commands and a small command line driven by the line editor.
//
// The main window creates it, sets names, record, manager, events, read-only
// state and language, and from then on reaches it through IEditWindow. The
// window deletes itself when closed; it then releases its item and raises
// OnCloseEditor.
class TfEditorForm : public QWidget, public IEditWindow {
    Q_OBJECT
public:
    using TKeyEvent = std::function<void(int& key, Qt::KeyboardModifiers shift)>;
    using TNotifyEvent = std::function<void(QObject* sender)>;

    explicit TfEditorForm(QWidget* parent = nullptr);
    ~TfEditorForm() override;

    // --- IEditWindow
    bool can(int action) override;
    bool canClose() override;
    bool fetch(int action, QString& value) override;
    bool setActive() override { return false; }
    bool contains(const QString& fileName, const QString& itemName) override;
    bool doAction(int action) override;
    bool doAction(int action, int params) override;
    bool doAction(int action, const QString& params) override;
    bool doAction(int action, const TFindInfo& findInfo) override;

    // --- Events besides those of IEditWindow (each raised only when set)
    TKeyEvent OnKey; // every form key not handled here
    THelpEvent OnKeyHelp; // keyword help: context "BASIC" and the token
    TNotifyEvent OnChange; // the text changed in the active control
    TTextEvent OnWhereUsed; // "Where Used" from the menu, with the word at the caret (may be empty)
    TNotifyEvent OnRun; // the menu's Run

    // --- Properties
    QString FileName() const { return fFileName; }
    void setFileName(const QString& value);
    QString ItemName() const { return fItemName; }
    void setItemName(const QString& value);
    QString LocalPath() const { return fLocalPath; }
    void setLocalFileName(const QString& value);
    // Both text controls take the look set in the Settings dialog.
    void applyLook(const TEditorLook& look);
    // A new item without a name yet: the name its first save proposes.
    void setProposedItemName(const QString& value) { fProposedItemName = value; }
    // A new document (no file or no item name, no local file) keeps its
    // autosave copy under this name; one is made when it is first needed.
    // A document restored from its copy is given the copy's name again.
    QString UntitledId();
    void setUntitledId(const QString& value) { fUntitledId = value; }
    // What the autosave copy of this window belongs to now.
    TAutoSaveDocument autoSaveDocument();
    int FileNo() const { return FFileNo; }
    void setFileNo(int value) { FFileNo = value; }
    // The whole text as one record: lines joined by field marks.
    QString Rec() const;
    void setRec(const QString& record);
    // The record as the server had it when the window loaded or last saved
    // it: a save first checks that the server still has exactly this.
    QString LoadedRecord() const { return fLoadedRec; }
    void setLoadedRecord(const QString& record) { fLoadedRec = record; }
    // Whether the item was opened for update (with its lock) rather than for
    // viewing; after a new connection it is opened again the same way.
    bool OpenedForUpdate() const { return fOpenedForUpdate; }
    void setOpenedForUpdate(bool value) { fOpenedForUpdate = value; }
    QString Text() const;
    void setText(const QString& text);
    QString SelText() const;
    void setSelText(const QString& text);
    bool Modified() const { return fModified; }
    void setModified(bool value);
    bool IsReadOnly() const { return FReadOnly; }
    void setIsReadOnly(bool value);
    bool HasLanguage() const { return FHasLanguage; }
    TCustomLanguage* Language() const { return fLanguage; }
    void SetLanguage(TCustomLanguage* language);
    // The registry's language of that name; without one the window has no
    // language. Needs Languages.
    void setLanguage(const QString& name);
    TLanguageFactory* Languages() const { return fLanguages; }
    void setLanguages(TLanguageFactory* languages) { fLanguages = languages; }
    QString SyntaxPath() const { return FSyntaxPath; }
    void setSyntaxPath(const QString& value) { FSyntaxPath = value; }
    bool WordWrap() const { return fWordwrap; }
    void setWordWrap(bool value);
    QString LineAtCursor() const;
    QString TokenAtCursor() const;
    QString WordAtCursor() const;
    QString FullWordAtCursor() const;
    bool CanUndo() const;
    bool CanRedo() const;
    QStringList FindList() const { return FFindList; }

    // Where messages, questions and input boxes go: the one given here, else
    // the development manager's, else standard message boxes.
    void setInteraction(IInteraction* interaction) { fInteraction = interaction; }
    // Replacements of the server side and of the dialogs (tests use them);
    // not owned. Without them the window uses the development manager
    // (Manager) and the standard dialogs.
    void setServices(IEditorServices* services) { fServices = services; }
    void setDialogs(IEditorDialogs* dialogs) { fDialogs = dialogs; }
    // The side-by-side view of two versions (TfCompareView by default).
    void setCompareView(TCompareFunction compare) { fCompare = std::move(compare); }

    // --- Commands
    bool Save();
    bool SaveAs();
    bool SaveAs(const QString& fileName, const QString& itemName);
    bool SaveLocal();
    bool SaveLocal(const QString& path);
    // Why this item cannot be built or catalogued (not BASIC, or a stored
    // command of VOC); empty when it can.
    QString buildRefusal() const;
    void Build(const QString& command = QString());
    // Gets the program ready to run (acPrepareRun): saved, and built again
    // when its text changed since its last build without errors. False when
    // the save failed or the build found errors (they are marked).
    bool PrepareRun();
    void Publish(const QString& command = QString());
    // Marks the lines the compiler listing complains about (F4 and Shift+F4
    // go from one to the next).
    // Both answer whether the listing holds no error about this item.
    bool showCompileMessages(const QString& listing);
    // The same with the patterns of another language (a compile that ran for
    // another window, such as a dictionary's).
    bool showCompileMessages(const TCustomLanguage* compiler, const QString& listing);
    // The item that the include on a line (from 1) names, if it names one.
    std::optional<TIncludedItem> includedItemAt(int line) const;
    // Marks one line (from 1) with a compiler message, in place of any
    // marks before (a message about this item found in another's build).
    void showMessageAt(int line, const QString& text, bool warning = false);
    bool Find(const TFindInfo& options);
    // Puts the caret on the first place in the text that holds `text`,
    // searching from line `fromLine` (from 1; the top when 0) without
    // asking; false when there is none.
    bool showFirstMatch(const QString& text, bool matchCase, int fromLine = 0);
    bool FindAgain(const TFindInfo& options);
    void FindUse(const TFindInfo& options);
    void InsertText(const QString& text);
    // Writes the autosave copy while the text has unsaved changes; an
    // unchanged text leaves any copy as it is. A copy that cannot be written
    // is said in the output once, until one is written again.
    void AutoSave();
    // After the item was opened for update: when an autosave copy differs
    // from the loaded record, asks whether to use it (the window then shows
    // it, modified), compare, or discard it.
    void offerAutoSavedText();
    // Opens the item again on a new connection (acReconnected).
    void reopenItem();
    // Why the last Save did not reach the server; empty when it did, or when
    // the user chose not to save.
    QString SaveFailure() const { return fSaveFailure; }
    void Print();
    void GoToLine(int line); // from 1
    void GoToValue(int value); // from 1
    // Runs one command-line command (the "Run" button).
    void RunCommandLine(const QString& command);

    // --- View
    bool isSplit() const { return fSplit; }
    void setSplit(bool on);
    bool isCommandLineShown() const;
    void setCommandLineShown(bool on);
    TBasicMemo* memo() const { return fMemo; }
    TBasicMemo* memo2() const { return fMemo2; }
    // Auto-indent, go to definition, outline, block matching and folding.
    TEditorAids* aids() const { return fAids; }
    // The control commands work on: the lower one in split view when it has
    // the focus, or when nothing has the focus and it was entered last.
    TBasicMemo* activeMemo() const;
    TLanguageHost* activeHost() const;
    QLineEdit* commandLineEdit() const { return fCommandEdit; }
    QString captionLabelText() const;

    // Closes at once, without the close question: unsaved changes are lost.
    void closeWithoutQuery();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    friend class TEditorCommandLine;

    void buildLayout();
    void buildPopupMenu();
    void setUpMemo(TBasicMemo* memo, int number);
    void setUpCompletion(TBasicMemo* memo);
    QStringList itemCompletionWords(const TBasicMemo& memo);
    QStringList serverNames(const QString& fileName);
    std::optional<QString> includedText(const QString& fileName, const QString& itemName);
    void memoChanged(TBasicMemo* memo);
    void refreshCaptionLabel();
    void raiseActivate();
    void pin();
    void dock();
    bool handleFormKey(QKeyEvent* event);
    bool doPlainAction(int action);
    bool doLanguageAction(int action);
    // Runs a command that rewrites lines, keeping the caret, the selected
    // lines and the scroll position.
    void rewriteLinesInPlace(const std::function<void()>& rewrite);
    bool doBookmarkAction(int action);
    bool doOpenAction(int action);
    void loadRecord(const QString& record);
    void adoptSavedRecord(const QString& record, const QString& saved);
    void takeServerRecord(const QString& record);
    bool writeLocal(const QString& path, QString& error);
    void output(const QString& text);
    TAutoSaveCopies autoSaveCopies();
    TSaveCheck saveCheck();
    std::optional<QString> commandFor(
        const QString& given, const QString& account, const QString& languageDefault) const;
    std::optional<QString> checkedCommand(
        const QString& what, const QString& given, const QString& account, const QString& languageDefault);
    bool findWithQuestion(const QString& text, const TMemoFindOptions& options);
    void replace(const TFindInfo& options, bool all);
    void askLine(bool column);
    void askLabel();
    void askExpand();
    void askSequence(bool resequence);
    void sequenceFromText(bool resequence, const QString& params);
    void openWordAtCursor(bool view);
    void openIncludeAtCursor(bool view);
    void openAllIncludes(bool view);
    void openItem(bool view, const QString& fileName, const QString& itemName);
    TDefinitionActions definitionActions();
    void keyHelp();
    QString keyHelpToken() const;
    void nextBookmark();
    void previousBookmark();
    QStringList lines() const;

    TCustomLanguage& anyLanguage();
    IInteraction& interaction();
    IEditorServices& services();
    IEditorDialogs& dialogs();

    QString fFileName, fItemName;
    QString fProposedItemName;
    int FFileNo = 0;
    QString fLocalPath;
    QString fUntitledId;
    bool fAutoSaveFailureSaid = false;
    bool fModified = false;
    std::optional<QString> fBuiltRecord; // the record as last built without errors
    bool FReadOnly = false;
    bool FHasLanguage = false;
    QString FSyntaxPath;
    TBasicMemo* fMemo = nullptr;
    TBasicMemo* fMemo2 = nullptr;
    std::unique_ptr<TLanguageHost> fHost, fHost2;
    TCustomLanguage* fLanguage = nullptr;
    std::unique_ptr<TCustomLanguage> fPlainLanguage; // for the commands that need no language
    TLanguageFactory* fLanguages = nullptr;
    int fCurrent = 1;
    bool fSplit = false;
    bool fWordwrap = false;
    QStringList FFindList;
    QString fFindText;
    std::unique_ptr<TMemoFindOptions> fFindOptions;
    std::unique_ptr<TEditorCommandLine> fLineEditor;
    bool fClosing = false;
    bool fCloseApproved = false;
    QString fLoadedRec;
    bool fOpenedForUpdate = true;
    QString fSaveFailure;
    bool fLockLost = false;
    TCompareFunction fCompare;
    QHash<QString, std::optional<QString>> fIncludedTexts; // "file" FM "item" -> text read for completion
    struct TNameList {
        QStringList names;
        QElapsedTimer age;
    };
    QHash<QString, TNameList> fServerNames; // file names (key empty) and item names by file, for completion

    IInteraction* fInteraction = nullptr;
    IEditorServices* fServices = nullptr;
    IEditorDialogs* fDialogs = nullptr;
    std::unique_ptr<TUiInteraction> fOwnInteraction;
    std::unique_ptr<IEditorServices> fOwnServices;
    std::unique_ptr<IEditorDialogs> fOwnDialogs;

    QLabel* fCaptionLabel = nullptr;
    QWidget* fPinButton = nullptr;
    QWidget* fDockButton = nullptr;
    std::unique_ptr<TFloatingPage> fFloating;
    QSplitter* fSplitter = nullptr;
    QWidget* fCommandPanel = nullptr;
    QLineEdit* fCommandEdit = nullptr;
    QMenu* fPopupMenu = nullptr;
    TEditorAids* fAids = nullptr;
    bool fChordPending = false; // Ctrl+K was pressed: the next key completes the chord
};
