#include "dynarray.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Builds a record from a readable form: "^" field mark, "]" value mark,
// "\" sub-value mark.
QString rec(const char* text)
{
    // A backslash in a C literal is written twice, so "P\\Q" in a table becomes P, a sub-value
    // mark, then Q.
    QString s = QString::fromLatin1(text);
    s.replace(QLatin1Char('^'), FieldMark);
    s.replace(QLatin1Char(']'), ValueMark);
    s.replace(QLatin1Char('\\'), SubValueMark);
    return s;
}

TEST(Marks, AreTheFourReservedCharacters)
{
    EXPECT_EQ(FieldMark.unicode(), 0xFE);
    EXPECT_EQ(ValueMark.unicode(), 0xFD);
    EXPECT_EQ(SubValueMark.unicode(), 0xFC);
    EXPECT_EQ(TextMark.unicode(), 0xFB);
    EXPECT_EQ(RecordMarks[0], FieldMark);
    EXPECT_EQ(RecordMarks[1], ValueMark);
}

TEST(ExtractDyn, AddressesFieldsValuesAndSubValues)
{
    struct Case {
        const char* name;
        const char* record;
        int f, v, s;
        const char* expected;
    } cases[] = {
        { "first field", "A^B1]B2^C", 1, 0, 0, "A" },
        { "whole multi-valued field", "A^B1]B2^C", 2, 0, 0, "B1]B2" },
        { "second value", "A^B1]B2^C", 2, 2, 0, "B2" },
        { "value beyond the field", "A^B1]B2^C", 2, 3, 0, "" },
        { "last field", "A^B1]B2^C", 3, 0, 0, "C" },
        { "field beyond the record", "A^B1]B2^C", 4, 0, 0, "" },
        { "no marks is field one", "plain text", 1, 0, 0, "plain text" },
        { "no marks value one", "plain text", 1, 1, 0, "plain text" },
        { "empty record", "", 1, 0, 0, "" },
        { "sub-value", "A^X]P\\Q\\R]Z", 2, 2, 2, "Q" },
        { "last sub-value", "A^X]P\\Q\\R]Z", 2, 2, 3, "R" },
        { "sub-value beyond value", "A^X]P\\Q\\R]Z", 2, 2, 4, "" },
        { "value mark of later field not borrowed", "A^B^C1]C2", 2, 2, 0, "" },
        { "empty middle field", "A^^C", 2, 0, 0, "" },
        { "trailing empty field", "A^", 2, 0, 0, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A field, value or sub-value number of 0 means the whole enclosing part, and a number
        // past the end gives empty text. A record with no marks is field 1 and value 1 of itself.
        // Value counting stays inside the chosen field: field 2 of A^B^C1]C2 has no value 2.
        EXPECT_EQ(ExtractDyn(rec(c.record), c.f, c.v, c.s), rec(c.expected));
    }
}

TEST(CountDelimited, CountsPartsIncludingTrailingEmptyOne)
{
    // Empty text has no parts, but non-empty text has one more part than it has delimiters, so a
    // lone mark counts 2 and a trailing comma adds an empty third part.
    EXPECT_EQ(CountDelimited(QString(), FieldMark), 0);
    EXPECT_EQ(CountDelimited(QStringLiteral("X"), FieldMark), 1);
    EXPECT_EQ(CountDelimited(QString(FieldMark), FieldMark), 2);
    EXPECT_EQ(CountDelimited(QStringLiteral("A,B,"), QLatin1Char(',')), 3);
}

TEST(FieldRange, TakesConsecutiveParts)
{
    struct Case {
        const char* name;
        const char* text;
        int first, count;
        const char* expected;
    } cases[] = {
        { "first two", "a.b.c", 1, 2, "a.b" },
        { "last one", "a.b.c", 3, 1, "c" },
        { "beyond the end", "a.b.c", 4, 1, "" },
        { "count past the end", "a.b.c", 2, 5, "b.c" },
        { "count zero", "name", 1, 0, "" },
        { "negative count", "a.b", 1, -1, "" },
        { "middle", "a.b.c.d", 2, 2, "b.c" },
        { "empty parts", "a..c", 2, 1, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // first is 1-based and count is clipped at the last part; a count of zero or below gives
        // empty text.
        EXPECT_EQ(FieldRange(QString::fromLatin1(c.text), QStringLiteral("."), c.first, c.count),
            QString::fromLatin1(c.expected));
    }
    // Only the first character of the delimiter is used here, so ".x" splits a.b at the dot and
    // part 2 is b.
    EXPECT_EQ(FieldRange(QStringLiteral("a.b"), QStringLiteral(".x"), 2, 1), QStringLiteral("b"));
}

// Loops ScanToken the way callers do. pos starts at 1 and the loop stops once pos passes the last
// character, so a trailing delimiter yields no empty final token; finalPos, when given, receives
// where the walk ended.
QStringList allTokens(const QString& text, const QString& delimiter, int* finalPos = nullptr)
{
    QStringList tokens;
    int pos = 1;
    while (pos <= text.length())
        tokens << ScanToken(text, pos, delimiter);
    if (finalPos)
        *finalPos = pos;
    return tokens;
}

TEST(ScanToken, SplitsTheWayCallersLoop)
{
    EXPECT_EQ(allTokens(QStringLiteral("A;B;"), QStringLiteral(";")), QStringList({ "A", "B" }));
    EXPECT_EQ(allTokens(QStringLiteral(";A"), QStringLiteral(";")), QStringList({ "", "A" }));
    EXPECT_EQ(allTokens(QStringLiteral("A;;B"), QStringLiteral(";")), QStringList({ "A", "", "B" }));
    // Unlike FieldRange, ScanToken matches the whole delimiter: with ";;" the text A;B holds no
    // delimiter and comes back as one token.
    EXPECT_EQ(allTokens(QStringLiteral("A;B"), QStringLiteral(";;")), QStringList({ "A;B" }));

    int pos = 0;
    const QString record = rec("A^B^");
    EXPECT_EQ(allTokens(record, QString(FieldMark), &pos), QStringList({ "A", "B" }));
    // The walk ends one past the end: A^B^ has four characters, so pos is 5.
    EXPECT_EQ(pos, 5);
}

TEST(ScanToken, OutOfRangePositions)
{
    int pos = 0;
    EXPECT_EQ(ScanToken(QStringLiteral("AB;C"), pos, QStringLiteral(";")), QStringLiteral("AB"));
    // A position of 0 reads from the first character, and after the token pos sits just past the
    // delimiter, at 4 in AB;C.
    EXPECT_EQ(pos, 4);
    pos = 9;
    EXPECT_EQ(ScanToken(QStringLiteral("AB"), pos, QStringLiteral(";")), QString());
    // A start beyond the text returns empty text and moves pos to the length plus one, here 3.
    EXPECT_EQ(pos, 3);
    pos = 1;
    EXPECT_EQ(ScanToken(QString(), pos, QStringLiteral(";")), QString());
    EXPECT_EQ(pos, 1);
}

} // namespace
