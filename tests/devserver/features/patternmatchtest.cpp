/*
 * Tests the MATCHES pattern matcher (patternMatches), its syntax check (patternProblem) and the
 * LIKE matcher (likeMatches), all run without a server. A parameterised table checks pattern codes
 * against whole values. Long worst-case values check that matching stays fast and that a stopping
 * server's budget interrupts it with CommandStopped. The matches helper gives each call its own
 * default-constructed CommandBudget.
 */
#include "query/patternmatch.h"
#include "commandbudget.h"
#include "marks.h"
#include "query/comparison.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

bool matches(const QString& value, const QString& pattern, bool noCase = false)
{
    devserver::CommandBudget unlimited;
    return devserver::patternMatches(value, pattern, noCase, unlimited);
}

struct PatternCase {
    const char* value;
    const char* pattern;
    bool matches;
};

class PatternTable : public ::testing::TestWithParam<PatternCase> { };

TEST_P(PatternTable, MatchesTheWholeValue)
{
    const PatternCase& c = GetParam();
    QString pattern = QString::fromLatin1(c.pattern);
    // Only the pattern has "]" replaced by a value mark; values are used as written.
    pattern.replace(u']', devserver::kValueMark);
    EXPECT_EQ(matches(QString::fromLatin1(c.value), pattern), c.matches)
        << c.value << " MATCHES " << c.pattern;
}

// A count with N, A or X needs exactly that many digits, letters or any characters, and 0 means
// any number. So "1N0N" rejects "" but takes "7". "0X'son'" takes "Jackson" but not "Jacksons",
// since the whole value must match. In "3N]2N" either alternative may match, so "12" passes. In
// "2N'N'" the quoted N is literal text, not a code. An empty pattern matches only the empty value.
INSTANTIATE_TEST_SUITE_P(Codes, PatternTable,
    ::testing::Values(PatternCase { "123", "3N", true }, PatternCase { "1234", "3N", false },
        PatternCase { "12", "3N", false }, PatternCase { "12a", "3N", false },
        PatternCase { "abc", "3A", true }, PatternCase { "ab1", "3A", false },
        PatternCase { "a1-", "3X", true }, PatternCase { "", "0N", true }, PatternCase { "", "1N0N", false },
        PatternCase { "7", "1N0N", true }, PatternCase { "98765", "1N0N", true },
        PatternCase { "9876x", "1N0N", false }, PatternCase { "Jackson", "0X'son'", true },
        PatternCase { "son", "0X'son'", true }, PatternCase { "Jacksons", "0X'son'", false },
        PatternCase { "Sonny", "0X'son'", false }, PatternCase { "ABC-1234", "3A'-'4N", true },
        PatternCase { "ABC1234", "3A'-'4N", false }, PatternCase { "ABC-123", "3A'-'4N", false },
        PatternCase { "555-1234", "3N-4N", true }, PatternCase { "x\"y", "1A'\"'1A", true },
        PatternCase { "son.son", "0X\"son\"0X", true }, PatternCase { "ab12", "0A0N", true },
        PatternCase { "12ab", "0A0N", false }, PatternCase { "aaab", "0A'b'", true },
        PatternCase { "12", "3N]2N", true }, PatternCase { "1", "3N]2N", false },
        PatternCase { "10N", "2N'N'", true }, PatternCase { "", "", true }, PatternCase { "x", "", false }),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(PatternProblems, UnterminatedQuoteIsNamed)
{
    // A missing closing quote is reported in any alternative, including one after a value mark.
    EXPECT_TRUE(devserver::patternProblem("0X'son").has_value());
    EXPECT_TRUE(devserver::patternProblem(QStringLiteral("1N") + devserver::kValueMark + "'x").has_value());
    EXPECT_FALSE(devserver::patternProblem("3A'-'4N").has_value());
}

TEST(PatternCase, NoCaseComparesQuotedTextWithoutCase)
{
    // With noCase, the quoted "son" matches the end of "JACKSON"; without it, it does not.
    EXPECT_TRUE(matches("JACKSON", "0X'son'", true));
    EXPECT_FALSE(matches("JACKSON", "0X'son'"));
}

} // namespace

namespace {

// Patterns that made the matcher try every start position against a long
// element (length times count steps): each is now one pass per element and
// answers at once, however long the value.
struct WorstCase {
    const char* name;
    QString value;
    QString pattern;
    bool noCase;
    bool matches;
};

class WorstPatterns : public ::testing::TestWithParam<WorstCase> { };

TEST_P(WorstPatterns, AnswerInOnePassPerElement)
{
    const WorstCase& c = GetParam();
    EXPECT_EQ(matches(c.value, c.pattern, c.noCase), c.matches) << c.name;
}

// "0X999999A" needs 999,999 letters after anything, so a value of 1.2 million digits can never
// match. The next case fits 999,999 digits and then one letter. In the long-text cases, the 30,000
// a's followed by b occur only at the very end of the value, and only when case is ignored.
INSTANTIATE_TEST_SUITE_P(Long, WorstPatterns,
    ::testing::Values(
        WorstCase { "ManyDigitsAfterAnything", QString(1200000, u'1'), "0X999999A", false, false },
        WorstCase { "ManyDigitsFit", QString(1200000, u'1') + "x", "0X999999N1A", false, true },
        WorstCase { "LongTextNearlyEverywhere", QString(100000, u'a'), "0X'" + QString(30000, u'a') + "b'",
            true, false },
        WorstCase { "LongTextAtTheEnd", QString(100000, u'a') + "B", "0X'" + QString(30000, u'a') + "b'",
            true, true },
        WorstCase { "LongTextCaseMatters", QString(100000, u'a') + "B", "0X'" + QString(30000, u'a') + "b'",
            false, false }),
    [](const auto& info) { return std::string(info.param.name); });

// Overlapping and repeated text, where a scan that skips ahead would miss.
TEST(PatternText, OverlappingOccurrencesAreAllFound)
{
    // "aaab" fails at the first 'a' but matches "aab" from the second, so each start has to be
    // tried. "'ab'0X'ab'" needs at least four characters, so "aba" fails even though its ends
    // match.
    EXPECT_TRUE(matches("aaab", "0X'aab'"));
    EXPECT_TRUE(matches("abababc", "0X'ababc'"));
    EXPECT_TRUE(matches("abab", "'ab'0X'ab'"));
    EXPECT_FALSE(matches("aba", "'ab'0X'ab'"));
    EXPECT_TRUE(matches("xAbAbAbC", "1X0X'ABABC'", true));
    EXPECT_TRUE(matches("12ab34", "0N2A0N"));
    EXPECT_FALSE(matches("12ab34", "0N3A0N"));
}

TEST(PatternBudget, ALongValueStopsWhenTheServerStops)
{
    // The stop flag is already set, so the budget throws on its first check instead of scanning
    // the value.
    std::atomic<bool> stopping { true };
    devserver::CommandBudget budget(devserver::CommandLimits {}, &stopping, {});
    EXPECT_THROW(
        devserver::patternMatches(QString(100000, u'a'), "0X'b'", false, budget), devserver::CommandStopped);
}

} // namespace

namespace {

// LIKE with as many "..." pieces as a command can hold: taken one after the
// other, not one stack frame each.
TEST(LikePieces, ManyPiecesNeedNoDeepStack)
{
    // Each of the 200,000 pieces needs its own 'a', so 200,000 a's match and 199,999 do not. In
    // "ab...bc" against "abc", the two pieces cannot share the 'b'.
    const QString pattern = QStringLiteral("a...").repeated(200000);
    EXPECT_TRUE(devserver::likeMatches(QString(200000, u'a'), pattern, false));
    EXPECT_FALSE(devserver::likeMatches(QString(199999, u'a'), pattern, false));
    EXPECT_TRUE(devserver::likeMatches("xAyBz", "x...a...B...z", true));
    EXPECT_FALSE(devserver::likeMatches("xAyBz", "x...a...B...z", false));
    EXPECT_FALSE(devserver::likeMatches("abc", "ab...bc", false)) << "pieces may not overlap";
    EXPECT_TRUE(devserver::likeMatches("abbc", "ab...bc", false));
}

} // namespace
