// The small parts of the main window: timer, snippet prompt fields, search
// results and the output pane.
#include "outputpane.h"
#include "searchresults.h"
#include "snippetprompts.h"
#include "systemtimer.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

struct TimerCase {
    const char* name;
    bool keepAlive;
    int autosaveInterval;
    int secondsLater;
    int pings;
    int autosaves;
};

const TimerCase kTimerCases[] = {
    { "NothingBeforeAMinute", true, 30, 20, 0, 0 },
    { "AutosaveAfterItsInterval", false, 30, 30, 0, 1 },
    { "PingAfterSixtySeconds", true, 0, 60, 1, 0 },
    { "KeepAliveOffSendsNoPing", false, 0, 600, 0, 0 },
    { "ZeroIntervalNeverAutosaves", false, 0, 600, 0, 0 },
    { "NegativeIntervalNeverAutosaves", false, -5, 600, 0, 0 },
    { "BothDue", true, 45, 61, 1, 1 },
};

class SystemTimerTest : public ::testing::TestWithParam<TimerCase> { };

} // namespace

TEST_P(SystemTimerTest, PingsAndAutosavesWhenDue)
{
    const TimerCase& c = GetParam();
    TSystemTimer timer;
    int pings = 0, autosaves = 0;
    timer.pingEnabled = [&] { return c.keepAlive; };
    timer.autosaveInterval = [&] { return c.autosaveInterval; };
    timer.ping = [&] { ++pings; };
    timer.autosaveAll = [&] { ++autosaves; };
    const QDateTime start = QDateTime::currentDateTime();
    timer.restartClock(start);
    timer.tick(start.addSecs(c.secondsLater));
    EXPECT_EQ(pings, c.pings);
    EXPECT_EQ(autosaves, c.autosaves);
    // The clock restarts after each: the very next second does nothing more.
    timer.tick(start.addSecs(c.secondsLater + 1));
    EXPECT_EQ(pings, c.pings);
    EXPECT_EQ(autosaves, c.autosaves);
}

INSTANTIATE_TEST_SUITE_P(Ticks, SystemTimerTest, ::testing::ValuesIn(kTimerCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SnippetPrompts, FieldsInOrderOfFirstAppearance)
{
    const struct {
        const char* text;
        QStringList names;
    } cases[] = {
        { "A={x} B={y} C={x}", { "x", "y" } },
        { "no fields", {} },
        { "{a}{}{b}", { "a" } }, // the first empty field ends the scan
        { "open { only", { " only" } },
        { "{first} and {second}", { "first", "second" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(snippetPromptNames(c.text), c.names) << c.text;
    EXPECT_EQ(fillSnippetPrompts("A={x} B={y} C={x}", { "x", "y" }, { "1", "2" }), "A=1 B=2 C=1");
}

TEST(SearchResults, LineNumberBeforeTheFirstColonTextKeepsTheRest)
{
    TSearchResults grid;
    grid.showReferences({ "12: CRT 'a:b:c'", "7:X" });
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.item(0, 0)->text(), "12");
    EXPECT_EQ(grid.item(0, 1)->text(), " CRT 'a:b:c'");
    EXPECT_EQ(grid.item(1, 1)->text(), "X");
    QList<int> lines;
    QObject::connect(&grid, &TSearchResults::goToLine, [&](int line) { lines << line; });
    emit grid.cellClicked(1, 0);
    EXPECT_EQ(lines, QList<int> { 7 });
}

TEST(OutputPane, EachTextFollowsADateLineAndSavesInEightBits)
{
    TOutputPane pane;
    pane.appendOutput(QString("Compiled ") + QChar(0xE9));
    pane.appendOutput("second");
    const QStringList lines = pane.toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], QString("Compiled ") + QChar(0xE9));
    EXPECT_EQ(lines[3], "second");
    TempDir dir;
    ASSERT_TRUE(pane.saveTo(dir.file("out.txt")));
    QFile file(dir.file("out.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Compiled \xE9"));
}
