// The console and Run against the development server running in this
// process: the server's own verbs run in the console, the question a verb
// asks is answered by the next line typed, a report reads as a table, and
// Run stays off on a server that does not run programs.
#include "console.h"
#include "demoaccountwindows.h"
#include "editorform.h"
#include "outputpane.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

namespace {

class ConsoleOnDevServer : public DemoAccountWindows {
protected:
    TfConsole& console() { return main->console(); }
    void type(const QString& line)
    {
        console().commandEdit()->setText(line);
        QTest::keyClick(console().commandEdit(), Qt::Key_Return);
    }
    bool fileExists(const QString& name) const
    {
        return QFileInfo::exists(server.root() + "/accounts/DEMO/" + name);
    }
};

TEST_P(ConsoleOnDevServer, TheQuestionOfAVerbIsAnsweredOrEnded)
{
    main->showConsole();
    type("CREATE.FILE");
    ASSERT_TRUE(console().waiting()) << console().outputText().toStdString();
    EXPECT_TRUE(console().outputText().endsWith("> CREATE.FILE\r\nFile name: "))
        << console().outputText().toStdString();
    type("WORK");
    EXPECT_FALSE(console().waiting());
    EXPECT_TRUE(console().outputText().contains("File name: WORK\r\n"))
        << console().outputText().toStdString();
    EXPECT_TRUE(fileExists("WORK"));

    // Ended before the answer: nothing is deleted, and the session is in
    // step for the next command.
    type("DELETE.FILE");
    ASSERT_TRUE(console().waiting());
    QTest::keyClick(console().commandEdit(), Qt::Key_Escape);
    EXPECT_FALSE(console().waiting());
    EXPECT_FALSE(console().running());
    EXPECT_TRUE(fileExists("WORK"));
    type("COUNT CUSTOMERS");
    EXPECT_TRUE(console().outputText().contains("6 record(s) counted"))
        << console().outputText().toStdString();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
}

// Five columns wider than a terminal's 80: each customer on one line under
// one heading, as the wide unpaged terminal gives them.
TEST_P(ConsoleOnDevServer, AListOfFiveColumnsReadsAsATable)
{
    type("LIST CUSTOMERS NAME CITY COUNTRY BALANCE JOINED");
    const QStringList lines = console().outputText().split("\r\n");
    const QStringList headings
        = lines.filter(QRegularExpression("Name\\.* +City\\.* +Country\\.* +Balance\\.* +Joined"));
    EXPECT_EQ(headings.size(), 1) << console().outputText().toStdString();
    const QStringList ashworth = lines.filter("Ashworth Trading");
    ASSERT_EQ(ashworth.size(), 1) << console().outputText().toStdString();
    EXPECT_TRUE(ashworth.first().contains(QRegularExpression("Leeds +\\S.* +12500\\.75 ")))
        << ashworth.first().toStdString();
}

// Verbs and file names come from the account's VOC.
TEST_P(ConsoleOnDevServer, TabCompletesFromTheAccount)
{
    const struct {
        const char* typed;
        const char* completed;
    } rows[] = {
        { "li", "LIST " },
        { "LIST CUSTO", "LIST CUSTOMERS " },
        { "COUNT CI", "COUNT CITIES " },
        { "DAILY.", "DAILY.CHECK " },
    };
    for (const auto& row : rows) {
        console().commandEdit()->setText(row.typed);
        QTest::keyClick(console().commandEdit(), Qt::Key_Tab);
        EXPECT_EQ(console().commandEdit()->text(), row.completed) << row.typed;
    }
}

TEST_P(ConsoleOnDevServer, RunIsOffWithItsReasonAndBuildsNothing)
{
    main->openForEdit("BP", "HELLO");
    ASSERT_NE(dynamic_cast<TfEditorForm*>(main->activeEditor()), nullptr);
    ASSERT_TRUE(main->commands().action("build")->isEnabled());
    for (const char* id : { "run", "runDrop" }) {
        QAction* run = main->commands().action(id);
        EXPECT_FALSE(run->isEnabled()) << id;
        EXPECT_TRUE(run->toolTip().contains("development server")) << run->toolTip().toStdString();
    }
    main->outputPane().clearOutput();
    main->runProgram(false);
    EXPECT_TRUE(main->statusBar()->currentMessage().contains("development server"))
        << main->statusBar()->currentMessage().toStdString();
    EXPECT_TRUE(main->outputPane().toPlainText().isEmpty()) << main->outputPane().toPlainText().toStdString();
    EXPECT_FALSE(console().outputText().contains("RUN")) << console().outputText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Demo, ConsoleOnDevServer, ::testing::Values(TRoute::Interface),
    [](const ::testing::TestParamInfo<TRoute>& info) { return RouteName(info.param); });

} // namespace
