// Opening document windows through the development manager, and the close
// query over the open windows.
#include "mainwindowfixture.h"
#include "commandtable.h"
#include "devmanager.h"

#include "editwindow.h"
#include "fakeeditwindow.h"
#include "fmain.h"
#include "scriptedsession.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QStatusBar>
#include <QDockWidget>
#include <QFontMetrics>
#include <QCoreApplication>
#include <QTabWidget>

#include "paneldock.h"
#include "pinnedform.h"
#include "tabgroups.h"

#include <QToolButton>

namespace {

QChar fm() { return QChar(0xFE); }

} // namespace

TEST_F(MainWindowTest, OpeningAnOpenItemOpensNothingNew)
{
    makeMain();
    connectScripted();
    session->records.insert("BP/PROG", "CRT 1");
    main->openForEdit("BP", "PROG");
    ASSERT_EQ(created.size(), 1);
    session->log.clear();
    main->openForEdit("BP", "PROG");
    main->openReadOnly("BP", "PROG");
    EXPECT_EQ(created.size(), 1);
    EXPECT_EQ(main->editors().count(), 1);
    EXPECT_TRUE(session->log.filter("Read").isEmpty());
    EXPECT_EQ(created[0]->calls.count("setActive"), 2);
    // Names compare exactly: another case is another item.
    main->openForEdit("bp", "PROG");
    EXPECT_EQ(main->editors().count(), 1); // "bp" cannot be opened by this session
    main->openForEdit("BP", "prog");
    EXPECT_EQ(main->editors().count(), 2);
}

TEST_F(MainWindowTest, LockedItemOpensReadOnly)
{
    makeMain();
    connectScripted();
    session->records.insert("BP/PROG", "CRT 1");
    session->lockedBy.insert("BP/PROG", "jane");
    main->openForEdit("BP", "PROG");
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created[0]->windowTitle(), "PROG (Read only)");
    EXPECT_EQ(ui.messages, QStringList { "This record is locked by user jane. Opening Read Only" });
    EXPECT_EQ(main->tabGroups().tabMain()->tabText(0), "PROG (Read only)");
    EXPECT_EQ(main->tabGroups().tabMain()->tabToolTip(0), "BP PROG");
}

TEST_F(MainWindowTest, ItemThatCannotBeOpenedOpensNoWindow)
{
    makeMain();
    connectScripted();
    main->openForEdit("NOFILE", "X");
    EXPECT_TRUE(created.isEmpty());
    EXPECT_EQ(ui.messages, QStringList { "Cannot open file NOFILE" });
}

TEST_F(MainWindowTest, RealEditorGetsTheRecordAsLinesAndSavesIt)
{
    makeMain(true);
    connectScripted();
    session->records.insert("BP/PROG", QString("CRT 1") + fm() + "END");
    main->openForEdit("BP", "PROG");
    ASSERT_EQ(main->editors().count(), 1);
    IEditWindow* editor = main->activeEditor();
    ASSERT_NE(editor, nullptr);
    QString file, item;
    EXPECT_TRUE(editor->fetch(fcFileName, file));
    EXPECT_TRUE(editor->fetch(fcItemName, item));
    EXPECT_EQ(file + "/" + item, "BP/PROG");
    main->router().doAction(acInsertText, QString("* changed\n"));
    main->save();
    EXPECT_TRUE(session->log.contains("Write BP PROG keep")) << session->log.join("|").toStdString();
    EXPECT_TRUE(session->records.value("BP/PROG").endsWith(QString("CRT 1") + fm() + "END"));
}

// The close query: each window answers canClose in order; the first refusal
// keeps every window open and asks no further window.
TEST_F(MainWindowTest, CloseQueryStopsAtTheFirstRefusal)
{
    makeMain();
    FakeEditWindow* first = addFake("BP", "ONE");
    FakeEditWindow* second = addFake("BP", "TWO");
    first->closeAnswer = false;
    EXPECT_FALSE(main->closeQuery());
    EXPECT_EQ(first->calls.count("canClose"), 1);
    EXPECT_EQ(second->calls.count("canClose"), 0);
    first->closeAnswer = true;
    EXPECT_TRUE(main->closeQuery());
    EXPECT_EQ(second->calls.count("canClose"), 1);
    // Once answered yes, closing is allowed without asking again.
    second->closeAnswer = false;
    EXPECT_TRUE(main->closeQuery());
}

TEST_F(MainWindowTest, ClosingTheMainWindowTellsEveryWindow)
{
    makeMain();
    FakeEditWindow* first = addFake("BP", "ONE");
    FakeEditWindow* second = addFake("BP", "TWO");
    QCloseEvent event;
    QCoreApplication::sendEvent(main.get(), &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_TRUE(first->calls.contains(QString("do %1").arg(acClosing)));
    EXPECT_TRUE(second->calls.contains(QString("do %1").arg(acClosing)));
}

TEST_F(MainWindowTest, WindowThatRaisesOnCloseQueryRefuses)
{
    makeMain();
    FakeEditWindow* window = addFake();
    window->throwOnCanClose = true;
    QCloseEvent event;
    QCoreApplication::sendEvent(main.get(), &event);
    EXPECT_FALSE(event.isAccepted());
}

namespace {

struct CloseCase {
    const char* name;
    IInteraction::Answer answer;
    bool mayClose;
    bool written;
};

const CloseCase kCloseCases[] = {
    { "YesSavesAndCloses", IInteraction::Answer::Yes, true, true },
    { "NoClosesWithoutSaving", IInteraction::Answer::No, true, false },
    { "CancelKeepsEverythingOpen", IInteraction::Answer::Cancel, false, false },
};

class CloseQuestion : public MainWindowTest, public ::testing::WithParamInterface<CloseCase> { };

} // namespace

// A modified source editor asks Yes/No/Cancel; the answer decides whether
// the program may close, and the second window is asked only after a yes
// or no.
TEST_P(CloseQuestion, ModifiedEditorDecides)
{
    makeMain(true);
    connectScripted();
    session->records.insert("BP/ONE", "CRT 1");
    main->openForEdit("BP", "ONE");
    FakeEditWindow* other = addFake("BP", "TWO");
    main->activateEditor(main->editors().items().first());
    main->router().doAction(acInsertText, QString("* changed\n"));
    session->log.clear();
    ui.answers = { GetParam().answer };
    EXPECT_EQ(main->closeQuery(), GetParam().mayClose);
    EXPECT_EQ(ui.questions.size(), 1);
    EXPECT_EQ(session->log.filter("Write").size(), GetParam().written ? 1 : 0);
    EXPECT_EQ(other->calls.count("canClose"), GetParam().mayClose ? 1 : 0);
    EXPECT_EQ(main->editors().count(), 2);
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseQuestion, ::testing::ValuesIn(kCloseCases),
    [](const auto& info) { return std::string(info.param.name); });

// An account without the development interface keeps no history: the
// status line says why and no empty error box comes up.
TEST_F(MainWindowTest, HistoryWithoutTheInterfaceSaysWhy)
{
    makeMain();
    connectScripted();
    main->openHistory("BP", "PROG");
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
    EXPECT_EQ(main->statusBar()->currentMessage(), TDevManager::NoInterfaceReason());
}

TEST_F(MainWindowTest, SecondTabGroupTakesPagesAndGivesThemBack)
{
    makeMain();
    addFake("BP", "ONE");
    FakeEditWindow* two = addFake("BP", "TWO");
    two->setMinimumWidth(900); // a document that asks for much room
    main->resize(1024, 700);
    main->show();
    TTabGroups& tabs = main->tabGroups();
    EXPECT_EQ(main->commands().action("secondTabs")->text(), "Open Second Tabgroup");
    main->toggleSecondTabGroup();
    EXPECT_TRUE(tabs.tabSecond()->isVisible());
    EXPECT_EQ(main->commands().action("secondTabs")->text(), "Close Second Tabgroup");
    tabs.moveToOther(two);
    QCoreApplication::processEvents();
    EXPECT_LE(main->width(), 1024); // the window never grows for its groups
    EXPECT_EQ(tabs.tabSecond()->count(), 1);
    EXPECT_EQ(tabs.tabMain()->count(), 1);
    main->toggleSecondTabGroup();
    EXPECT_FALSE(tabs.tabSecond()->isVisible());
    EXPECT_EQ(main->commands().action("secondTabs")->text(), "Open Second Tabgroup");
    EXPECT_LE(main->width(), 1024);
    EXPECT_EQ(tabs.tabMain()->count(), 2);
    EXPECT_EQ(tabs.tabMain()->widget(1), two);
    // New windows always open in the main group.
    main->toggleSecondTabGroup();
    FakeEditWindow* three = addFake("BP", "THREE");
    EXPECT_EQ(tabs.tabMain()->indexOf(three), 2);
    // From the keyboard: the active document goes over and back.
    main->commands().run("moveToOtherTabs");
    EXPECT_EQ(tabs.tabSecond()->indexOf(three), 0);
    main->commands().run("moveToOtherTabs");
    EXPECT_EQ(tabs.tabMain()->indexOf(three), 2);
}

// Auto Hide collapses a side group to its tabs; it shows while the mouse is
// over it and collapses when the mouse leaves; pinning again keeps it shown.
TEST_F(MainWindowTest, AutoHideCollapsesASideGroupAndHoverShowsIt)
{
    makeMain();
    main->resize(1024, 700);
    auto* panel = new TPinnedForm;
    panel->setWindowTitle("Explorer");
    TPanelDock& dock = main->panelDock();
    dock.dockPanel(panel, dock.tabLeft(), 220);
    panel->endDock(dock.tabLeft());
    main->show();
    QCoreApplication::processEvents();
    QDockWidget* side = dock.dockOf(dock.tabLeft());
    const int shown = side->width();
    ASSERT_GT(shown, 100);

    panel->pinButton()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dock.autoHidden(dock.tabLeft()));
    EXPECT_LT(side->width(), 60);

    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(side, &enter);
    QCoreApplication::processEvents();
    EXPECT_GT(side->width(), 100);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(side, &leave);
    QCoreApplication::processEvents();
    EXPECT_LT(side->width(), 60);

    // Pinned again: shown for good.
    QCoreApplication::sendEvent(side, &enter);
    panel->pinButton()->click();
    QCoreApplication::sendEvent(side, &leave);
    QCoreApplication::processEvents();
    EXPECT_FALSE(dock.autoHidden(dock.tabLeft()));
    EXPECT_GT(side->width(), 100);
}

TEST_F(MainWindowTest, PinButtonShowsOnlyInTheSideGroups)
{
    makeMain();
    auto* panel = new TPinnedForm;
    main->panelDock().dockPanel(panel, main->panelDock().tabLeft());
    panel->endDock(main->panelDock().tabLeft());
    EXPECT_TRUE(panel->ShowPin());
    panel->endDock(main->tabGroups().tabMain());
    EXPECT_FALSE(panel->ShowPin());
    EXPECT_FALSE(panel->pinButton()->isVisibleTo(panel));
    panel->endDock(main->panelDock().tabRight());
    EXPECT_TRUE(panel->ShowPin());
}

// A compiler message leads to its item: its open window comes to the front,
// or the item opens; then the caret goes to the line.
TEST_F(MainWindowTest, OpenAtLineShowsTheOpenWindowOrOpensTheItem)
{
    makeMain();
    connectScripted();
    session->records.insert("BP/PROG", "CRT 1");
    session->records.insert("BP/OTHER", "CRT 2");
    main->openForEdit("BP", "PROG");
    main->openForEdit("BP", "OTHER");
    ASSERT_EQ(created.size(), 2);
    ASSERT_EQ(main->tabGroups().tabMain()->currentWidget(), created[1]);

    main->openAtLine("BP", "PROG", 9);
    EXPECT_EQ(main->tabGroups().tabMain()->currentWidget(), created[0]);
    EXPECT_TRUE(created[0]->calls.contains("do 31 9")) << created[0]->calls.join('|').toStdString();
    EXPECT_FALSE(created[1]->calls.contains("do 31 9"));

    session->records.insert("BP/THIRD", "CRT 3");
    main->openAtLine("BP", "THIRD", 0); // no line: only opened
    ASSERT_EQ(created.size(), 3);
    EXPECT_EQ(main->tabGroups().tabMain()->currentWidget(), created[2]);
    EXPECT_TRUE(created[2]->calls.filter("do 31").isEmpty());
}

namespace {

// A long name gives way in its middle; the modified marker is never cut.
TEST(TabTexts, LongNamesKeepTheirMarker)
{
    const QFontMetrics metrics(QApplication::font());
    const QString longName = "CUSTOMER.MONTHLY.STATEMENT.REPORT.WITH.A.VERY.LONG.NAME.INDEED";
    const QString shown = TTabGroups::tabText(longName + " *", metrics);
    EXPECT_TRUE(shown.endsWith(" *")) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith("CUST")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_LT(shown.size(), longName.size());
    EXPECT_EQ(TTabGroups::tabText("HELLO *", metrics), "HELLO *");
    EXPECT_EQ(TTabGroups::tabText("HELLO", metrics), "HELLO");
}

} // namespace
