// The lexer: pattern syntax, longest match, start-of-statement patterns and
// characters beyond the 8-bit index.
#include "lex.h"
#include "parser.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// A pattern in the lexer's syntax and the token number it yields.
struct Pattern {
    const char* pattern;
    int value;
};

// Tokenises `text` and answers "value:text" per token, "|rest" when the
// lexer stopped before the end.
QString tokens(TLex& lex, const QString& text)
{
    // A fresh state starts at offset 0 on the given text.
    TLexState state;
    state.setText(text);
    QStringList out;
    int token = 0;
    int tokClass = 0;
    QString value;
    // token, tokClass and value are reused across calls; Next overwrites them only on success.
    while (lex.Next(token, tokClass, value, state))
        out << QString::number(token) + u':' + value;
    // Ptr short of Size means Next stopped at a character no pattern starts, so the unread rest is
    // reported after "|".
    if (state.Ptr < state.Size)
        out << u'|' + text.mid(state.Ptr);
    return out.join(u' ');
}

struct LexCase {
    const char* name;
    std::vector<Pattern> patterns;
    const char* text;
    const char* expected;
};

class LexCases : public ::testing::TestWithParam<LexCase> {};

TEST_P(LexCases, Tokenise)
{
    TLex lex;
    // Every pattern is added with class 0, because only the token number is checked.
    for (const Pattern& p : GetParam().patterns)
        lex.Add(QString::fromLatin1(p.pattern), p.value, 0);
    EXPECT_EQ(tokens(lex, QString::fromLatin1(GetParam().text)).toStdString(), GetParam().expected);
}

// The default ignores case, so [A-Z] accepts "abc.1" while the token keeps the text as written.
// Between quotes, "." runs up to the next element, "!X" requires that X does not follow, and "$"
// ends the line. An unfinished quote or set, a leading "$" element and a "+" with no character all
// fail as shown. Blanks between tokens are skipped without being reported.
INSTANTIATE_TEST_SUITE_P(Patterns, LexCases,
    ::testing::Values(
        LexCase{"LongestMatchWins", {{"GO", 1}, {"GOSUB", 2}, {"[A-Z]+", 3}}, "GOSUB X", "2:GOSUB 3:X"},
        LexCase{"TieGoesToFirstAdded", {{"GO", 1}, {"GO", 2}}, "GO", "1:GO"},
        LexCase{"SetRangeKeepsTextCase", {{"[A-Z][A-Z0-9.]+", 1}}, "abc.1", "1:abc.1"},
        LexCase{"QuotedString", {{"\".\"", 1}, {"[A-Z]+", 2}}, "\"a b\"X", "1:\"a b\" 2:X"},
        LexCase{"UnterminatedQuoteMatchesNothing", {{"\".\"", 1}}, "\"abc", "|\"abc"},
        LexCase{"NotElement", {{"REM!X", 1}, {"[A-Z]+", 2}}, "REM REMX", "1:REM 2:REMX"},
        LexCase{"NotSatisfiedAtEnd", {{"REM!X", 1}}, "REM", "1:REM"},
        LexCase{"EndOfLine", {{"*.$", 1}}, "* all of it", "1:* all of it"},
        LexCase{"UnknownCharacterStops", {{"[A-Z]+", 1}}, "AB?CD", "1:AB |?CD"},
        LexCase{"EscapesInSets", {{"[\\t\\-]+", 1}, {"[a-z]", 2}}, "-\t-z", "1:-\t- |z"},
        LexCase{"EscapedLiteral", {{"\\.\\[", 1}}, ".[", "1:.["},
        LexCase{"TrailingBangIsLiteral", {{"!", 1}, {"A.", 2}}, "!A.", "1:! 2:A."},
        LexCase{"UnclosedSetClosedByLastCharacter", {{"[ABC", 1}}, "ABC", "1:A 1:B |C"},
        LexCase{"WhileNeedsOne", {{"[0-9]+", 1}}, "x", "|x"},
        LexCase{"UntilConsumesStop", {{"<<.>", 1}}, "<<a>b", "1:<<a> |b"},
        LexCase{"EndOfLineFirstIsRejected", {{".$", 1}}, "abc", "|abc"},
        LexCase{"WhitespaceSkippedByDefault", {{"[A-Z]", 1}}, "  A B", "1:A 1:B"}),
    [](const auto& info) { return std::string(info.param.name); });

// With folding off, a literal compares as written, so "if" stops the lexer and only "IF" matches.
TEST(Lex, CaseFoldingOffComparesAsWritten)
{
    TLex lex;
    lex.setIgnoreCase(false);
    lex.Add(QStringLiteral("IF"), 1, 0);
    EXPECT_EQ(tokens(lex, QStringLiteral("if")), QStringLiteral("|if"));
    EXPECT_EQ(tokens(lex, QStringLiteral("IF")), QStringLiteral("1:IF"));
}

// A character above 255 is accepted inside the quoted token, but cannot start one, so lexing stops
// before it.
TEST(Lex, WideCharactersInsideATokenAndBeforeOne)
{
    TLex lex;
    lex.Add(QStringLiteral("\".\""), 1, 0);
    lex.Add(QStringLiteral("[A-Z]+"), 2, 0);
    const QString wide = QStringLiteral("\"\u20ac\" AB\u4e2dCD");
    EXPECT_EQ(tokens(lex, wide), QStringLiteral("1:\"\u20ac\" 2:AB |\u4e2dCD"));
}

// SeeNext reports the same token Next will read without moving Ptr from 0.
TEST(Lex, SeeNextLeavesTheCursor)
{
    TLex lex;
    lex.Add(QStringLiteral("[A-Z]+"), 1, 0);
    TLexState state;
    state.setText(QStringLiteral("AB CD"));
    int token = 0;
    int tokClass = 0;
    QString peeked;
    QString read;
    ASSERT_TRUE(lex.SeeNext(token, tokClass, peeked, state));
    EXPECT_EQ(state.Ptr, 0);
    ASSERT_TRUE(lex.Next(token, tokClass, read, state));
    EXPECT_EQ(peeked, read);
}

// The sentinel values 7, 8 and "keep" show that a failed match writes nothing back.
TEST(Lex, FailedNextLeavesOutputsUnchanged)
{
    TLex lex;
    lex.Add(QStringLiteral("A"), 1, 0);
    TLexState state;
    state.setText(QStringLiteral("B"));
    int token = 7;
    int tokClass = 8;
    QString value = QStringLiteral("keep");
    EXPECT_FALSE(lex.Next(token, tokClass, value, state));
    EXPECT_EQ(token, 7);
    EXPECT_EQ(tokClass, 8);
    EXPECT_EQ(value, QStringLiteral("keep"));
}

// The token text is written into the caller's string in place; a string
// sharing its text with others (a copy, a literal) must be detached first,
// and a longer token must grow it.
TEST(Lex, TokenTextNeverWritesIntoSharedText)
{
    TLex lex;
    lex.Add(QStringLiteral("[A-Z]+"), 1, 0);
    TLexState state;
    state.setText(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    int token = 0;
    int tokClass = 0;
    const QString original = QStringLiteral("original");
    QString copy = original;
    QString literal = QStringLiteral("literal");
    // value shares its text with copy and original. Writing the 52-letter token in place without
    // detaching and growing would change both.
    QString value = copy;
    ASSERT_TRUE(lex.Next(token, tokClass, value, state));
    EXPECT_EQ(value, state.Ftext);
    EXPECT_EQ(copy, QStringLiteral("original"));
    EXPECT_EQ(original, QStringLiteral("original"));
    // literal starts out as a literal's text, which must be detached before the two-letter token
    // is written in.
    state.setText(QStringLiteral("XY"));
    ASSERT_TRUE(lex.Next(token, tokClass, literal, state));
    EXPECT_EQ(literal, QStringLiteral("XY"));
}

// Start-of-statement patterns through the parser: whitespace keeps the
// state, other tokens end it, a START style restarts it.
TEST(ParserNextToken, StartOfStatement)
{
    // Blanks come back as type -1 tokens. "*" is a comment only at statement start, which is kept
    // across the leading blanks. Elsewhere it falls to the "|*" alternative of type 3, until the
    // START-styled ";" restores statement start.
    TParser parser;
    parser.InitTokens();
    ASSERT_TRUE(parser.LoadFromText(QStringLiteral(
        "TOKENS01=^\\*.$\r\nSTYLE01=Comment,green,white\r\nTOKENS02=;\r\nSTYLE02=Sep\r\nTYPE=START\r\n"
        "TOKENS03=[A-Z]+\r\n|*\r\n")));
    struct Row {
        const char* text;
        const char* expected;
    } rows[] = {
        {"* note", "1:* note"},
        {"   * note", "-1:    1:* note"},
        {"X * Y", "3:X -1:  3:* -1:  3:Y"},
        {"X ; * note", "3:X -1:  2:; -1:  1:* note"},
    };
    for (const Row& row : rows) {
        TLexState state;
        state.setText(QString::fromLatin1(row.text));
        QStringList out;
        int type = 0;
        QString value;
        const TParserStyle* style = nullptr;
        while (parser.NextToken(type, value, style, state))
            out << QString::number(type) + u':' + value;
        EXPECT_EQ(out.join(u' ').toStdString(), row.expected) << row.text;
    }
}

// The log callback receives "Type n [text]" for the token just read.
TEST(ParserNextToken, LogsEveryCall)
{
    TParser parser;
    parser.Add(QStringLiteral("A"), 4, 0);
    QStringList log;
    parser.setOnLog([&](const QString& line) { log << line; });
    TLexState state;
    state.setText(QStringLiteral("A"));
    int type = 0;
    QString value;
    const TParserStyle* style = nullptr;
    parser.NextToken(type, value, style, state);
    EXPECT_EQ(log.value(0), QStringLiteral("Type 4 [A]"));
}

}  // namespace
