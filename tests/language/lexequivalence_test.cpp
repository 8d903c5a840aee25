// The lexer's lookup tables must not change what it finds: every shipped
// definition tokenises sample lines exactly as a plain reference does that
// tries each pattern filed under the next character, in the order added, with
// the general matcher, keeping the longest match (ties: the first added).
#include "parser.h"
#include "syntaxfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Gives the reference the compiled patterns.
class ReferenceParser : public TParser {
public:
    // The next token as the plain reference finds it; the same start-of-
    // statement rules as NextToken. Answers the token as "value:text", or
    // an empty string when nothing matches.
    QString referenceToken(TLexState& state) const
    {
        if (state.Ptr >= state.Size)
            return {};
        char16_t first = state.Ftext.at(state.Ptr).unicode();
        if (IgnoreCase() && first >= u'a' && first <= u'z')
            first -= 32;
        const TLexem* best = nullptr;
        int bestLength = 0;
        for (const auto& lexem : FAllLexems) {
            if (!filedUnder(*lexem, first))
                continue;
            TLexState trial = state;
            QString text;
            if (TryMatch(*lexem, text, trial) && int(text.size()) > bestLength) {
                best = lexem.get();
                bestLength = int(text.size());
            }
        }
        if (!best)
            return {};
        const QString text = state.Ftext.mid(state.Ptr, bestLength);
        state.Ptr += bestLength;
        if (best->V != -1)
            state.SOL = false;
        const int action = StyleAt(best->V).Action;
        if (action == TParserStyle::actStart || action == TParserStyle::actBlock)
            state.SOL = true;
        return QString::number(best->V) + u':' + text;
    }

private:
    static bool filedUnder(const TLexem& lexem, char16_t c)
    {
        if (c > 255)
            return false;
        const TLexBit& head = lexem.L.front();
        if (head.T == TLexType::lexSet || head.T == TLexType::lexWhile)
            return head.V.contains(QChar(c));
        return head.V.at(0) == QChar(c);
    }
};

QStringList tokensOf(const TParser& parser, const QString& line)
{
    TLexState state;
    state.setText(line);
    QStringList tokens;
    int type = 0;
    QString value;
    const TParserStyle* style = nullptr;
    while (parser.NextToken(type, value, style, state))
        tokens << QString::number(type) + u':' + value;
    tokens << QStringLiteral("rest:") + line.mid(state.Ptr);
    return tokens;
}

QStringList referenceTokensOf(const ReferenceParser& parser, const QString& line)
{
    TLexState state;
    state.setText(line);
    QStringList tokens;
    for (QString token = parser.referenceToken(state); !token.isEmpty(); token = parser.referenceToken(state))
        tokens << token;
    tokens << QStringLiteral("rest:") + line.mid(state.Ptr);
    return tokens;
}

QStringList sampleLines()
{
    QStringList lines;
    QFile sample(shippedSyntaxFolder() + QStringLiteral("/../tests/language/golden/sample.bas"));
    if (sample.open(QIODevice::ReadOnly))
        lines = QString::fromLatin1(sample.readAll()).split(u'\n');
    lines << QStringLiteral("100 gosub 100 ; rem lower case words: ok")
          << QStringLiteral("LBL: x = y<1,2,3> ; LBL2:")
          << QStringLiteral("   a.b$c% = @fm:@vm:\"q\":'r':\\s\\ ;* note")
          << QStringLiteral("X = 1.5 + .25 - 3. ** 2 <> 4 >= 5 =< 6") << QStringLiteral("CRT \"open")
          << QStringLiteral("REM") << QStringLiteral("! bang") << QStringLiteral("$INCLUDE BP X ; #INCLUDE Y")
          << QStringLiteral("\t\r\n mixed\tblanks  ") << QString::fromUtf16(u"A = B \u00fe\u00fd\u00fc C")
          << QString::fromUtf16(u"NAME\u20acWIDE = 1") << QString::fromUtf16(u"'in \u20ac string'")
          << QStringLiteral("SORT CUSTOMERS BY NAME WITH BALANCE > \"0\" BREAK-ON CITY")
          << QStringLiteral("001 PH 002 IF A = 1 THEN GO 5") << QStringLiteral("PQ H") << QString();
    return lines;
}

TEST(LexEquivalence, EveryShippedDefinitionMatchesThePlainReference)
{
    const QStringList lines = sampleLines();
    const QStringList files = QDir(shippedSyntaxFolder()).entryList({ QStringLiteral("*.txt") }, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        // Each definition as shipped and with the opposite case rule, which
        // changes every set and literal the lookup tables are built from.
        for (const bool flipCase : { false, true }) {
            ReferenceParser parser;
            parser.InitTokens();
            ASSERT_TRUE(parser.LoadFromFile(shippedSyntaxFolder() + u'/' + file));
            if (flipCase)
                parser.setIgnoreCase(!parser.IgnoreCase());
            for (const QString& line : lines)
                EXPECT_EQ(tokensOf(parser, line), referenceTokensOf(parser, line))
                    << file.toStdString() << (flipCase ? " (case flipped): " : ": ") << line.toStdString();
        }
    }
}

} // namespace
