// The small parts of the main window: timer, snippet prompt fields, search
// results and the output pane.
#include "basicmemo.h"
#include "colourtheme.h"
#include "navigationhistory.h"
#include "outputpane.h"
#include "searchresults.h"
#include "snippetprompts.h"
#include "systemtimer.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QRegularExpression>
#include <QTextBlock>

namespace {

// One tick scenario: whether keep-alive is on, the autosave interval in seconds, how many seconds
// after the clock restart the tick comes, and how many pings and autosaves that tick must cause.
struct TimerCase {
    const char* name;
    bool keepAlive;
    int autosaveInterval;
    int secondsLater;
    int pings;
    int autosaves;
};

// In BothDue, keep-alive is on with a 45 s interval and the tick comes at 61 s, so both fall due
// in that one tick and each fires once. At 20 s with a 30 s interval nothing is due. Zero and
// negative intervals never autosave, even 600 s later.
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
    // The timer reads its settings and runs its actions through these hooks, so the counters stand
    // in for a real ping and a real autosave.
    timer.pingEnabled = [&] { return c.keepAlive; };
    timer.autosaveInterval = [&] { return c.autosaveInterval; };
    timer.ping = [&] { ++pings; };
    timer.autosaveAll = [&] { ++autosaves; };
    const QDateTime start = QDateTime::currentDateTime();
    // `restartClock` fixes the reference time, and `tick` takes explicit times, so the test never
    // waits on the wall clock.
    timer.restartClock(start);
    timer.tick(start.addSecs(c.secondsLater));
    EXPECT_EQ(pings, c.pings);
    EXPECT_EQ(autosaves, c.autosaves);
    // The clock restarts after each: the very next second does nothing more.
    timer.tick(start.addSecs(c.secondsLater + 1));
    EXPECT_EQ(pings, c.pings);
    EXPECT_EQ(autosaves, c.autosaves);
}

// The name lambda makes each case's name the test's suffix, for example
// `Ticks/SystemTimerTest.PingsAndAutosavesWhenDue/BothDue`.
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
    // The names come back as an ordered list with repeats dropped: `x` appears twice in the first
    // case but is listed once, before `y`. An unclosed brace still takes the rest of the text as a
    // name, leading space included.
    for (const auto& c : cases)
        EXPECT_EQ(snippetPromptNames(c.text), c.names) << c.text;
    // Names and values pair by position, and every occurrence of a field is filled, so both `{x}`
    // become 1.
    EXPECT_EQ(fillSnippetPrompts("A={x} B={y} C={x}", { "x", "y" }, { "1", "2" }), "A=1 B=2 C=1");
}

TEST(SearchResults, LineNumberBeforeTheFirstColonTextKeepsTheRest)
{
    TSearchResults grid;
    // Each reference is split at its first colon only. "12: CRT 'a:b:c'" gives 12, then the rest
    // with its leading space and its later colons kept.
    grid.showReferences({ "12: CRT 'a:b:c'", "7:X" });
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.item(0, 0)->text(), "12");
    EXPECT_EQ(grid.item(0, 1)->text(), " CRT 'a:b:c'");
    EXPECT_EQ(grid.item(1, 1)->text(), "X");
    QList<int> lines;
    QObject::connect(&grid, &TSearchResults::goToLine, [&](int line) { lines << line; });
    // Emitting `cellClicked` directly stands in for a click. Row 1, column 0 holds 7, so
    // `goToLine` receives 7.
    emit grid.cellClicked(1, 0);
    EXPECT_EQ(lines, QList<int> { 7 });
}

// One line per message, beginning with its time; a listing's lines follow
// its first, and its closing line break leaves no empty line.
TEST(OutputPane, EachMessageBeginsWithItsTimeAndSavesInEightBits)
{
    TOutputPane pane;
    pane.appendOutput(QString("Compiled ") + QChar(0xE9));
    pane.appendOutput("second\r\nthird\r\n");
    // Character 0xFE breaks a line just as \r\n does, so the three messages make 1 + 2 + 2 = 5
    // lines, and the trailing \r\n of the second adds none.
    pane.appendOutput(QString("fourth") + QChar(0xFE) + "fifth");
    const QStringList lines = pane.toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 5) << pane.toPlainText().toStdString();
    const QRegularExpression time("^\\d\\d:\\d\\d:\\d\\d  ");
    const QStringList texts = { QString("Compiled ") + QChar(0xE9), "second", "third", "fourth", "fifth" };
    for (int i = 0; i < lines.size(); ++i) {
        const bool first = i == 0 || i == 1 || i == 3;
        EXPECT_EQ(time.match(lines[i]).hasMatch(), first) << lines[i].toStdString();
        EXPECT_EQ(first ? lines[i].mid(10) : lines[i].trimmed(), texts[i]);
    }
    // Keys typed into the pane change nothing.
    const QString before = pane.toPlainText();
    // The event carries the text "x". Sent straight to the pane, it shows that typing cannot
    // change the output.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(&pane, &key);
    EXPECT_EQ(pane.toPlainText(), before);
    TempDir dir;
    ASSERT_TRUE(pane.saveTo(dir.file("out.txt")));
    QFile file(dir.file("out.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file must hold é as the single byte 0xE9, one byte per character. UTF-8 would write two
    // bytes there and fail this check.
    EXPECT_TRUE(file.readAll().contains("Compiled \xE9"));
}

// Compiler messages in the output: found with the patterns of the loaded
// languages, opened by a double-click on their line.
TEST(OutputPane, DoubleClickOnACompilerMessageAsksToOpenItsItemAtItsLine)
{
    TOutputPane pane;
    pane.resize(600, 400);
    // Each pattern names its groups. The item pattern supplies file and item for the messages
    // after it, the error pattern a line and text, and the warning pattern text alone.
    pane.setMessageReaders({ TCompileMessageReader::fromInfo({
        { "COMPILEITEM01", "^Compiling (?<file>\\S+) (?<item>\\S+)$" },
        { "COMPILEERROR02", "^(?<line>\\d+): (?<message>.+)$" },
        { "COMPILEWARNING03", "^WARNING: (?<message>.+)$" },
    }) });
    pane.appendOutput("BP HELLO Built Successfully\r\nCompiling BP HELLO\r\n0 error(s)");
    pane.appendOutput(QString("BP MAIN Build Error\r\nCompiling BP MAIN\r\n9: Mismatched brackets")
        + QChar(0xFE) + "WARNING: Final END statement is missing\r\n1 error(s)");
    const QStringList lines = pane.toPlainText().split(QLatin1Char('\n'));
    // `indexOf` needs an exact match, so the error line, a follow-on line of its message, must
    // appear with no time in front.
    const int errorLine = int(lines.indexOf("9: Mismatched brackets"));
    ASSERT_GT(errorLine, 0);
    ASSERT_TRUE(pane.messageAt(errorLine).has_value());
    // The item comes from the Compiling line of the same listing, MAIN, not from the earlier HELLO
    // listing.
    EXPECT_EQ(pane.messageAt(errorLine)->item, "MAIN");
    EXPECT_EQ(pane.messageAt(errorLine + 1)->severity, TCompileSeverity::Warning);
    EXPECT_FALSE(pane.messageAt(errorLine - 1).has_value()); // the Compiling line
    EXPECT_FALSE(pane.messageAt(errorLine + 2).has_value()); // the count

    QList<QStringList> opened;
    QObject::connect(
        &pane, &TOutputPane::openMessage, [&](const QString& file, const QString& item, int line) {
            opened << QStringList { file, item, QString::number(line) };
        });
    // Sends a real double-click at the centre of the caret rectangle at the start of block `line`.
    // It goes to the viewport, where the pane receives mouse events.
    const auto doubleClick = [&](int line) {
        QTextCursor cursor(pane.document()->findBlockByNumber(line));
        const QPoint at = pane.cursorRect(cursor).center();
        QMouseEvent event(QEvent::MouseButtonDblClick, at, pane.viewport()->mapToGlobal(at), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane.viewport(), &event);
    };
    doubleClick(errorLine);
    doubleClick(errorLine + 1);
    doubleClick(errorLine + 2);
    EXPECT_EQ(opened, (QList<QStringList> { { "BP", "MAIN", "9" }, { "BP", "MAIN", "0" } }));

    pane.clearOutput();
    pane.appendOutput("unrelated");
    // Clearing drops the messages with the text, so the old line number no longer maps to
    // anything.
    EXPECT_FALSE(pane.messageAt(errorLine).has_value());
}

namespace {

// The dark set keeps every syntax colour readable: text stands out from its
// page at least as the web's guidance asks (4.5 to 1), pages are dark, hues
// stay; the light set draws the definition files' colours as they are.
TEST(ColourTheme, DarkColoursStayReadable)
{
    const struct {
        QColor text, page;
    } looks[] = {
        { Qt::black, Qt::white },
        { Qt::blue, Qt::white },
        { QColor(0, 0, 128), Qt::white },
        { QColor(128, 128, 128), Qt::white },
        { QColor(0, 128, 0), QColor(255, 255, 225) },
        { Qt::red, Qt::white },
        { QColor(128, 0, 128), QColor(255, 228, 202) },
    };
    // With the light set in place, `text()` hands back every given colour unchanged.
    ColourTheme::apply(TEditorLook::Theme::Light);
    EXPECT_FALSE(ColourTheme::isDark());
    for (const auto& look : looks)
        EXPECT_EQ(ColourTheme::text(look.text, look.page), look.text);
    // This editor is made before the switch, so `applyTheme` has to carry the dark set into an
    // editor that already exists. Its active line is given a light colour that must darken.
    TBasicMemo switched; // open while the light set was chosen
    switched.setActiveLineColour(QColor(0xFF, 0xE4, 0xCA));

    ColourTheme::apply(TEditorLook::Theme::Dark);
    switched.applyTheme();
    EXPECT_TRUE(ColourTheme::isDark());
    for (const auto& look : looks) {
        const QColor page = ColourTheme::page(look.page);
        const QColor text = ColourTheme::text(look.text, look.page);
        SCOPED_TRACE(look.text.name().toStdString() + " on " + look.page.name().toStdString());
        // Every dark page stays below 0.35 lightness and every text reaches 4.5:1 against it. Only
        // colours with saturation above 0.5 must keep their hue within 0.02, so black and grey may
        // shift.
        EXPECT_LT(page.lightnessF(), 0.35);
        EXPECT_GE(ColourTheme::contrast(text, page), 4.5);
        if (look.text.hslSaturationF() > 0.5)
            EXPECT_NEAR(text.hslHueF(), look.text.hslHueF(), 0.02);
    }
    // The whole program's palette goes dark with it.
    EXPECT_LT(QApplication::palette().color(QPalette::Base).lightnessF(), 0.5);
    TBasicMemo memo;
    EXPECT_LT(memo.paper().lightnessF(), 0.35);
    // An editor open before the change goes dark too, to beyond the ends of its lines.
    const long beyond = switched.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, QsciScintillaBase::STYLE_DEFAULT);
    EXPECT_LT(QColor(beyond & 0xFF, (beyond >> 8) & 0xFF, (beyond >> 16) & 0xFF).lightnessF(), 0.35);
    const long caretLine = switched.SendScintilla(QsciScintillaBase::SCI_GETCARETLINEBACK);
    EXPECT_LT(QColor(caretLine & 0xFF, (caretLine >> 8) & 0xFF, (caretLine >> 16) & 0xFF).lightnessF(), 0.35);

    // Switching back gives white pages for white again and leaves the light set in place for
    // whatever runs next.
    ColourTheme::apply(TEditorLook::Theme::Light);
    EXPECT_EQ(ColourTheme::page(Qt::white), QColor(Qt::white));
}

} // namespace

namespace {

TEST(NavigationHistory, JumpsAreKeptAndStepsAreNot)
{
    TNavigationHistory history;
    // `moved(from, to)` is told of each caret move. Only moves that count as jumps keep their
    // `from` place.
    const TNavigationPlace start { "BP", "MAIN", 1 };
    history.moved({}, start); // nowhere before: nothing kept
    EXPECT_FALSE(history.canGoBack());
    history.moved(start, { "BP", "MAIN", 5 }); // a few lines: typing, arrows
    EXPECT_FALSE(history.canGoBack());
    history.moved({ "BP", "MAIN", 5 }, { "BP", "MAIN", 80 }); // go to line
    history.moved({ "BP", "MAIN", 80 }, { "BP", "SUB", 3 }); // another item
    ASSERT_TRUE(history.canGoBack());

    // `back` takes the current place and returns the last kept one: SUB 3 gives MAIN 80, then MAIN
    // 5. Nothing lies before MAIN 5, because the move to it was a step.
    EXPECT_EQ(history.back({ "BP", "SUB", 3 }), (TNavigationPlace { "BP", "MAIN", 80 }));
    EXPECT_EQ(history.back({ "BP", "MAIN", 80 }), (TNavigationPlace { "BP", "MAIN", 5 }));
    EXPECT_FALSE(history.back({ "BP", "MAIN", 5 }).has_value());
    EXPECT_EQ(history.forward({ "BP", "MAIN", 5 }), (TNavigationPlace { "BP", "MAIN", 80 }));
    // A new jump forgets the places ahead.
    history.moved({ "BP", "MAIN", 80 }, { "BP", "OTHER", 1 });
    EXPECT_FALSE(history.canGoForward());

    // Makes 2 × Limit jumps from distinct places. Going back from B until `back` answers empty
    // counts what was kept, and that count must equal Limit.
    for (int i = 0; i < 2 * TNavigationHistory::Limit; ++i)
        history.moved({ "BP", "A" + QString::number(i), 1 }, { "BP", "B", 1 });
    int kept = 0;
    while (history.back({ "BP", "B", 1 }))
        ++kept;
    EXPECT_EQ(kept, TNavigationHistory::Limit);
}

} // namespace
