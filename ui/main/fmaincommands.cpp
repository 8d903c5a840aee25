// The command table of the main window and the layout of the ribbon and the
// application menu over it.
#include "fmain.h"

#include "accountsettings.h"
#include "commandtable.h"
#include "customlanguage.h"
#include "devmanager.h"
#include "droppanels.h"
#include "dynarray.h"
#include "editwindow.h"
#include "findinfo.h"
#include "internaldate.h"
#include "languagefactory.h"
#include "ribbon.h"
#include "settings.h"
#include "sidepanels.h"
#include "xrefworkbench.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QFontComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

#include <map>

namespace {

// Wraps one key combination as a single-chord QKeySequence, so the key lists below stay short.
QKeySequence key(QKeyCombination combination) { return QKeySequence(combination); }

// A command that sends an action code (asking `capability` first when set).
TCommandDef act(const QString& id, const QString& caption, const QString& hint,
    const QList<QKeySequence>& keys, int action, int capability = 0)
{
    // Fills the definition in field order: id, caption, hint, keys, action code, capability and an
    // empty handler.
    return TCommandDef { id, caption, hint, keys, action, capability, {} };
}

// A command that runs a handler.
TCommandDef run(const QString& id, const QString& caption, const QString& hint,
    const QList<QKeySequence>& keys, std::function<void()> handler)
{
    // Action code and capability are both 0 here; the handler carries all of the work.
    return TCommandDef { id, caption, hint, keys, 0, 0, std::move(handler) };
}

} // namespace

// Each id added here is the key by which buildRibbon, the application menu and the enable lists
// look commands up, so an id renamed here must be renamed there too. The order of adds follows the
// ribbon's pages and groups.
void TFMain::buildCommands()
{
    TCommandTable& t = *fCommands;
    // Inserting sends acInsertText with the text through fRouter, the same route the font boxes in
    // buildRibbon use.
    const auto insert = [this](const QString& text) { fRouter.doAction(acInsertText, text); };
    // Reads the indent setting each time a command runs, so a changed setting applies without
    // rebuilding the table.
    const auto indentStep = [this] { return fManager->Settings().Indent; };

    // Home: Clipboard
    t.add(act("paste", "Paste", "Paste", {}, acPaste));
    t.add(run("pasteDrop", "Paste options", "Paste or paste as a new item", {}, [this] { showDropPaste(); }));
    t.add(act("cut", "Cut", "Cut", {}, acCut));
    t.add(act("copy", "Copy", "Copy", {}, acCopy));
    // Home: Build
    t.add(act("build", "Build", "Build", { key(Qt::Key_F8) }, acBuild));
    t.add(run("buildDrop", "Build options", "Build with another command", {}, [this] { showDropBuild(); }));
    t.add(act("catalog", "Catalog", "Catalog", { key(Qt::SHIFT | Qt::Key_F8) }, acPublish));
    t.add(run(
        "catalogDrop", "Catalog options", "Catalog with another command", {}, [this] { showDropPublish(); }));
    // Run and its dropdown share runProgram: false here runs at once, and true for runDrop selects
    // the variant with a command line.
    t.add(run("run", "Run", "Save, build when changed and run the program in the console",
        { key(Qt::CTRL | Qt::Key_F5) }, [this] { runProgram(false); }));
    t.add(run("runDrop", "Run with Arguments...", "Run the program with a command line (kept for the item)", {},
        [this] { runProgram(true); }));
    // Home: Editing
    t.add(act("undo", "Undo", "Undo", {}, acUndo));
    t.add(act("redo", "Redo", "Redo", {}, acRedo));
    // Opens the language panel as a popup under the ribbon's syntax button rather than sending an
    // action to the editor.
    t.add(run("syntax", "Syntax Highlighting", "Syntax Highlighting", {},
        [this] { fRibbon->popupUnder("syntax", fLanguagePanel); }));
    t.add(run("outdent", "Outdent", "Outdent", {},
        [this, indentStep] { fRouter.doAction(acOutdent, indentStep()); }));
    t.add(run(
        "indent", "Indent", "Indent", {}, [this, indentStep] { fRouter.doAction(acIndent, indentStep()); }));
    // Uncomment sends acCommentIn and Comment sends acCommentOut; the captions and codes pair up
    // this way.
    t.add(act("uncomment", "Uncomment", "Uncomment", {}, acCommentIn));
    t.add(act("comment", "Comment", "Comment", {}, acCommentOut));
    t.add(act("format", "Format", "Format", { key(Qt::Key_F7) }, acFormat));
    // Home: Navigation
    t.add(act("nextSection", "Next Section", "Next Section", {}, acNextLabel));
    t.add(act("prevSection", "Prev Section", "Prev Section", {}, acPrevLabel));
    // Go To and Line send the same code. Go To is the face of the split button and Line is one of
    // its menu entries, so both jump to a line.
    t.add(act("goTo", "Go To", "Go To", {}, acGoToLine));
    t.add(act("goToLine", "Line", "Line", {}, acGoToLine));
    t.add(act("goToSection", "Section", "Section", {}, acGoToLabel));
    t.add(act("goToColumn", "Column", "Column", {}, acGoToCol));
    t.add(run("goToValue", "Value", "Value", {}, [this] { goToValue(); }));
    t.add(act("blockEnd", "Block End", "Block End", {}, acBlockEnd));
    t.add(act("blockStart", "Block Start", "Block Start", {}, acBlockStart));
    // Likewise Load and Word at Cursor share acLoadWord, and Include at Cursor shares acLoadItem
    // with Item at Cursor.
    t.add(act("load", "Load", "Load", {}, acLoadWord));
    t.add(act("loadWord", "Word at Cursor", "Word at Cursor", {}, acLoadWord));
    t.add(act("loadItem", "Item at Cursor", "Item at Cursor", {}, acLoadItem));
    t.add(act("loadInclude", "Include at Cursor", "Open the item that the include line at the cursor names",
        {}, acLoadItem));
    t.add(act("loadAll", "All Includes", "All Includes", {}, acLoadAll));
    // The source editor's aids on the word at the caret (F2 saves, as it always has).
    t.add(act("findReferences", "Find All References",
        "List every use of the label, variable or EQU name at the caret", { key(Qt::SHIFT | Qt::Key_F12) },
        acFindReferences));
    // A two-chord sequence: Ctrl+K followed by Ctrl+I.
    t.add(act("quickInfo", "Show Hover", "What the word at the caret is: keyword help, EQU, label comments",
        { QKeySequence(Qt::CTRL | Qt::Key_K, Qt::CTRL | Qt::Key_I) }, acQuickInfo));
    t.add(act("renameSymbol", "Rename Symbol", "Rename the label or variable at the caret in this item",
        { key(Qt::CTRL | Qt::Key_F2) }, acRenameSymbol));
    // Home: File
    t.add(run("new", "New", "New", { key(Qt::ALT | Qt::Key_N) }, [this] { newSourceEditor(QString()); }));
    t.add(run("newDrop", "New from template", "New from template", {}, [this] { loadTemplate(); }));
    // openDialog's argument picks the dialog as used in this table: 0 opens to edit, 1 opens
    // read-only, 2 serves the value grid and Open Data, and 3 serves history. New from template
    // and Load Template both run loadTemplate.
    t.add(run("open", "Open", "Open", { key(Qt::ALT | Qt::Key_O) }, [this] { openDialog(0); }));
    t.add(run("openEdit", "Open to Edit...", "Open to Edit...", {}, [this] { openDialog(0); }));
    t.add(run("openReadOnly", "Open ReadOnly...", "Open ReadOnly...", {}, [this] { openDialog(1); }));
    t.add(run("openLocal", "Open Local...", "Open Local...", {}, [this] { openLocal(); }));
    // F2 stays bound to Save here, beside Ctrl+S and Alt+S; Shift+F2 belongs to New Record and
    // Ctrl+F2 to Rename Symbol.
    t.add(run("save", "Save", "Save",
        { key(Qt::CTRL | Qt::Key_S), key(Qt::Key_F2), key(Qt::ALT | Qt::Key_S) }, [this] { save(); }));
    // Home: View
    t.add(run("secondTabs", "Open Second Tabgroup", "Open Second Tabgroup", {},
        [this] { toggleSecondTabGroup(); }));
    t.add(run("moveToOtherTabs", "Move to Other Tabgroup", "Move the active document to the other tab group", {},
        [this] { moveToOtherTabGroup(); }));
    t.add(run("dictionary", "Dictionary", "Dictionary", {}, [this] { openDictionary(); }));
    t.add(run("valueGrid", "Value Grid Editor", "Value Grid Editor", {}, [this] { openDialog(2); }));
    t.add(run("capture", "Capture Command", "Capture Command", {}, [this] { newCapture(); }));
    t.add(run("console", "Console", "The command console of the account",
        { key(Qt::CTRL | Qt::Key_QuoteLeft) }, [this] { showConsole(); }));
    t.add(run("panels", "Panels", "Show a side panel again", {},
        [this] { fRibbon->button("panels")->showMenu(); }));
    // Adds one Show command per side panel. The id is "panel" plus the caption with its spaces
    // removed, so a caption "A B" would give "panelAB", and buildRibbon builds the same ids for
    // the Panels menu. The loop index is captured by value as the panel kind.
    const QStringList panelCaptions = TSidePanels::panelCaptions();
    for (int kind = 0; kind < panelCaptions.size(); ++kind)
        t.add(run("panel" + QString(panelCaptions[kind]).remove(' '), panelCaptions[kind],
            "Show the " + panelCaptions[kind] + " panel", {}, [this, kind] { showSidePanel(kind); }));
    // Home: Quick Search
    t.add(run("quickFind", "Find", "Find", {}, [this] { quickFind(); }));
    t.add(run("findNext", "Find Next", "Find Next", { key(Qt::Key_F3) }, [this] { findNext(); }));
    // Find... empties the stored find text before calling findNext, so the previous search text is
    // not reused.
    t.add(run("findPanel", "Find...", "Find", { key(Qt::CTRL | Qt::Key_F) }, [this] {
        fFindInfo->FindText.clear();
        findNext();
    }));
    // Insert
    t.add(run("insertData", "Insert Data Item", "Insert Data Item", {}, [this] { insertDataItem(); }));
    t.add(run("insertFile", "Insert Local File", "Insert Local File", {}, [this] { insertLocalFile(); }));
    // Date and time are read when the command runs and formatted by the default QLocale: the date
    // in short format, the time in long format.
    t.add(run("insertDate", "Insert Date", "Insert Date", {},
        [insert] { insert(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)); }));
    t.add(run("insertTime", "Insert Time", "Insert Time", {},
        [insert] { insert(QLocale().toString(QTime::currentTime(), QLocale::LongFormat)); }));
    // Internal Date and Internal Time insert the current moment, converted by DateToInternal and
    // TimeToInternal and written as a decimal number.
    t.add(run("internalDate", "Internal Date", "Internal Date", {},
        [insert] { insert(QString::number(DateToInternal(QDateTime::currentDateTime()))); }));
    t.add(run("internalTime", "Internal Time", "Internal Time", {},
        [insert] { insert(QString::number(TimeToInternal(QDateTime::currentDateTime()))); }));
    t.add(run("valueMark", "Value mark", "Value mark", {}, [insert] { insert(QString(ValueMark)); }));
    t.add(run("subValueMark", "Sub value", "Sub value", {}, [insert] { insert(QString(SubValueMark)); }));
    t.add(run("textMark", "Text mark", "Text mark", {}, [insert] { insert(QString(TextMark)); }));
    t.add(run("character", "Character", "Character", {}, [this] { insertCharacter(); }));
    t.add(run("convertData", "Convert Data", "Convert Data", {}, [this] { convertData(); }));
    t.add(run("sequence", "Sequence", "Sequence", {}, [this] { sequence(); }));
    // Tools
    t.add(run("whereUsed", "Where Used", "Where the word at the caret, or the item, is used in the account", {},
        [this] { fXref->whereUsedCommand(); }));
    t.add(run("callTree", "Call Tree", "What the item calls and who calls it", {}, [this] { fXref->callTree(); }));
    t.add(run("unusedItems", "Unused", "Items nothing calls or includes", {}, [this] { fXref->showUnused(); }));
    t.add(run("unresolvedCalls", "Unresolved", "Calls and includes that reach nothing", {},
        [this] { fXref->showUnresolved(); }));
    t.add(run("refreshXref", "Refresh Cross-Reference", "Read the account's source again", {},
        [this] { fXref->refresh(); }));
    t.add(run("settings", "Settings", "Settings", {}, [this] { showSettings(); }));
    t.add(run(
        "accountSettings", "Account Settings", "Account Settings", {}, [this] { showAccountSettings(); }));
    t.add(run("about", "About Torvane", "About Torvane", {}, [this] { showAbout(); }));
    t.add(run("shortcuts", "Keyboard Shortcuts", "The keys of every command", {},
        [this] { showKeyboardShortcuts(); }));
    t.add(run("navigateBack", "Back", "Back to where the last jump started", { key(Qt::ALT | Qt::Key_Left) },
        [this] { navigate(true); }));
    t.add(run("navigateForward", "Forward", "Forward again after Back", { key(Qt::ALT | Qt::Key_Right) },
        [this] { navigate(false); }));
    t.add(run("commandPalette", "Command Palette", "Run any command by its name",
        { key(Qt::CTRL | Qt::SHIFT | Qt::Key_P) }, [this] { showCommandPalette(); }));
    // Application menu
    t.add(run("appMenu", "File", "File", { key(Qt::ALT | Qt::Key_F) }, [this] { fRibbon->openAppMenu(); }));
    t.add(run("loadTemplate", "Load Template", "Load Template", {}, [this] { loadTemplate(); }));
    t.add(run("openItem", "Open Item", "Open Item", {}, [this] { openDialog(0); }));
    t.add(run("openItemReadOnly", "Open Read Only", "Open Read Only", {}, [this] { openDialog(1); }));
    t.add(run("openItemLocal", "Open Local", "Open Local", {}, [this] { openLocal(); }));
    t.add(run("openData", "Open Data", "Open Data", {}, [this] { openDialog(2); }));
    t.add(run("saveItem", "Save Item", "Save Item", {}, [this] { save(); }));
    t.add(
        act("saveAsRecord", "New Record", "New Record", { key(Qt::SHIFT | Qt::Key_F2) }, acSaveAs, cpSaveAs));
    t.add(act("saveAsLocal", "Local File", "Local File", {}, acSaveLocal, cpSaveLocal));
    t.add(run("saveAsTemplate", "Template", "Save the text as a template", {}, [this] { saveAsTemplate(); }));
    t.add(run("print", "Print", "Print", { key(Qt::ALT | Qt::Key_P) }, [this] { printActive(); }));
    t.add(run("quickPrint", "Quick Print", "Quick Print", {}, [this] { printActive(); }));
    t.add(run("history", "Get History", "Get History", {}, [this] { openDialog(3); }));
    t.add(run("properties", "Properties", "Properties", {}, [this] { itemProperties(); }));
    t.add(act("close", "Close", "Close", { key(Qt::CTRL | Qt::Key_W), key(Qt::CTRL | Qt::Key_F4) }, acClose));
    // Reconnect, Disconnect and Connect to Another Account run the main window's account methods.
    // Reconnect and connectAnother are among the commands kept enabled without a server;
    // disconnect is not.
    t.add(run("reconnect", "Reconnect", "Connect to the server again (asks for the password)", {},
        [this] { reconnect(); }));
    t.add(run("disconnect", "Disconnect", "Close every window and the connection", {},
        [this] { disconnectAccount(); }));
    t.add(run("connectAnother", "Connect to Another Account",
        "Close every window and the connection, then connect again", {},
        [this] { connectToAnotherAccount(); }));
    // Exit closes the main window through close(), the same route as closing it by its frame.
    t.add(run("exit", "Exit", "Exit", {}, [this] { close(); }));
}

// Lays the ribbon out over the command table: pages, groups, the application menu and access keys.
// buildCommands must have run first, since every id named here is looked up in that table.
void TFMain::buildRibbon()
{
    fRibbon = new TRibbon(*fCommands, this);
    setMenuWidget(fRibbon);
    TRibbon& r = *fRibbon;
    // The arguments are page, group and command, then a dropdown command id or an empty string,
    // and optionally a list of ids for the button's menu.
    r.addLargeButton("Home", "Clipboard", "paste", "pasteDrop");
    r.addButton("Home", "Clipboard", "cut");
    r.addButton("Home", "Clipboard", "copy");
    r.addLargeButton("Home", "Build", "build", "buildDrop");
    r.addLargeButton("Home", "Build", "catalog", "catalogDrop");
    r.addLargeButton("Home", "Build", "run", "runDrop");
    cbFontName = new QFontComboBox(this);
    cbFontName->setToolTip("Font");
    cbFontName->setFixedWidth(110);
    // textActivated fires only on a user's choice, not when the text is set from code, so setting
    // the box programmatically sends no action.
    connect(cbFontName, &QFontComboBox::textActivated, this,
        [this](const QString& name) { fRouter.doAction(acFontName, name); });
    cbFontSize = new QComboBox(this);
    cbFontSize->setToolTip("Font Size");
    cbFontSize->setFixedWidth(50);
    // Sizes are offered as text; the chosen one goes to the editor as an int through toInt, so
    // "14" becomes 14.
    for (int size : { 8, 9, 10, 11, 12, 14, 16, 18, 20, 24 })
        cbFontSize->addItem(QString::number(size));
    connect(cbFontSize, &QComboBox::textActivated, this,
        [this](const QString& size) { fRouter.doAction(acFontSize, size.toInt()); });
    r.addWidget("Home", "Editing", cbFontName);
    r.addWidget("Home", "Editing", cbFontSize);
    for (const char* id : { "undo", "redo", "syntax", "outdent", "indent", "uncomment", "comment", "format" })
        r.addButton("Home", "Editing", id);
    r.addButton("Home", "Navigation", "nextSection");
    r.addButton("Home", "Navigation", "prevSection");
    r.addButton("Home", "Navigation", "goTo", QString(),
        { "goToLine", "goToSection", "goToColumn", "goToValue", "blockEnd", "blockStart" });
    r.addButton("Home", "Navigation", "load", QString(), { "loadWord", "loadItem", "loadInclude", "loadAll" });
    r.addLargeButton("Home", "File", "new", "newDrop");
    r.addLargeButton("Home", "File", "open", QString(), { "openEdit", "openReadOnly", "openLocal" });
    r.addLargeButton("Home", "File", "save");
    r.addButton("Home", "File", "reconnect");
    for (const char* id : { "secondTabs", "dictionary", "valueGrid", "capture" })
        r.addButton("Home", "View", id);
    // Builds the same ids as buildCommands: "panel" plus the caption without spaces. The two loops
    // must agree for the menu entries to find their commands.
    QStringList panelIds;
    for (const QString& caption : TSidePanels::panelCaptions())
        panelIds << "panel" + QString(caption).remove(' ');
    // InstantPopup opens the menu on any click of the button, with no separate arrow.
    r.addButton("Home", "View", "panels", QString(), panelIds)->setPopupMode(QToolButton::InstantPopup);
    txtQuickSearch = new QLineEdit(this);
    txtQuickSearch->setPlaceholderText("Quick Search");
    txtQuickSearch->setFixedWidth(140);
    connect(txtQuickSearch, &QLineEdit::returnPressed, this, [this] { quickFind(); });
    r.addWidget("Home", "Quick Search", txtQuickSearch);
    r.addButton("Home", "Quick Search", "quickFind");
    r.addButton("Home", "Tools", "console");
    for (const char* id :
        { "insertData", "insertFile", "insertDate", "insertTime", "internalDate", "internalTime" })
        r.addButton("Insert", "Insert", id);
    for (const char* id : { "valueMark", "subValueMark", "textMark", "character" })
        r.addButton("Insert", "Character", id);
    r.addButton("Insert", "Data", "convertData");
    r.addButton("Insert", "Data", "sequence");
    for (const char* id : { "whereUsed", "callTree", "unusedItems", "unresolvedCalls", "refreshXref" })
        r.addButton("Tools", "Cross-Reference", id);
    r.addLargeButton("Tools", "Settings", "settings");
    r.addLargeButton("Tools", "Settings", "accountSettings");
    r.addCornerButton("?", { "about", "shortcuts", "commandPalette" });
    // Each entry holds a command id, a caption and a list of ids. An entry with a command id is a
    // plain command; one with a caption opens a submenu of the listed commands.
    r.setAppMenu({
        { QString(), "New Item", { "new", "loadTemplate" } },
        { QString(), "Open Item", { "openItem", "openItemReadOnly", "openItemLocal", "openData" } },
        { "saveItem", QString(), {} },
        { QString(), "Save As", { "saveAsRecord", "saveAsLocal", "saveAsTemplate" } },
        { QString(), "Print", { "print", "quickPrint" } },
        { QString(), "History", { "history" } },
        { "properties", QString(), {} },
        { "close", QString(), {} },
        { "reconnect", QString(), {} },
        { "disconnect", QString(), {} },
        { "connectAnother", QString(), {} },
        { "exit", QString(), {} },
    });
    // These need an active window, so they start disabled, matching the list that
    // enableCommandsForConnection keeps disabled when connected.
    for (const char* id : { "save", "build", "catalog", "run", "runDrop" })
        fCommands->action(id)->setEnabled(false);
    // A shortcut works only for an action placed on a visible widget; the
    // window carries them all, so that a key works whatever page or menu
    // shows its command.
    for (const TCommandDef& def : fCommands->commands())
        addAction(fCommands->action(def.id));
    // The pages' access keys: Alt and the underlined letter, from anywhere.
    for (int i = 0; i < r.count(); ++i)
        r.setTabText(i, '&' + r.tabText(i));
}
