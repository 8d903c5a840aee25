// The console panel and Run through the main window, on a scripted session.
#include "basicmemo.h"
#include "commandtable.h"
#include "console.h"
#include "consolecompletion.h"
#include "dynarray.h"
#include "editwindow.h"
#include "fakeeditwindow.h"
#include "fmain.h"
#include "mainwindowfixture.h"
#include "outputpane.h"
#include "paneldock.h"
#include "scriptedsession.h"

#include <QAction>
#include <QFile>
#include <QLabel>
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
            "RUN BP ASK", { waitsWith("Before prompt\r\nName? "), finishedWith("Got: ann\r\n") });
        ASSERT_TRUE(main->connectWith(std::move(owned)));
    }

    TfConsole& console() { return main->console(); }
    QString output() { return console().outputText(); }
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
    // A program open in a fake editor that can be built.
    FakeEditWindow* openProgram()
    {
        FakeEditWindow* editor = addFake("BP", "ASK");
        editor->capabilities = { cpBuild };
        main->activateEditor(editor);
        return editor;
    }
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
// line, and the busy indicator and Stop show only while the command is on.
TEST_F(ConsoleTest, PromptIsAnsweredInlineAndEscapeEndsTheCommand)
{
    connect();
    EXPECT_FALSE(console().stopButton()->isEnabled());
    EXPECT_TRUE(console().busyIndicator()->isHidden());
    type("RUN BP ASK");
    EXPECT_TRUE(console().waiting());
    EXPECT_TRUE(console().stopButton()->isEnabled());
    EXPECT_FALSE(console().busyIndicator()->isHidden());
    EXPECT_TRUE(console().stateLabel()->text().startsWith("Waiting for input"));
    EXPECT_TRUE(output().endsWith("> RUN BP ASK\r\nBefore prompt\r\nName? ")) << output().toStdString();
    type("ann");
    EXPECT_FALSE(console().waiting());
    EXPECT_FALSE(console().stopButton()->isEnabled());
    EXPECT_TRUE(console().busyIndicator()->isHidden());
    EXPECT_TRUE(output().endsWith("Name? ann\r\nGot: ann\r\n")) << output().toStdString();

    type("RUN BP ASK");
    key(Qt::Key_Escape);
    EXPECT_FALSE(console().waiting());
    EXPECT_FALSE(console().running());
    EXPECT_TRUE(output().endsWith("[Ended]\r\n")) << output().toStdString();
    EXPECT_EQ(sessionCalls("End").size(), 1);
    EXPECT_EQ(sessionCalls("Respond"), QStringList({ "Respond ann" }));
    // The wide terminal is asked for once per session.
    EXPECT_EQ(sessionCalls("UseWideTerminal").size(), 1);
}

// Stop and Ctrl+Break end a waiting command; the next line is a command again.
TEST_F(ConsoleTest, StopButtonAndCtrlBreakEndAWaitingCommand)
{
    connect();
    type("RUN BP ASK");
    QTest::mouseClick(console().stopButton(), Qt::LeftButton);
    EXPECT_FALSE(console().waiting());
    type("RUN BP ASK");
    key(Qt::Key_Pause, Qt::ControlModifier);
    EXPECT_FALSE(console().waiting());
    EXPECT_EQ(sessionCalls("End").size(), 2);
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
    EXPECT_TRUE(output().contains("[Ended: the server was asked something else")) << output().toStdString();
}

// Output keeps value marks for the editor's drawing and makes field marks
// and every kind of line break one line end.
TEST_F(ConsoleTest, OutputLinesAndMarksShowAsInTheEditor)
{
    connect();
    session->conversations.insert(
        "LIST X", { finishedWith(QString("a") + ValueMark + "b" + FieldMark + "c\nd") });
    type("LIST X");
    EXPECT_TRUE(output().endsWith(QString("a") + ValueMark + "b\r\nc\r\nd\r\n")) << output().toStdString();
}

TEST_F(ConsoleTest, FullScreenCommandsAreRefusedWithTheWayInstead)
{
    connect();
    const struct {
        const char* command;
        const char* way;
    } rows[] = {
        { "SED BP MAIN", "open the item" },
        { "revise CUSTOMERS", "dictionary editor" },
        { "OFF", "Disconnect" },
    };
    for (const auto& row : rows) {
        type(row.command);
        EXPECT_TRUE(output().contains(row.way)) << row.command << ": " << output().toStdString();
    }
    EXPECT_TRUE(sessionCalls("Begin").isEmpty());
    EXPECT_FALSE(console().running());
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
    // Several choices are listed; the focus stays in the command line.
    console().commandEdit()->setText("LI");
    key(Qt::Key_Tab);
    EXPECT_EQ(console().commandEdit()->text(), "LIST");
    key(Qt::Key_Tab);
    EXPECT_TRUE(output().endsWith("LIST  LISTU\r\n")) << output().toStdString();
}

TEST_F(ConsoleTest, FindCopyAndSaveOutputLocally)
{
    connect();
    session->conversations.insert("LIST X", { finishedWith("one\r\ntwo\r\none again\r\n") });
    type("LIST X");
    console().memo()->setCursorPosition(0, 0);
    EXPECT_TRUE(console().find("one"));
    EXPECT_TRUE(console().find("one"));
    EXPECT_TRUE(console().find("one")); // from the top again
    EXPECT_EQ(console().memo()->GetSelection(), "one");
    EXPECT_FALSE(console().find("three"));

    const QString path = dir.file("output.txt");
    QString error;
    ASSERT_TRUE(console().saveOutputLocal(path, error)) << error.toStdString();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(saved.readAll()), "> LIST X\r\none\r\ntwo\r\none again\r\n");
}

// Run saves and builds through the editor first and runs only a program
// that is ready; a command that waits in the console is ended first, and
// the command line asked for is kept for the item.
TEST_F(ConsoleTest, RunPreparesTheProgramThenRunsItInTheConsole)
{
    connect();
    FakeEditWindow* editor = openProgram();
    EXPECT_TRUE(main->commands().action("run")->isEnabled());
    editor->onAction = [this](int action) {
        if (action == acPrepareRun)
            session->log << "prepare";
    };
    editor->refuseAction = acPrepareRun;
    main->commands().run("run");
    EXPECT_EQ(session->log.filter(QRegularExpression("^(prepare|Begin)")), QStringList({ "prepare" }));
    EXPECT_EQ(main->panelDock().tabBase()->currentWidget(), &main->outputPane());
    EXPECT_TRUE(main->statusBar()->currentMessage().contains("ASK was not run"));

    editor->refuseAction = -1;
    session->conversations.insert("RUN BP ASK a1 'b 2'", session->conversations.value("RUN BP ASK"));
    ui.inputAnswers << QString(" a1 'b 2' ");
    main->commands().run("runDrop");
    EXPECT_EQ(main->panelDock().tabBase()->currentWidget(), &console());
    EXPECT_TRUE(console().waiting());
    main->commands().run("run"); // while the first run waits for its answer
    EXPECT_EQ(session->log.filter(QRegularExpression("^(prepare|Begin|End|Respond)")),
        QStringList({ "prepare", "prepare", "Begin RUN BP ASK a1 'b 2'", "End", "prepare",
            "Begin RUN BP ASK a1 'b 2'" }));
}

TEST_F(ConsoleTest, RunIsRefusedOnAServerWithoutARunCommand)
{
    connect(false);
    EXPECT_TRUE(main->statusBar()->currentMessage().contains("development server"));
    FakeEditWindow* editor = openProgram();
    for (const char* id : { "run", "runDrop" }) {
        QAction* run = main->commands().action(id);
        EXPECT_FALSE(run->isEnabled()) << id;
        EXPECT_TRUE(run->toolTip().contains("development server")) << run->toolTip().toStdString();
    }
    main->runProgram(false);
    EXPECT_FALSE(editor->calls.contains(QString("do %1").arg(acPrepareRun)));
    EXPECT_TRUE(sessionCalls("Begin").isEmpty());
}

} // namespace
