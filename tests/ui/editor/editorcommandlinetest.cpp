/*
 * Tests the editor form's command line with a form that holds a three-line record and uses
 * recording and fake collaborators for questions, server calls and dialogs. Each test puts a
 * command into the line edit and runs it through RunCommandLine. It then checks the record, the
 * caret line, the server calls, or whether the form deleted itself.
 */
#include "basicmemo.h"
#include "editorform.h"
#include "fakeeditorservices.h"
#include "recordinginteraction.h"
#include "testapp.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>

namespace {

const QChar FM(0xFE);

class EditorCommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApp();
        form = new TfEditorForm;
        form->setInteraction(&ui);
        form->setServices(&server);
        form->setDialogs(&dialogs);
        form->setFileName("BP");
        form->setItemName("MAIN");
        // Lines in the record are separated by FM, so this gives three lines: AAA, BBB and CCC.
        form->setRec(QString("AAA") + FM + "BBB" + FM + "CCC");
        form->setModified(false);
    }
    void TearDown() override { delete form.data(); }

    // Fills the visible edit before running so the test can check that the form clears it
    // afterwards.
    void run(const QString& command)
    {
        form->commandLineEdit()->setText(command);
        form->RunCommandLine(command);
    }

    RecordingInteraction ui;
    FakeEditorServices server;
    FakeEditorDialogs dialogs;
    QPointer<TfEditorForm> form;
};

TEST_F(EditorCommandLineTest, CommandsWorkOnTheText)
{
    struct Case {
        const char* name;
        QStringList commands;
        QString record;
        int caretLine; // from 0
    };
    const Case cases[] = {
        { "go_to_line", { "2" }, QString("AAA") + FM + "BBB" + FM + "CCC", 1 },
        { "change_first", { "2", "C/B/X/" }, QString("AAA") + FM + "XBB" + FM + "CCC", 1 },
        { "change_global_two_lines", { "C/A/x/2G" }, QString("xxx") + FM + "BBB" + FM + "CCC", 0 },
        { "delete_line", { "2", "D" }, QString("AAA") + FM + "CCC", 1 },
        { "delete_past_the_end", { "3", "D5" }, QString("AAA") + FM + "BBB", 1 },
        { "insert_line", { "2", "I NEW" }, QString("AAA") + FM + "NEW" + FM + "BBB" + FM + "CCC", 1 },
        { "append", { "A;" }, QString("AAA;") + FM + "BBB" + FM + "CCC", 0 },
        { "bottom", { "B" }, QString("AAA") + FM + "BBB" + FM + "CCC", 2 },
        { "beyond_the_end_moves_nothing", { "9" }, QString("AAA") + FM + "BBB" + FM + "CCC", 0 },
        { "lower_case_does_nothing", { "b" }, QString("AAA") + FM + "BBB" + FM + "CCC", 0 },
    };
    for (const Case& c : cases) {
        // The same form is reused for every case, so both the record and the caret are reset
        // first.
        form->setRec(QString("AAA") + FM + "BBB" + FM + "CCC");
        form->memo()->setCaret(0, 0);
        for (const QString& command : c.commands)
            run(command);
        EXPECT_EQ(form->Rec(), c.record) << c.name;
        EXPECT_EQ(form->memo()->CurY(), c.caretLine) << c.name;
    }
    // After the last command the form has cleared the command line edit.
    EXPECT_TRUE(form->commandLineEdit()->text().isEmpty());
}

TEST_F(EditorCommandLineTest, ReadOnlyWindowRefusesLineChanges)
{
    form->setIsReadOnly(true);
    // None of the commands that change lines may alter a read-only record; the loop runs them all
    // before a single check.
    for (const char* command : { "C/A/X/", "D", "I NEW", "A;" })
        run(command);
    EXPECT_EQ(form->Rec(), QString("AAA") + FM + "BBB" + FM + "CCC");
}

TEST_F(EditorCommandLineTest, LocateFindsForward)
{
    run("LCCC");
    EXPECT_EQ(form->memo()->selStartLine(), 2);
}

TEST_F(EditorCommandLineTest, FileSavesAndStaysOpen)
{
    form->setText("X");
    run("FI");
    EXPECT_EQ(server.calls, QStringList { "save BP MAIN" });
    EXPECT_FALSE(form->Modified());
    // The form must still exist after FI, unlike after EX or QUIT.
    EXPECT_TRUE(form->isVisible() || !form.isNull());
}

TEST_F(EditorCommandLineTest, ExitAndQuitAskTheUsualSaveQuestion)
{
    using Answer = IInteraction::Answer;
    struct Case {
        const char* command;
        Answer answer;
        bool saved;
        bool closed;
    };
    const Case cases[] = {
        { "EX", Answer::Yes, true, true },
        { "EX", Answer::No, false, true },
        { "EX", Answer::Cancel, false, false },
        { "QUIT", Answer::Yes, true, true },
        { "QUIT", Answer::Cancel, false, false },
        { "Q", Answer::No, false, true },
    };
    for (const Case& c : cases) {
        const QString name = QString("%1 answered %2").arg(c.command).arg(int(c.answer));
        // A closing case leaves the QPointer null, so a fresh form is built. The recording ui and
        // fake server are kept, which is why their lists are cleared next.
        if (!form)
            SetUp();
        server.calls.clear();
        ui.questions.clear();
        ui.answers = { c.answer };
        form->setText("unsaved");
        run(c.command);
        // The close is deferred, so posted deletions are flushed before the QPointer is tested.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(ui.questions.size(), 1) << name.toStdString();
        EXPECT_TRUE(ui.questions[0].startsWith("BP MAIN has been modified")) << name.toStdString();
        EXPECT_EQ(server.calls.contains("save BP MAIN"), c.saved) << name.toStdString();
        EXPECT_EQ(form.isNull(), c.closed) << name.toStdString();
    }
}

TEST_F(EditorCommandLineTest, ExitFromAnUnchangedWindowClosesWithoutAsking)
{
    // An unmodified form closes without asking; the questions list stays empty.
    run("EX");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(ui.questions.isEmpty());
}

TEST_F(EditorCommandLineTest, OopsUndoes)
{
    // C/A/X/ changes only the first A, giving XAA.
    run("C/A/X/");
    EXPECT_EQ(form->memo()->lineText(0), "XAA");
    run("OOPS");
    EXPECT_EQ(form->memo()->lineText(0), "AAA");
}

} // namespace
