/*
 * Tests ColourLine, which hands the whole line to an init handler once and then pulls tokens from
 * a next handler until it answers false. Whatever is left becomes one plain segment. TokenOwner
 * plays the lexer, and describe renders the segments as column+length:colour text that can be
 * compared.
 */
#include "linecolouring.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// An owner that hands out fixed tokens, each in its own colour (blue
// intensities 1, 2, 3 ...), and records what it was asked.
struct TokenOwner {
    QStringList tokens;
    QStringList initLines;
    int nextCalls = 0;
    int given = 0;

    TInitLineEvent init()
    {
        return [this](const QString& text) {
            initLines << text;
            given = 0;
        };
    }
    TNextTokenEvent next()
    {
        return [this](QString& value, TColor& fore, TColor& back, TFontStyles& style) {
            ++nextCalls;
            if (given >= tokens.size())
                return false;
            value = tokens[given++];
            // given is already incremented here, so the first token gets colour 1 << 16. describe
            // shifts back by 16 to read 1, and plain segments read 0.
            fore = given << 16;
            back = clWhite;
            style = TFontStyle::Bold;
            return true;
        };
    }
};

QString describe(const QList<TLineSegment>& segments)
{
    QStringList parts;
    for (const TLineSegment& s : segments)
        parts << QStringLiteral("%1+%2:%3").arg(s.column).arg(s.length).arg(s.look.fore >> 16);
    return parts.join(' ');
}

TEST(ColourLine, TokensThenPlainRest)
{
    struct Case {
        const char* name;
        QString line;
        QStringList tokens;
        QString expected; // column+length:colour per segment, colour 0 = plain
    };
    // A token longer than the line is cut at the line's end. An empty token stops the tokens, so
    // in ABC everything after A is one plain segment.
    const Case cases[] = {
        { "tokens_cover_line", "AB CD", { "AB", " ", "CD" }, "0+2:1 2+1:2 3+2:3" },
        { "stops_at_unmatched_character", "AB?CD", { "AB" }, "0+2:1 2+3:0" },
        { "not_ok_at_once_is_all_plain", "ABC", {}, "0+3:0" },
        { "token_longer_than_line_is_cut", "AB", { "ABCD" }, "0+2:1" },
        { "empty_token_ends_the_line", "ABC", { "A", "", "B" }, "0+1:1 1+2:0" },
        { "marks_count_one_column_each", QString("A") + QChar(0xFD) + "B", { "A", QString(QChar(0xFD)) },
            "0+1:1 1+1:2 2+1:0" },
    };
    for (const Case& c : cases) {
        TokenOwner owner;
        owner.tokens = c.tokens;
        EXPECT_EQ(describe(ColourLine(c.line, owner.init(), owner.next())), c.expected) << c.name;
        EXPECT_EQ(owner.initLines, QStringList { c.line }) << c.name;
    }
}

TEST(ColourLine, EmptyLineAsksNothing)
{
    TokenOwner owner;
    owner.tokens = { "X" };
    // An empty line yields no segments and calls neither handler.
    EXPECT_TRUE(ColourLine(QString(), owner.init(), owner.next()).isEmpty());
    EXPECT_TRUE(owner.initLines.isEmpty());
    EXPECT_EQ(owner.nextCalls, 0);
}

TEST(ColourLine, WithoutInitHandlerTheLineIsPlain)
{
    TokenOwner owner;
    owner.tokens = { "AB" };
    // Without an init handler the next handler is never called, and the whole line is one plain
    // segment.
    EXPECT_EQ(describe(ColourLine("ABC", TInitLineEvent(), owner.next())), "0+3:0");
    EXPECT_EQ(owner.nextCalls, 0);
}

} // namespace
