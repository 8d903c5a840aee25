/*
 * Checks the source editor's text helpers one at a time with fixed input: command expansion, line
 * search, value columns, bookmark stepping, local file bytes, captions and the indentation of
 * inserted lines. The tests share no state.
 */
#include "editortexts.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using namespace EditorTexts;

// Only lowercase %f and %i take the file and item names. The result is optional and is empty when
// a name the command uses cannot be quoted.
TEST(EditorTexts, ExpandCommand)
{
    EXPECT_EQ(ExpandCommand("BASIC %f %i", "BP", "MAIN"), "BASIC BP MAIN");
    EXPECT_EQ(ExpandCommand("X %F %I %f%f", "BP", "MAIN"), "X %F %I BPBP");
    // A name holding "%i" is not expanded a second time.
    EXPECT_EQ(ExpandCommand("RUN %f %i", "A%iB", "M"), "RUN A%iB M");
    // Names that are no plain word are quoted so that the server reads them
    // back as one word.
    EXPECT_EQ(ExpandCommand("BASIC %f %i", "BP", "my prog"), "BASIC BP \"my prog\"");
    // A name with a space gets double quotes, and one holding a double quote gets single quotes.
    EXPECT_EQ(ExpandCommand("CATALOG %f %i", "MY BP", "say \"hi\""), "CATALOG \"MY BP\" 'say \"hi\"'");
    // A name the command cannot carry: no command at all.
    EXPECT_FALSE(ExpandCommand("BASIC %f %i", "BP", "a\"b'c\\d").has_value());
    EXPECT_EQ(ExpandCommand("RUN X", "BP", "a\"b'c\\d"), "RUN X");
}

TEST(EditorTexts, FindAllLines)
{
    const QStringList lines = { "crt x", "CRT Y", "print" };
    // Hits are numbered from 1 as "n: text". With the last argument true the case must match, so
    // CRT Y drops out.
    EXPECT_EQ(FindAllLines(lines, "crt", false), (QStringList { "1: crt x", "2: CRT Y" }));
    EXPECT_EQ(FindAllLines(lines, "crt", true), (QStringList { "1: crt x" }));
    EXPECT_TRUE(FindAllLines(lines, "none", false).isEmpty());
}

TEST(EditorTexts, ValueColumn)
{
    const QString line = QString("A") + QChar(0xFD) + "B" + QChar(0xFD) + "C";
    EXPECT_EQ(ValueColumn(line, 1), 0);
    // Value 3 starts after the second mark, at column 4. Value 0 and any value past the third give
    // -1.
    EXPECT_EQ(ValueColumn(line, 3), 4);
    EXPECT_EQ(ValueColumn(line, 4), -1);
    EXPECT_EQ(ValueColumn(line, 0), -1);
}

TEST(EditorTexts, BookmarkNavigation)
{
    const QSet<int> marks = { 1, 5, 9 };
    const auto marked = [&](int line) { return marks.contains(line); };
    struct Case {
        const char* name;
        bool next;
        int caret;
        int expected;
    };
    // Ten lines, 0..9; line 9 is the last and is never looked at going down.
    const Case cases[] = {
        { "next_from_top", true, 0, 1 },
        { "next_skips_the_caret_line", true, 1, 5 },
        { "next_ignores_the_last_line", true, 6, -1 },
        { "next_from_the_last_two_lines_restarts_at_top", true, 8, 1 },
        { "previous_skips_the_line_above", false, 6, 1 },
        { "previous_two_above", false, 7, 5 },
        { "previous_in_the_first_three_lines", false, 2, -1 },
    };
    for (const Case& c : cases) {
        const int line
            = c.next ? NextBookmarkLine(c.caret, 10, marked) : PreviousBookmarkLine(c.caret, marked);
        EXPECT_EQ(line, c.expected) << c.name;
    }
}

TEST(EditorTexts, LocalFileBytesEndEveryLineAndKeepEightBitCharacters)
{
    // Every line, the last one too, ends in CRLF, and 0xFD becomes a single byte.
    EXPECT_EQ(LocalFileBytes(QString("A\r\nB") + QChar(0xFD)), QByteArray("A\r\nB\xFD\r\n"));
    EXPECT_EQ(LocalFileBytes("A\r\n"), QByteArray("A\r\n"));
    EXPECT_EQ(LocalFileBytes(""), QByteArray());
}

TEST(EditorTexts, Captions)
{
    EXPECT_EQ(CaptionLabel("", "BP", "MAIN", "UniVerse Basic"), "BP MAIN (UniVerse Basic)");
    EXPECT_EQ(CaptionLabel("/tmp/x/prog.txt", "BP", "MAIN", ""), "prog.txt");
    EXPECT_EQ(WindowCaption("/tmp/x/prog.txt", "", true), "prog.txt *");
    EXPECT_EQ(WindowCaption("", "MAIN", false), "MAIN");
}

} // namespace

namespace {

TEST(EditorTexts, InsertedLinesStartAtTheInsertionColumn)
{
    using EditorTexts::IndentedForInsertion;
    EXPECT_EQ(IndentedForInsertion("ONE", 6), "ONE");
    // Later non-empty lines gain the column in spaces, 3 + 6 = 9 before Y, while empty lines stay
    // empty.
    EXPECT_EQ(IndentedForInsertion("IF X THEN\r\n   Y = 1\r\n\r\nEND", 6),
        "IF X THEN\r\n         Y = 1\r\n\r\n      END");
    EXPECT_EQ(IndentedForInsertion("A\r\nB", 0), "A\r\nB");
}

} // namespace
