// The console panel and Run through the main window, on a scripted session.
#include "commandtable.h"
#include "console.h"
#include "consolecompletion.h"
#include "dynarray.h"
#include "editwindow.h"
#include "fakeeditwindow.h"
#include "fmain.h"
#include "mainwindowfixture.h"
#include "paneldock.h"
#include "scriptedsession.h"

#include <QAction>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

namespace {

TCommandStep waitsWith(const QString& prompt)
{
    TCommandStep step;
    step.Output = prompt;
    step.WaitingForInput = true;
    return step;
}

TCommandStep finishedWith(const QString& output)
{
    TCommandStep step;
    step.Output = output;
    return step;
}

class ConsoleTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        makeMain();
    }

    // Connects to a scripted OpenQM account; `runs`: its VOC has RUN.
    void connect(bool runs = true, const QString& host = "srv1")
    {
        auto owned = std::make_unique<ScriptedSession>(dbOpenQM, host);
        session = owned.get();
        session->openableFiles = { "BP" };
        if (runs)
            session->records.insert("VOC/RUN", marks("V^RUN"));
        session->selectResults.insert(TConsoleCompletion::CommandQuery(dbOpenQM), marks("LIST^LISTU^SORT"));
        session->fileLists.insert(flRegular, marks("BP^CUSTOMERS"));
        session->conversations.insert(
            "RUN BP ASK", { waitsWith("Before prompt\r\nName? "), finishedWith("Got: ann") });
        ASSERT_TRUE(main->connectWith(std::move(owned)));
    }

    TfConsole& console() { return main->console(); }
    void type(const QString& line)
    {
        console().commandEdit()->setText(line);
        QTest::keyClick(console().commandEdit(), Qt::Key_Return);
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(console().commandEdit(), Qt::Key(key), modifiers);
    }
    QStringList sessionCalls(const QString& prefix) const { return session->log.filter(prefix); }
};

TEST_F(ConsoleTest, KeyAndToolsButtonShowThePanelBesideOutput)
{
    connect();
    QTabWidget* bottom = main->panelDock().tabBase();
    ASSERT_GE(bottom->indexOf(&console()), 0);
    EXPECT_EQ(bottom->tabText(bottom->indexOf(&console())), "Console");
    EXPECT_EQ(main->commands().commandForKey(QKeySequence(Qt::CTRL | Qt::Key_QuoteLeft)), "console");
    main->commands().run("console");
    EXPECT_EQ(bottom->currentWidget(), &console());
}

// The prompt shows in the output, the next line answers it on the same
// line, and the busy indicator and Stop show only while the command waits.
TEST_F(ConsoleTest, PromptIsAnsweredInlineAndEscapeEndsTheCommand)
{
    connect();
    EXPECT_FALSE(console().stopButton()->isEnabled());
    type("RUN BP ASK");
    EXPECT_TRUE(console().waiting());
    EXPECT_TRUE(console().stopButton()->isEnabled());
    EXPECT_FALSE(console().busyIndicator()->isHidden());
    EXPECT_TRUE(console().outputText().endsWith("Before prompt\nName? "))
        << console().outputText().toStdString();
    type("ann");
    EXPECT_FALSE(console().waiting());
    EXPECT_FALSE(console().stopButton()->isEnabled());
    EXPECT_TRUE(console().busyIndicator()->isHidden());
    EXPECT_TRUE(console().outputText().contains("Name? ann\nGot: ann\n"))
        << console().outputText().toStdString();

    type("RUN BP ASK");
    key(Qt::Key_Escape);
    EXPECT_FALSE(console().waiting());
    EXPECT_EQ(sessionCalls("End").size(), 1);
    EXPECT_EQ(sessionCalls("Respond"), QStringList({ "Respond ann" }));
    EXPECT_EQ(sessionCalls("UseWideTerminal").size(), 1);
}

TEST_F(ConsoleTest, StopButtonEndsAWaitingCommand)
{
    connect();
    type("RUN BP ASK");
    QTest::mouseClick(console().stopButton(), Qt::LeftButton);
    EXPECT_FALSE(console().waiting());
    EXPECT_EQ(sessionCalls("End").size(), 1);
    type("DATE");
    EXPECT_EQ(session->log.last(), "Begin DATE");
}

// A line typed as an answer after the command was ended by another request
// (the server ends it then) is not run as a command of its own.
TEST_F(ConsoleTest, AnswerToACommandEndedMeanwhileIsNotRunAsACommand)
{
    connect();
    type("RUN BP ASK");
    TCommandStep ignored;
    session->EndCommand(ignored);
    type("DELETE.FILE BP");
    EXPECT_EQ(sessionCalls("Begin"), QStringList({ "Begin RUN BP ASK" }));
    EXPECT_EQ(console().commandEdit()->text(), "DELETE.FILE BP");
    EXPECT_FALSE(console().running());
}

TEST_F(ConsoleTest, FullScreenCommandIsRefusedWithTheWayInstead)
{
    connect();
    type("SED BP MAIN");
    EXPECT_TRUE(console().outputText().contains("open the item")) << console().outputText().toStdString();
    EXPECT_TRUE(sessionCalls("Begin").isEmpty());
}

TEST_F(ConsoleTest, HistoryIsKeptPerAccountBetweenRuns)
{
    connect();
    type("COUNT BP");
    type("LIST BP");
    key(Qt::Key_Up);
    EXPECT_EQ(console().commandEdit()->text(), "LIST BP");
    key(Qt::Key_Up);
    EXPECT_EQ(console().commandEdit()->text(), "COUNT BP");
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(console().commandEdit()->text(), "");

    main.reset();
    makeMain();
    connect();
    key(Qt::Key_Up);
    EXPECT_EQ(console().commandEdit()->text(), "LIST BP");

    main.reset();
    makeMain();
    connect(true, "other-host");
    key(Qt::Key_Up);
    EXPECT_EQ(console().commandEdit()->text(), "");
}

TEST_F(ConsoleTest, TabCompletesVerbsAndFileNamesOfTheAccount)
{
    connect();
    console().commandEdit()->setText("so");
    key(Qt::Key_Tab);
    EXPECT_EQ(console().commandEdit()->text(), "SORT ");
    console().commandEdit()->setText("SORT cu");
    key(Qt::Key_Tab);
    EXPECT_EQ(console().commandEdit()->text(), "SORT CUSTOMERS ");
}

// Run saves and builds through the editor first and runs only a program
// that is ready; the command line asked for is kept for the item.
TEST_F(ConsoleTest, RunPreparesTheProgramThenRunsItInTheConsole)
{
    connect();
    FakeEditWindow* editor = addFake("BP", "ASK");
    editor->capabilities = { cpBuild };
    editor->refuseAction = acPrepareRun;
    main->commands().run("run");
    EXPECT_TRUE(editor->calls.contains(QString("do %1").arg(acPrepareRun)));
    EXPECT_TRUE(sessionCalls("Begin").isEmpty());

    editor->refuseAction = -1;
    session->conversations.insert("RUN BP ASK a1 'b 2'", session->conversations.value("RUN BP ASK"));
    ui.inputAnswers << QString("a1 'b 2'");
    main->commands().run("runDrop");
    EXPECT_EQ(sessionCalls("Begin"), QStringList({ "Begin RUN BP ASK a1 'b 2'" }));
    EXPECT_EQ(main->panelDock().tabBase()->currentWidget(), &console());
    EXPECT_TRUE(console().waiting());
    type("ann");
    main->commands().run("run");
    EXPECT_EQ(sessionCalls("Begin").last(), "Begin RUN BP ASK a1 'b 2'");
}

TEST_F(ConsoleTest, RunIsRefusedOnAServerWithoutARunCommand)
{
    connect(false);
    QAction* run = main->commands().action("run");
    EXPECT_FALSE(run->isEnabled());
    EXPECT_TRUE(run->toolTip().contains("development server")) << run->toolTip().toStdString();
    EXPECT_TRUE(main->statusBar()->currentMessage().contains("development server"));
    FakeEditWindow* editor = addFake("BP", "ASK");
    editor->capabilities = { cpBuild };
    main->runProgram(false);
    EXPECT_FALSE(editor->calls.contains(QString("do %1").arg(acPrepareRun)));
    EXPECT_TRUE(sessionCalls("Begin").isEmpty());
}

} // namespace
