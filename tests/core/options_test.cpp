/*
 * Tests reading name=value options separated by semicolons. NextOption walks the text one pair at
 * a time through a 1-based position, and OptionValue looks up one name.
 */
#include "options.h"

#include <gtest/gtest.h>

namespace {

TEST(NextOption, WalksPairsAndLeavesThePosition)
{
    const QString text = QStringLiteral("Host=abc; Port=12;;  Url=a=b");
    int pos = 0;
    QString name;
    QString value;
    ASSERT_TRUE(NextOption(text, pos, name, value));
    EXPECT_EQ(name, QStringLiteral("Host"));
    EXPECT_EQ(value, QStringLiteral("abc"));
    // Position 10 is the character just after the first semicolon; the next call skips empty parts
    // and spaces.
    EXPECT_EQ(pos, 10);
    ASSERT_TRUE(NextOption(text, pos, name, value));
    EXPECT_EQ(name, QStringLiteral("Port"));
    EXPECT_EQ(value, QStringLiteral("12"));
    ASSERT_TRUE(NextOption(text, pos, name, value));
    EXPECT_EQ(name, QStringLiteral("Url"));
    EXPECT_EQ(value, QStringLiteral("a=b"));
    // The value runs to the end of its part, so a second equals sign stays in it; the position
    // then lies one past the end.
    EXPECT_EQ(pos, text.length() + 1);
    EXPECT_FALSE(NextOption(text, pos, name, value));
}

TEST(NextOption, NoEqualsSignEndsTheWalk)
{
    int pos = 1;
    QString name;
    QString value;
    // The walk stops at the first part that has no equals sign.
    EXPECT_FALSE(NextOption(QStringLiteral("  ; novalue"), pos, name, value));
    pos = 1;
    EXPECT_FALSE(NextOption(QString(), pos, name, value));
}

TEST(OptionValue, LooksUpNamesIgnoringCase)
{
    const QString text = QStringLiteral("Host=abc; Port=12");
    EXPECT_EQ(OptionValue(text, "port"), QStringLiteral("12"));
    EXPECT_EQ(OptionValue(text, "HOST"), QStringLiteral("abc"));
    EXPECT_EQ(OptionValue(text, "user"), QString());
    // The first of two equal names wins, and an empty value gives empty text, the same as a
    // missing name.
    EXPECT_EQ(OptionValue(QStringLiteral("a=1;a=2"), "A"), QStringLiteral("1"));
    EXPECT_EQ(OptionValue(QStringLiteral("Empty=;Next=x"), "empty"), QString());
}

} // namespace
