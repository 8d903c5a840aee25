#include "query/patternmatch.h"
#include "commandbudget.h"
#include "marks.h"

#include <gtest/gtest.h>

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
    pattern.replace(u']', devserver::kValueMark);
    EXPECT_EQ(matches(QString::fromLatin1(c.value), pattern), c.matches)
        << c.value << " MATCHES " << c.pattern;
}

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
    EXPECT_TRUE(devserver::patternProblem("0X'son").has_value());
    EXPECT_TRUE(devserver::patternProblem(QStringLiteral("1N") + devserver::kValueMark + "'x").has_value());
    EXPECT_FALSE(devserver::patternProblem("3A'-'4N").has_value());
}

TEST(PatternCase, NoCaseComparesQuotedTextWithoutCase)
{
    EXPECT_TRUE(matches("JACKSON", "0X'son'", true));
    EXPECT_FALSE(matches("JACKSON", "0X'son'"));
}

} // namespace
