// The command console's rules: refused commands, names on a command line,
// the history walk, completion and the running of commands on a session.
#include "consolecommands.h"
#include "consolecompletion.h"
#include "consolehistory.h"
#include "consolerunner.h"
#include "dynarray.h"
#include "scriptedsession.h"

#include <gtest/gtest.h>

namespace {

// Each line goes through ConsoleCommands::Refusal on its own. A refused line must yield text
// containing the given piece, and an allowed line must yield an empty string. The second case
// shows that leading spaces and lower case do not get a command past the check. EDITOR.NOTES shows
// that a verb merely starting with a refused word still runs, and an empty line is not refused.
TEST(ConsoleCommands, CommandsThatNeedTheirOwnTerminalAreRefusedWithTheWayInstead)
{
    const struct {
        const char* line;
        const char* says; // empty: runs
    } cases[] = {
        { "SED BP MAIN", "open the item" },
        { "  ed BP MAIN", "open the item" },
        { "REVISE DICT CUSTOMERS", "dictionary editor" },
        { "MENU", "one at a time" },
        { "OFF", "Disconnect" },
        { "LOGTO OTHER", "Connect to Another Account" },
        { "LIST VOC", "" },
        { "EDITOR.NOTES", "" },
        { "", "" },
    };
    for (const auto& c : cases) {
        const QString refusal = ConsoleCommands::Refusal(QString::fromLatin1(c.line));
        // A QByteArray made from a C string is empty exactly when the literal is "", which is how
        // a case marks a command that runs.
        if (QByteArray(c.says).isEmpty())
            EXPECT_TRUE(refusal.isEmpty()) << c.line << ": " << refusal.toStdString();
        else
            EXPECT_TRUE(refusal.contains(QLatin1String(c.says))) << c.line << ": " << refusal.toStdString();
    }
}

// The cases walk the quoting rules in turn. A name that needs no quotes stays bare, and a space
// brings double quotes. An embedded double quote switches to single quotes, and a name holding
// both kinds goes between backslashes. A backslash alone is still double-quoted. A name holding
// all three quote characters cannot be written and comes back empty.
TEST(ConsoleCommands, NamesAreQuotedAsTheCommandProcessorReadsThem)
{
    const struct {
        const char* name;
        const char* written;
    } cases[] = {
        { "MAIN", "MAIN" },
        { "MY PROG", "\"MY PROG\"" },
        { "SAY\"HI", "'SAY\"HI'" },
        { "IT'S \"X\"", "\\IT'S \"X\"\\" },
        { "A\\B", "\"A\\B\"" },
        { "'\"\\", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConsoleCommands::QuotedName(QString::fromLatin1(c.name)), QString::fromLatin1(c.written))
            << c.name;
}

// The same command and error strings are reused across the calls. The arguments " a b " arrive
// trimmed, and an empty argument string adds nothing after the item. dbJBase runs the item by name
// with no RUN and no file. A name that QuotedName cannot write makes RunCommand fail with a
// non-empty error.
TEST(ConsoleCommands, RunCommandOfEachFamily)
{
    QString command;
    QString error;
    ASSERT_TRUE(ConsoleCommands::RunCommand(dbOpenQM, "BP", "MY PROG", " a b ", command, error));
    EXPECT_EQ(command, "RUN BP \"MY PROG\" a b");
    ASSERT_TRUE(ConsoleCommands::RunCommand(dbD3, "BP", "MAIN", QString(), command, error));
    EXPECT_EQ(command, "RUN BP MAIN");
    ASSERT_TRUE(ConsoleCommands::RunCommand(dbJBase, "BP", "MAIN", "x", command, error));
    EXPECT_EQ(command, "MAIN x");
    EXPECT_FALSE(ConsoleCommands::RunCommand(dbOpenQM, "BP", "'\"\\", QString(), command, error));
    EXPECT_FALSE(error.isEmpty());
}

// setEntries drops blank lines and keeps only the last copy of a duplicate, so the four lines
// become COUNT BP then LIST VOC. On the walk, next at the bottom hands back the typed text and
// previous stops at the oldest entry. Next past the newest entry restores the half-typed line that
// was saved on the first step up.
TEST(ConsoleHistory, UpAndDownWalkTheLinesAndGiveBackTheTypedOne)
{
    TConsoleHistory history;
    history.setEntries({ "LIST VOC", "COUNT BP", "  ", "LIST VOC" });
    EXPECT_EQ(history.entries(), QStringList({ "COUNT BP", "LIST VOC" }));
    EXPECT_EQ(history.next("half typed"), "half typed");
    EXPECT_EQ(history.previous("half typed"), "LIST VOC");
    EXPECT_EQ(history.previous("LIST VOC"), "COUNT BP");
    EXPECT_EQ(history.previous("COUNT BP"), "COUNT BP");
    EXPECT_EQ(history.next("COUNT BP"), "LIST VOC");
    EXPECT_EQ(history.next("LIST VOC"), "half typed");
    // Adding a line that is already stored moves it to the newest end instead of keeping it twice.
    history.add("COUNT BP");
    EXPECT_EQ(history.entries(), QStringList({ "LIST VOC", "COUNT BP" }));
    EXPECT_EQ(history.previous(QString()), "COUNT BP");

    // Of kMaxEntries + 5 lines only the newest kMaxEntries survive. The five oldest, "0" to "4",
    // are dropped, so "5" comes first.
    QStringList many;
    for (int i = 0; i < TConsoleHistory::kMaxEntries + 5; ++i)
        many << QString::number(i);
    history.setEntries(many);
    EXPECT_EQ(history.entries().size(), TConsoleHistory::kMaxEntries);
    EXPECT_EQ(history.entries().first(), "5");
}

// Matching ignores case, and a completed word is written upper-cased. A single match is completed
// with a trailing space. Several matches with a longer common prefix are extended to it, with no
// space and no choices ("li" becomes LIST). When nothing can be added, as for LIST or BP, the
// matches are handed back as choices. Only the word before the cursor is touched: at cursor 6 in
// "LIST B WITH" the B grows to BP and WITH stays.
TEST(ConsoleCompletion, VerbsFirstThenFileNames)
{
    TConsoleCompletion completion;
    completion.setWords({ "LIST", "LISTU", "SELECT", "SORT" }, { "BP", "BP.OUT", "CUSTOMERS" });
    const struct {
        const char* line;
        int cursor;
        const char* after;
        const char* choices;
    } cases[] = {
        { "sel", 3, "SELECT ", "" },
        { "li", 2, "LIST", "" },
        { "LIST", 4, "LIST", "LIST,LISTU" },
        { "LIST c", 6, "LIST CUSTOMERS ", "" },
        { "LIST BP", 7, "LIST BP", "BP,BP.OUT" },
        { "SORT x", 6, "SORT x", "" },
        { "LIST B WITH", 6, "LIST BP WITH", "" },
    };
    for (const auto& c : cases) {
        QString line = QString::fromLatin1(c.line);
        int cursor = c.cursor;
        QStringList choices;
        completion.complete(line, cursor, choices);
        EXPECT_EQ(line, QString::fromLatin1(c.after)) << c.line;
        EXPECT_EQ(choices.join(','), QString::fromLatin1(c.choices)) << c.line;
    }
}

// load takes the verbs from the select result of CommandQuery for the family, and the file names
// from both the regular and the pointer lists. The candidates after "LIST " come back as one
// sorted list mixing files and verbs. The dbD3 query is only checked to mention MD.
TEST(ConsoleCompletion, WordsComeFromTheCommandDictionary)
{
    ScriptedSession session(dbOpenQM);
    session.selectResults.insert(TConsoleCompletion::CommandQuery(dbOpenQM), marks("LIST^SORT"));
    session.fileLists.insert(flRegular, marks("BP^CUSTOMERS"));
    session.fileLists.insert(flPointers, marks("QM.ACCOUNTS"));
    TConsoleCompletion completion;
    QString error;
    ASSERT_TRUE(completion.load(session, error));
    EXPECT_EQ(
        completion.candidates("LIST ", 5), QStringList({ "BP", "CUSTOMERS", "LIST", "QM.ACCOUNTS", "SORT" }));
    EXPECT_TRUE(TConsoleCompletion::CommandQuery(dbD3).contains("MD"));
}

// session is declared before runner, so it is built first and outlives the runner that holds its
// address.
class ConsoleRunner : public ::testing::Test {
protected:
    ScriptedSession session { dbOpenQM };
    TConsoleRunner runner { &session };
    TCommandStep step;
    QString error;
};

// The first start also asks the session for a wide terminal, once, before the command begins.
// answer sends the reply to the waiting command, and its final step clears waiting, so a later
// start begins a fresh command.
TEST_F(ConsoleRunner, PromptsAreAnsweredOneAtATime)
{
    TCommandStep asks;
    asks.Output = "Name? ";
    asks.WaitingForInput = true;
    TCommandStep done;
    done.Output = "Hello ann";
    session.conversations.insert("RUN BP HELLO", { asks, done });
    ASSERT_TRUE(runner.start("RUN BP HELLO", step, error));
    EXPECT_TRUE(step.WaitingForInput);
    EXPECT_TRUE(runner.waiting());
    ASSERT_TRUE(runner.answer("ann", step, error));
    EXPECT_EQ(step.Output, "Hello ann");
    EXPECT_FALSE(runner.waiting());
    ASSERT_TRUE(runner.start("DATE", step, error));
    EXPECT_EQ(
        session.log, QStringList({ "UseWideTerminal", "Begin RUN BP HELLO", "Respond ann", "Begin DATE" }));
}

// stop with nothing waiting still succeeds and sends nothing. The log therefore holds a single
// End, from the stop that followed the prompt.
TEST_F(ConsoleRunner, StopEndsOnlyACommandThatWaits)
{
    TCommandStep asks;
    asks.WaitingForInput = true;
    session.conversations.insert("RUN BP ASK", { asks, TCommandStep() });
    ASSERT_TRUE(runner.stop(step, error));
    ASSERT_TRUE(runner.start("RUN BP ASK", step, error));
    ASSERT_TRUE(runner.stop(step, error));
    EXPECT_FALSE(runner.waiting());
    EXPECT_EQ(session.log.filter("End").size(), 1);
}

// A refused command is rejected before anything reaches the session, not even the wide-terminal
// request.
TEST_F(ConsoleRunner, RefusedCommandSendsNothing)
{
    EXPECT_FALSE(runner.start("SED BP MAIN", step, error));
    EXPECT_TRUE(error.contains("open the item")) << error.toStdString();
    EXPECT_TRUE(session.log.isEmpty());
}

// With answersPrompts off, stepByStep reports false and gives a reason. start then executes the
// whole command at once and returns its output with no prompt pending. A failing command passes
// the session's lastError through as the error.
TEST_F(ConsoleRunner, FamilyWithoutStepsRunsTheCommandInOneGo)
{
    session.answersPrompts = false;
    session.executeResults.insert("LIST VOC", "a\r\nb");
    QString reason;
    EXPECT_FALSE(runner.stepByStep(reason));
    EXPECT_FALSE(reason.isEmpty());
    ASSERT_TRUE(runner.start("LIST VOC", step, error));
    EXPECT_EQ(step.Output, "a\r\nb");
    EXPECT_FALSE(step.WaitingForInput);
    session.failingCommands << "BAD";
    session.lastError = "Unknown verb";
    EXPECT_FALSE(runner.start("BAD", step, error));
    EXPECT_EQ(error, "Unknown verb");
    EXPECT_EQ(session.log, QStringList({ "UseWideTerminal", "Execute LIST VOC", "Execute BAD" }));
}

} // namespace
