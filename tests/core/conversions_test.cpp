/*
 * Checks the lenient text-to-value conversions: truth words, integers and numbers read under a set
 * locale, and the digits-and-dot test. Each table-driven test runs its cases under SCOPED_TRACE so
 * that a failure names the input. The numeric tests install a LocaleGuard first, because the
 * grouping and decimal separators follow the default locale.
 */
#include "conversions.h"

#include "localeguard.h"

#include <gtest/gtest.h>

namespace {

TEST(IsTrueText, TruthWordsAndNumbers)
{
    struct Case {
        const char* text;
        bool expected;
    } cases[] = {
        { "yes", true }, { "TRUE", true }, { "on", true }, { "Yx", true }, { "T", true },
        { "y", false }, { "t", false }, { "no", false }, { "2", true }, { "0", false },
        { "-1", true }, { "", false }, { "1.5", false }, { "off", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The cases pin the exact rule. Single lowercase letters are rejected while their
        // uppercase forms pass, and any nonzero whole number, negative too, counts as true but a
        // fraction does not.
        EXPECT_EQ(IsTrueText(QString::fromLatin1(c.text)), c.expected);
    }
}

TEST(IntOf, LenientIntegers)
{
    LocaleGuard english(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        { "", 0 }, { "42", 42 }, { "-7", -7 }, { "2.5", 2 }, { "-3.7", -4 }, { "abc", 0 },
        { "1,234", 1234 }, { "(50)", -50 }, { "12DB", -12 }, { "12db", -12 }, { "12Db", 12 },
        { "<5>", -5 }, { "$1,000.99", 1000 }, { "99999999999", 2147483647 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Fractions go toward minus infinity: 2.5 gives 2, -3.7 gives -4 and 1000.99 gives 1000.
        // Parentheses, angle brackets and a trailing DB or db negate while Db does not, and an
        // overflow clamps to 2147483647.
        EXPECT_EQ(IntOf(QString::fromLatin1(c.text)), c.expected);
    }
}

TEST(LenientNumber, FollowsTheLocaleDecimalSeparator)
{
    {
        LocaleGuard english(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_DOUBLE_EQ(LenientNumber("1,234.50"), 1234.5);
        EXPECT_DOUBLE_EQ(LenientNumber("-0.25"), -0.25);
        EXPECT_DOUBLE_EQ(LenientNumber("1.2.3"), 0.0);  // not a number once collected
        EXPECT_DOUBLE_EQ(LenientNumber("none"), 0.0);
    }
    {
        LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_DOUBLE_EQ(LenientNumber("1.234,50"), 1234.5);
        // Under the German locale the comma is the decimal separator, so 7,9 reads as 7.9 and
        // IntOf takes 7.
        EXPECT_EQ(IntOf("7,9"), 7);
    }
}

TEST(IsNumericText, DigitsAndOneDot)
{
    EXPECT_TRUE(IsNumericText(u"12.5"));
    EXPECT_TRUE(IsNumericText(u""));
    EXPECT_TRUE(IsNumericText(u"."));
    EXPECT_FALSE(IsNumericText(u"1.2.3"));
    EXPECT_FALSE(IsNumericText(u"1a"));
    // A leading sign is no digit, so -1 fails here even though IntOf accepts it.
    EXPECT_FALSE(IsNumericText(u"-1"));
}

} // namespace
