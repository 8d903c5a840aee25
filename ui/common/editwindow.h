#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class TDevManager;
class TFindInfo;
class IEditWindow;

// Capability codes: what the main window asks with can() before it sends the
// matching command. For the four search codes the capability is the action
// code plus one.
enum TEditCapability : int {
    cpSave = 1,
    cpSaveAs = 2,
    cpSaveLocal = 3,
    cpPrint = 4,
    cpBuild = 5,
    cpCatalog = 6,
    cpFind = 11,
    cpFindUse = 12,
    cpReplace = 13,
    cpReplaceAll = 14,
};

// Fetch codes: values a window hands out through fetch().
enum TEditFetch : int {
    fcBuildCommand = 1,
    fcCatalogCommand = 2,
    fcTokenAtCursor = 3,
    fcFileName = 4,
    fcItemName = 5,
    fcBuildRefusal = 6, // why Build and Catalog are not offered; empty when they are
};

// Action codes: commands sent through the doAction() overloads.
enum TEditAction : int {
    acSave = 1,
    acSaveAs = 2, // text form: file name, field mark, item name
    acClose = 3,
    acSaveLocal = 4, // text form: the path
    acSetLanguage = 5, // text: language name
    acAutoSave = 6,
    acInsertText = 7, // text
    acSequence = 8, // text form: text to replace, field mark, starting number
    acReSequence = 9, // text form: preceding text, field mark, change
    acFind = 10,
    acFindUse = 11,
    acReplace = 12,
    acReplaceAll = 13,
    acBuild = 14, // text form: the command to use
    acPublish = 15, // text form: the command to use
    acPrint = 16,
    acFindAgain = 17,
    acCopy = 21,
    acCut = 22,
    acPaste = 23,
    acUndo = 24,
    acRedo = 25,
    acFontName = 26, // text
    acFontSize = 27, // number
    acTrimF = 28,
    acTrimB = 29,
    acGoToLabel = 30, // none (asks) / text
    acGoToLine = 31, // none (asks) / number
    acBlockEnd = 32,
    acBlockStart = 33,
    acNextLabel = 34,
    acPrevLabel = 35,
    acGoToCol = 36,
    acGoToValue = 37, // number
    acExpand = 38,
    acAddBookmark = 51,
    acNextBookmark = 52,
    acPreviousBookmark = 53,
    acDeleteBookmark = 54,
    acClearBookmarks = 55,
    acLoadWord = 62,
    acLoadItem = 63,
    acLoadAll = 64,
    acViewWord = 66,
    acViewItem = 67,
    acViewAll = 68,
    acFormat = 70,
    acIndent = 71, // number of columns
    acOutdent = 72, // number of columns
    acCommentIn = 73,
    acCommentOut = 74,
    acKeyHelp = 75,
    acFocus = 77,
    acClosing = 78,
    // The connection to the server was made again: a window showing a server
    // item opens it again the way it was first opened (taking its lock
    // again), keeping its text.
    acReconnected = 79,
    // The source editor's aids on the word at the caret: find all
    // references, the hover text from the keyboard, rename a label or
    // variable.
    acFindReferences = 80,
    acQuickInfo = 81,
    acRenameSymbol = 82,
    // Gets a program ready to run: saved, and built again when its text
    // changed since its last build without errors. Answers whether it is.
    acPrepareRun = 83,
};

// Event types shared by document windows and side panels. Each is raised only
// when assigned (an empty std::function is "not assigned").
using TTextEvent = std::function<void(QObject* sender, const QString& text)>;
using TVarTextEvent = std::function<void(QObject* sender, QString& text)>;
using TVarIntEvent = std::function<void(QObject* sender, int& value)>;
using TEditWinEvent = std::function<void(QObject* sender, IEditWindow* editWin)>;
using TFindEvent = std::function<void(QObject* sender, const TFindInfo& info)>;
using TListEvent = std::function<void(QObject* sender, const QStringList& list)>;
using TPointEvent = std::function<void(QObject* sender, const QPoint& point)>;
using TFileItemEvent = std::function<void(QObject* sender, const QString& fileName, const QString& itemName)>;
using TFileItemVarRecEvent
    = std::function<void(QObject* sender, const QString& fileName, const QString& itemName, QString& rec)>;
using THelpEvent = std::function<void(QObject* sender, const QString& context, const QString& keyword)>;

// Which list the explorer panel shows.
enum class TExplorerType { etFiles, etRecent };

// The one way in which the main window talks to a document window. Document
// windows are QWidgets that also derive from IEditWindow; the interface does
// not own them, and each window deletes itself when it closes
// (Qt::WA_DeleteOnClose).
//
// A code a window does not handle is ignored and answered false.
class IEditWindow {
public:
    virtual ~IEditWindow() = default;

    virtual bool can(int action) = 0;
    // Whether the window may close now; asks to save unsaved changes.
    virtual bool canClose() = 0;
    virtual bool fetch(int action, QString& value) = 0;
    // Part of the contract; every window answers false and does nothing.
    virtual bool setActive() = 0;
    // Whether the window shows that record; names compare case-sensitively.
    virtual bool contains(const QString& fileName, const QString& itemName) = 0;
    virtual bool doAction(int action) = 0;
    virtual bool doAction(int action, int params) = 0;
    virtual bool doAction(int action, const QString& params) = 0;
    virtual bool doAction(int action, const TFindInfo& findInfo) = 0;

    // Properties every document window carries. The main window sets them
    // before it shows the window. A window raises OnActivateEditor with
    // itself when it is activated and OnCloseEditor with itself when it is
    // destroyed, each only when assigned. No window raises OnCursorMove.
    TDevManager* Manager = nullptr;
    TEditWinEvent OnActivateEditor;
    TEditWinEvent OnCloseEditor;
    TTextEvent OnOutput;
    TPointEvent OnCursorMove;
};
