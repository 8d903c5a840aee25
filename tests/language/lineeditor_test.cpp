// The line editor over a text in memory.
#include "lineeditor.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// A text of lines numbered from 1 with a current line, wired to the events.
struct Text {
    // Lines are numbered from 1 in every callback, and current is the editor's current line.
    QStringList lines;
    int current = 1;
    QStringList actions;
    QStringList finds;
    TLineEditor editor;

    explicit Text(QStringList initial, int line = 1) : lines(std::move(initial)), current(line)
    {
        // Each callback reports through ok. Out-of-range numbers set ok false, which is how the
        // editor learns a step failed.
        editor.OnGetLine = [this](int& l, bool& ok) { l = current, ok = true; };
        editor.OnSetLine = [this](int& l, bool& ok) {
            ok = l >= 1 && l <= lines.size();
            if (ok)
                current = l;
        };
        editor.OnCount = [this](int& l, bool& ok) { l = int(lines.size()), ok = true; };
        editor.OnGetText = [this](int l, QString& t, bool& ok) {
            ok = l >= 1 && l <= lines.size();
            if (ok)
                t = lines[l - 1];
        };
        editor.OnSetText = [this](int l, QString& t, bool& ok) {
            ok = l >= 1 && l <= lines.size();
            if (ok)
                lines[l - 1] = t;
        };
        editor.OnDelLine = [this](int& l, bool& ok) {
            ok = l >= 1 && l <= lines.size();
            if (ok)
                lines.removeAt(l - 1);
        };
        editor.OnInsLine = [this](int& l, bool& ok) {
            // Insertion accepts one past the last line, so a line can be added at the end.
            ok = l >= 1 && l <= lines.size() + 1;
            if (ok)
                lines.insert(l - 1, QString());
        };
        // Only the search text is recorded, and the line argument is ignored.
        editor.OnFind = [this](int, QString& t, bool& ok) { finds << t, ok = true; };
        editor.OnAction = [this](const QString& a) { actions << a; };
    }

    // Parses the commands in order and returns the text, so a call can be chained.
    Text& run(std::initializer_list<const char*> commands)
    {
        for (const char* c : commands)
            editor.Parse(QString::fromLatin1(c));
        return *this;
    }
};

QStringList numbered(int n, const QString& text)
{
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << text;
    return lines;
}

struct EditCase {
    const char* name;
    QStringList text;
    int line;
    std::vector<const char*> commands;
    QStringList expected;
    int expectedLine;
};

class Commands : public ::testing::TestWithParam<EditCase> {};

TEST_P(Commands, Run)
{
    const EditCase& c = GetParam();
    Text t(c.text, c.line);
    for (const char* cmd : c.commands)
        t.editor.Parse(QString::fromLatin1(cmd));
    EXPECT_EQ(t.lines, c.expected);
    EXPECT_EQ(t.current, c.expectedLine);
}

INSTANTIATE_TEST_SUITE_P(LineEditor, Commands,
    ::testing::Values(EditCase{"GoToNumber", numbered(20, "x"), 1, {"15"}, numbered(20, "x"), 15},
        EditCase{"ZeroAndMixedDoNothing", numbered(20, "x"), 3, {"0", "1A"}, numbered(20, "x"), 3},
        EditCase{"ChangeFirst", {"AAA"}, 1, {"C/A/B/"}, {"BAA"}, 1},
        EditCase{"ChangeGlobal", {"AAA"}, 1, {"C/A/B/G"}, {"BBB"}, 1},
        EditCase{"ChangeThreeLinesGlobal", {"AA", "AA", "AA", "AA"}, 1, {"C/A/B/3G"}, {"BB", "BB", "BB", "AA"}, 1},
        EditCase{"ChangeTwelveLinesCutAtEnd", {"A", "A"}, 1, {"C/A/B/12"}, {"B", "B"}, 1},
        EditCase{"RepeatLastChange", {"AA"}, 1, {"C/A/B/", "C"}, {"BB"}, 1},
        EditCase{"OtherDelimiter", {"a/b"}, 1, {"C!/!-!"}, {"a-b"}, 1},
        EditCase{"EmptyOldTextDoesNothing", {"AB"}, 1, {"C//X/"}, {"AB"}, 1},
        EditCase{"DeleteOnLastLine", numbered(10, "x"), 10, {"D5"}, numbered(9, "x"), 10},
        EditCase{"DeleteWithE", {"a", "b", "c"}, 1, {"DE2"}, {"c"}, 1},
        EditCase{"ChangeOnLastLine", numbered(10, "A"), 10, {"C/A/B/"}, numbered(9, "A") << "B", 10},
        EditCase{"PageStopsAtLastLine", numbered(100, "x"), 95, {"P"}, numbered(100, "x"), 100},
        EditCase{"PageBy", numbered(100, "x"), 10, {"P 5"}, numbered(100, "x"), 15},
        EditCase{"TopAndBottom", numbered(5, "x"), 3, {"B"}, numbered(5, "x"), 5},
        EditCase{"Top", numbered(5, "x"), 3, {"T"}, numbered(5, "x"), 1},
        EditCase{"GoToG", numbered(5, "x"), 1, {"G4"}, numbered(5, "x"), 4},
        EditCase{"Insert", {"a", "b"}, 2, {"I NEW LINE"}, {"a", "NEW LINE", "b"}, 2},
        EditCase{"InsertB", {"a"}, 1, {"IB X"}, {"X", "a"}, 1},
        EditCase{"InsertEmpty", {"a"}, 1, {"I"}, {"", "a"}, 1},
        EditCase{"AppendRemembered", {"X"}, 1, {"A;", "A"}, {"X;;"}, 1},
        EditCase{"LowerCaseDoesNothing", numbered(5, "x"), 3, {"b", "ex"}, numbered(5, "x"), 3}),
    [](const auto& info) { return std::string(info.param.name); });

// FI, QUIT and SAVE reach OnAction, while "Fi" does not. The first bare L finds nothing, "L  ABC "
// searches for the trimmed "ABC", and the next bare L repeats that search.
TEST(LineEditor, ActionsAndLocate)
{
    Text t({"a"});
    t.run({"FI", "QUIT", "SAVE", "Fi", "L", "L  ABC ", "L"});
    EXPECT_EQ(t.actions, (QStringList{"FI", "QUIT", "SAVE"}));
    EXPECT_EQ(t.finds, (QStringList{"ABC", "ABC"}));
}

// With no callbacks assigned, each command just fails, even a delete count too large for an int,
// and the test passes as long as none of them crashes.
TEST(LineEditor, UnassignedEventsAreFailures)
{
    TLineEditor editor;
    editor.Parse(QStringLiteral("C/A/B/G"));
    editor.Parse(QStringLiteral("D99999999999999"));
    editor.Parse(QStringLiteral("FI"));
    SUCCEED();
}

}  // namespace
