/*
 * Tests the small string helpers, which use 1-based positions where 0 means not found: searching
 * from a position, counting, finding the n-th match, and the copy, pad, blank and list-match
 * helpers.
 */
#include "stringutils.h"

#include <gtest/gtest.h>

namespace {

TEST(PositionSearch, PosAfterCountAndNth)
{
    struct Case {
        const char* name;
        int actual;
        int expected;
    } cases[] = {
        { "PosAfter from start", PosAfter("b", "abcabc", 1), 2 },
        { "PosAfter later", PosAfter("b", "abcabc", 3), 5 },
        { "PosAfter at the match", PosAfter("bc", "abcabc", 5), 5 },
        { "PosAfter none left", PosAfter("b", "abcabc", 6), 0 },
        { "PosAfter start beyond text", PosAfter("b", "abc", 9), 0 },
        { "PosAfter empty pattern", PosAfter("", "abc", 1), 0 },
        { "CountOccurrences non-overlapping", CountOccurrences("aaaa", "aa"), 2 },
        { "CountOccurrences none", CountOccurrences("abc", "x"), 0 },
        { "CountOccurrences empty text", CountOccurrences("", "a"), 0 },
        { "CountOccurrences empty pattern", CountOccurrences("abc", ""), 0 },
        { "NthPos overlapping", NthPos("aaaa", "aa", 3), 3 },
        { "NthPos too few", NthPos("aaaa", "aa", 4), 0 },
        { "NthPos first", NthPos("xaxa", "a", 1), 2 },
        { "NthPos n zero", NthPos("aaaa", "a", 0), 0 },
        { "NthPos empty text", NthPos("", "a", 1), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // CountOccurrences skips past each match, so aaaa holds two aa. NthPos steps one character
        // at a time, so the third aa starts at 3 and there is no fourth. An empty pattern finds
        // nothing.
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(SmallHelpers, CopyPadBlankMatch)
{
    EXPECT_EQ(SafeCopy("abcdef", 2, 3), QStringLiteral("bcd"));
    // The count is clipped at the end of the text, and a start past the end gives empty text.
    EXPECT_EQ(SafeCopy("abcdef", 5, 10), QStringLiteral("ef"));
    EXPECT_EQ(SafeCopy("abc", 4, 1), QString());
    EXPECT_EQ(SafeCopy("abc", 1, 0), QString());

    EXPECT_EQ(PadRight("ABC", "-", 2), QStringLiteral("ABC"));
    // Only the first character of the pad text is used, the text is never cut, and an empty pad
    // adds nothing.
    EXPECT_EQ(PadRight("AB", "-x", 5), QStringLiteral("AB---"));
    EXPECT_EQ(PadRight("AB", "", 5), QStringLiteral("AB"));

    EXPECT_EQ(BlankString(3), QStringLiteral("   "));
    EXPECT_EQ(BlankString(0), QString());
    EXPECT_EQ(BlankString(-2), QString());

    EXPECT_TRUE(IsEmptyText(QString()));
    EXPECT_FALSE(IsEmptyText(" "));

    const QStringList list { "A", "B", "C" };
    EXPECT_TRUE(MatchesAny("B", list, 1));
    EXPECT_FALSE(MatchesAny("C", list, 1));
    EXPECT_FALSE(MatchesAny("b", list, 2));
    // The number is the last 0-based list index checked: 1 covers A and B, a number past the end
    // covers the whole list, and -1 covers none. Matching is case-sensitive.
    EXPECT_TRUE(MatchesAny("C", list, 10));
    EXPECT_FALSE(MatchesAny("A", list, -1));
}

} // namespace
