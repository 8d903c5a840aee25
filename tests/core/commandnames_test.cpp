/*
 * Tests QuotedCommandName, which gives a name as one word of a command, or no value when it cannot
 * be given. The cases show that a name of letters, digits and .&$_-% stays bare. Any other name is
 * put in double quotes, or in single quotes when it holds a double quote, or between backslashes
 * when it holds both. A name holding all three delimiters, an empty name, a line break or a field,
 * value, subvalue or text mark gives none. QuotedCommandFileName keeps a leading DICT keyword, in
 * any case, outside the quotes.
 */
#include "commandnames.h"

#include "dynarray.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* name;
    const char* quoted; // nullptr: cannot be given in a command
};

class QuotedCommandNameTest : public ::testing::TestWithParam<NameCase> { };

TEST_P(QuotedCommandNameTest, GivesOneWordOrNone)
{
    const NameCase& c = GetParam();
    const auto quoted = QuotedCommandName(QString::fromUtf8(c.name));
    // A name that should be refused prints whatever was given, to show what came back.
    if (!c.quoted) {
        EXPECT_FALSE(quoted.has_value()) << quoted.value_or(QString()).toStdString();
        return;
    }
    ASSERT_TRUE(quoted.has_value());
    EXPECT_EQ(*quoted, QString::fromUtf8(c.quoted));
}

const NameCase nameCases[] = {
    { "BP", "BP" },
    { "CUST.EQU", "CUST.EQU" },
    { "&SAVEDLISTS&", "&SAVEDLISTS&" },
    { "SUB$X_1-2%", "SUB$X_1-2%" },
    { "my prog", "\"my prog\"" },
    { "*", "\"*\"" },
    { "A(B)", "\"A(B)\"" },
    { "say \"hi\"", "'say \"hi\"'" },
    { "it's", "\"it's\"" },
    { "back\\slash", "\"back\\slash\"" },
    { "\"it's\"", "\\\"it's\"\\" },
    { "a\"b'c\\d", nullptr },
    { "", nullptr },
    { "line\nbreak", nullptr },
    { "S\xC3\xB8ren", "\"S\xC3\xB8ren\"" },
};

INSTANTIATE_TEST_SUITE_P(Names, QuotedCommandNameTest, ::testing::ValuesIn(nameCases));

TEST(QuotedCommandName, MarksCannotBeGiven)
{
    for (QChar mark : { FieldMark, ValueMark, SubValueMark, TextMark })
        EXPECT_FALSE(QuotedCommandName(QStringLiteral("A") + mark + QStringLiteral("B")).has_value());
}

TEST(QuotedCommandFileName, KeepsTheDictionaryKeyword)
{
    EXPECT_EQ(QuotedCommandFileName("BP"), "BP");
    EXPECT_EQ(QuotedCommandFileName("DICT CUSTOMERS"), "DICT CUSTOMERS");
    EXPECT_EQ(QuotedCommandFileName("dict MY FILE"), "dict \"MY FILE\"");
    EXPECT_EQ(QuotedCommandFileName("MY FILE"), "\"MY FILE\"");
    EXPECT_FALSE(QuotedCommandFileName("DICT a\"b'c\\d").has_value());
}

} // namespace
