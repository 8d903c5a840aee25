// Commands of the ribbon, the menus and the keys reach the active document
// window through IEditWindow: capabilities first where they exist, and an
// exception inside a window only makes the command do nothing.
#include "mainwindowfixture.h"

#include "commandtable.h"
#include "editwindow.h"
#include "fakeeditwindow.h"
#include "findinfo.h"
#include "fmain.h"
#include "searchresults.h"

#include <QAction>

namespace {

// One case runs a command id against a fake window granted the listed capabilities, then compares
// the fake's log. "can N" records a capability query and "do N ..." records an action with its
// arguments.
struct RouteCase {
    const char* name;
    const char* command;
    QSet<int> granted;
    QStringList expected;
};

// Commands guarded by a capability log "can" first and "do" only when it is granted; unguarded
// commands log "do" straight away. SaveLocal queries 3 but runs 4. loadItem and loadInclude share
// 63. The three mark commands insert one character through action 7, the same action that inserts
// snippet text.
const RouteCase kRoutes[] = {
    { "SaveRefused", "save", {}, { "can 1" } },
    { "SaveGranted", "save", { cpSave }, { "can 1", "do 1" } },
    { "MenuSaveItem", "saveItem", { cpSave }, { "can 1", "do 1" } },
    { "SaveAsRefused", "saveAsRecord", {}, { "can 2" } },
    { "SaveAsGranted", "saveAsRecord", { cpSaveAs }, { "can 2", "do 2" } },
    { "SaveLocal", "saveAsLocal", { cpSaveLocal }, { "can 3", "do 4" } },
    { "QuickPrintRefused", "quickPrint", {}, { "can 4" } },
    { "QuickPrint", "quickPrint", { cpPrint }, { "can 4", "do 16" } },
    // Print leaves the one printer dialog to the window, whose choices it uses.
    { "PrintAsksTheWindowOnly", "print", { cpPrint }, { "can 4", "do 16" } },
    { "BuildAsksNothing", "build", {}, { "do 14" } },
    { "CatalogAsksNothing", "catalog", {}, { "do 15" } },
    { "Cut", "cut", {}, { "do 22" } },
    { "Copy", "copy", {}, { "do 21" } },
    { "Paste", "paste", {}, { "do 23" } },
    { "Undo", "undo", {}, { "do 24" } },
    { "Redo", "redo", {}, { "do 25" } },
    { "IndentBySetting", "indent", {}, { "do 71 3" } },
    { "OutdentBySetting", "outdent", {}, { "do 72 3" } },
    { "Uncomment", "uncomment", {}, { "do 73" } },
    { "Comment", "comment", {}, { "do 74" } },
    { "Format", "format", {}, { "do 70" } },
    { "NextSection", "nextSection", {}, { "do 34" } },
    { "PrevSection", "prevSection", {}, { "do 35" } },
    { "GoTo", "goTo", {}, { "do 31" } },
    { "GoToSection", "goToSection", {}, { "do 30" } },
    { "GoToColumn", "goToColumn", {}, { "do 36" } },
    { "BlockEnd", "blockEnd", {}, { "do 32" } },
    { "BlockStart", "blockStart", {}, { "do 33" } },
    { "LoadWord", "loadWord", {}, { "do 62" } },
    { "LoadItem", "loadItem", {}, { "do 63" } },
    { "LoadInclude", "loadInclude", {}, { "do 63" } },
    { "LoadAll", "loadAll", {}, { "do 64" } },
    { "ValueMark", "valueMark", {}, { QString("do 7 ") + QChar(0xFD) } },
    { "SubValueMark", "subValueMark", {}, { QString("do 7 ") + QChar(0xFC) } },
    { "TextMark", "textMark", {}, { QString("do 7 ") + QChar(0xFB) } },
    { "Close", "close", {}, { "do 3" } },
};

// Runs the MainWindowTest fixture once for each entry of kRoutes.
class CommandRouting : public MainWindowTest, public ::testing::WithParamInterface<RouteCase> { };

} // namespace

// Calls are cleared after the capabilities are set, so calls made while the fake was added and
// activated are not counted.
TEST_P(CommandRouting, ReachesTheActiveWindow)
{
    makeMain();
    FakeEditWindow* window = addFake();
    window->capabilities = GetParam().granted;
    window->calls.clear();
    main->commands().run(GetParam().command);
    EXPECT_EQ(window->calls, GetParam().expected);
}

// Each generated test is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Commands, CommandRouting, ::testing::ValuesIn(kRoutes),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, CommandsGoToTheActiveWindowOnly)
{
    makeMain();
    FakeEditWindow* first = addFake("BP", "ONE");
    FakeEditWindow* second = addFake("BP", "TWO");
    // The fake added last becomes the active window.
    EXPECT_EQ(main->activeEditor(), second);
    main->activateEditor(first);
    first->calls.clear();
    second->calls.clear();
    main->commands().run("cut");
    EXPECT_EQ(first->calls, QStringList { "do 22" });
    EXPECT_TRUE(second->calls.isEmpty());
}

TEST_F(MainWindowTest, WithoutActiveWindowCommandsDoNothing)
{
    makeMain();
    FakeEditWindow* window = addFake();
    // closeEditor leaves the window alive: the test still owns it and deletes it at the end.
    main->closeEditor(window); // forgotten: no active window any more
    window->calls.clear();
    // Runs every command that has an action number. None of them may reach the forgotten window.
    for (const TCommandDef& def : main->commands().commands()) {
        if (def.action != 0)
            main->commands().run(def.id);
    }
    EXPECT_TRUE(window->calls.isEmpty());
    EXPECT_EQ(main->activeEditor(), nullptr);
    delete window;
}

TEST_F(MainWindowTest, ExceptionInsideWindowOnlyMakesCommandDoNothing)
{
    makeMain();
    FakeEditWindow* window = addFake();
    window->throwOn = acCut;
    // doAction returns false when the window throws, and the next action still succeeds through
    // the same router.
    EXPECT_FALSE(main->router().doAction(acCut));
    EXPECT_NO_THROW(main->commands().run("cut"));
    EXPECT_TRUE(main->router().doAction(acCopy));
    // A throw during the capability query stops save before "do 1" is ever logged.
    window->throwOn = cpSave;
    EXPECT_NO_THROW(main->commands().run("save"));
    EXPECT_FALSE(window->calls.contains("do 1"));
}

TEST_F(MainWindowTest, ActivationEnablesSaveBuildAndCatalogByCapability)
{
    makeMain();
    QAction* save = main->commands().action("save");
    QAction* build = main->commands().action("build");
    QAction* catalog = main->commands().action("catalog");
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(build->isEnabled());
    FakeEditWindow* window = addFake();
    window->capabilities = { cpSave, cpBuild };
    main->activateEditor(window);
    // Activating the window sets each button from its capabilities: Build is on and Catalog stays
    // off.
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(build->isEnabled());
    EXPECT_FALSE(catalog->isEnabled());
    // Closing the window leaves the buttons as they were last given.
    delete window;
    EXPECT_EQ(main->activeEditor(), nullptr);
    EXPECT_TRUE(save->isEnabled());
}

TEST_F(MainWindowTest, ActivationOfAFailingWindowLeavesNoActiveWindow)
{
    makeMain();
    FakeEditWindow* window = addFake();
    window->throwOn = cpSave;
    main->activateEditor(window);
    // A throw while the window is being activated leaves no active editor.
    EXPECT_EQ(main->activeEditor(), nullptr);
}

TEST_F(MainWindowTest, SearchPanelActionsAskTheirCapability)
{
    makeMain();
    FakeEditWindow* window = addFake();
    TFindInfo info;
    info.FindText = "CRT";
    const struct {
        int action;
        int capability;
    } cases[] = { { acFind, cpFind }, { acFindUse, cpFindUse }, { acReplace, cpReplace },
        { acReplaceAll, cpReplaceAll } };
    for (const auto& c : cases) {
        window->capabilities.clear();
        window->calls.clear();
        // Without the capability only the query is logged. With it, the action follows, carrying
        // "find" and the search text.
        main->findFromPanel(c.action, info);
        EXPECT_EQ(window->calls, QStringList { QString("can %1").arg(c.capability) });
        window->capabilities = { c.capability };
        window->calls.clear();
        main->findFromPanel(c.action, info);
        EXPECT_EQ(window->calls,
            (QStringList { QString("can %1").arg(c.capability), QString("do %1 find CRT").arg(c.action) }));
    }
}

TEST_F(MainWindowTest, EditorKeys)
{
    makeMain();
    FakeEditWindow* window = addFake();
    window->capabilities = { cpSave, cpSaveAs };
    const struct {
        int key;
        Qt::KeyboardModifiers shift;
        QString call;
        bool consumed;
    } cases[] = {
        { Qt::Key_F2, Qt::NoModifier, "do 1", true },
        { Qt::Key_F2, Qt::ShiftModifier, "do 2", true },
        { Qt::Key_S, Qt::ControlModifier, "do 1", true },
        { Qt::Key_F7, Qt::NoModifier, "do 70", true },
        { Qt::Key_F8, Qt::NoModifier, "do 14", true },
        { Qt::Key_F8, Qt::ShiftModifier, "do 15", true },
        { Qt::Key_F1, Qt::ShiftModifier, "do 75", false },
        { Qt::Key_A, Qt::NoModifier, QString(), false },
    };
    for (const auto& c : cases) {
        window->calls.clear();
        // The key is passed by reference, and editorKey sets it to zero when it consumes it.
        // Shift+F1 reaches the window but does not consume the key.
        int key = c.key;
        main->editorKey(key, c.shift);
        EXPECT_EQ(key == 0, c.consumed) << c.key;
        if (c.call.isEmpty())
            EXPECT_TRUE(window->calls.filter("do").isEmpty());
        else
            EXPECT_TRUE(window->calls.contains(c.call)) << c.call.toStdString();
    }
}

TEST_F(MainWindowTest, SnippetPromptsAskEachNameOnceAndFillEveryPlace)
{
    makeMain();
    FakeEditWindow* window = addFake();
    // One round asks x and y once each, and x fills both of its places.
    ui.promptAnswers = { QStringList { "1", "2" } };
    main->insertSnippet("A={x} B={y} C={x}");
    ASSERT_EQ(ui.promptRounds.size(), 1);
    ASSERT_EQ(ui.promptRounds[0].size(), 2);
    EXPECT_EQ(ui.promptRounds[0][0].PromptName, "x");
    EXPECT_EQ(ui.promptRounds[0][1].PromptName, "y");
    EXPECT_TRUE(window->calls.contains("do 7 A=1 B=2 C=1"));

    window->calls.clear();
    // A nullopt answer cancels the prompt round, so nothing is inserted.
    ui.promptAnswers = { std::nullopt };
    main->insertSnippet("A={x}");
    EXPECT_TRUE(window->calls.filter("do 7").isEmpty());

    // Text without braces is inserted as it stands, with no prompt.
    main->insertSnippet("plain text");
    EXPECT_TRUE(window->calls.contains("do 7 plain text"));
}

TEST_F(MainWindowTest, GoToValueAsksForANumber)
{
    makeMain();
    FakeEditWindow* window = addFake();
    // "3" goes to the window as "do 37 3". "x" gives the message. The empty answer does nothing
    // and shows nothing.
    ui.inputAnswers = { QString("3"), QString("x"), QString() };
    main->commands().run("goToValue");
    main->commands().run("goToValue");
    main->commands().run("goToValue");
    EXPECT_EQ(window->calls.filter("do 37"), QStringList { "do 37 3" });
    EXPECT_EQ(ui.messages, QStringList { "Please enter a valid number" });
    // Input prompts are logged as title and prompt joined with "|".
    EXPECT_EQ(ui.inputs.first(), "Torvane|Value Number");
}

TEST_F(MainWindowTest, SearchResultLineGoesToThatLine)
{
    makeMain();
    FakeEditWindow* window = addFake();
    // Rows start with "line:". Clicking row 0 sends its leading 12 as "do 31 12", even though the
    // row's text holds another colon.
    main->showReferences({ "12: CRT 'a:b'", "40: X = 1" });
    window->calls.clear();
    emit main->searchResults().cellClicked(0, 1);
    EXPECT_EQ(window->calls, QStringList { "do 31 12" });
}

TEST_F(MainWindowTest, CharacterInsertsTheCodeTyped)
{
    makeMain();
    FakeEditWindow* window = addFake();
    const struct {
        const char* typed;
        QString inserted; // empty: "Please enter a valid number"
    } cases[] = { { "65", "A" }, { "253", QString(QChar(0xFD)) }, { "0", {} }, { "abc", {} } };
    for (const auto& c : cases) {
        window->calls.clear();
        ui.messages.clear();
        ui.inputAnswers = { QString(c.typed) };
        main->commands().run("character");
        if (c.inserted.isEmpty()) {
            EXPECT_EQ(ui.messages, QStringList { "Please enter a valid number" }) << c.typed;
            EXPECT_TRUE(window->calls.isEmpty());
        } else {
            EXPECT_EQ(window->calls, QStringList { "do 7 " + c.inserted }) << c.typed;
        }
    }
    EXPECT_EQ(ui.inputs.last(), "Torvane|Decimal Value of Character");
}

// The name dialogs start from the active window's file and item.
TEST_F(MainWindowTest, NameDialogsStartWithTheActiveWindowsNames)
{
    makeMain();
    QStringList started;
    // Records the file and item each dialog starts with, then returns false so nothing opens.
    main->askItemName = [&started](QString& file, QString& item, bool) {
        started << file + " " + item;
        return false;
    };
    main->commands().run("valueGrid");
    main->commands().run("openEdit");
    main->commands().run("dictionary");
    // valueGrid and openEdit use askItemName. dictionary asks through an input prompt whose start
    // is logged in inputStarts. With no window, everything starts empty.
    EXPECT_EQ(started, (QStringList { " ", " " })); // no window: nothing to offer
    EXPECT_EQ(ui.inputStarts, QStringList { "" });

    started.clear();
    ui.inputStarts.clear();
    addFake("BP", "PROG");
    main->commands().run("valueGrid");
    main->commands().run("openEdit");
    main->commands().run("dictionary");
    // With an active window, both dialogs start from its file and item, and the dictionary prompt
    // from its file alone.
    EXPECT_EQ(started, (QStringList { "BP PROG", "BP PROG" }));
    EXPECT_EQ(ui.inputStarts, QStringList { "BP" });
}
