// Reading definition files: keys, continuation lines, styles, TYPE, CASE,
// duplicate keys and the 8-bit CR LF format.
#include "conversionerror.h"
#include "definitionerror.h"
#include "parser.h"
#include "promptentry.h"
#include "recordinginteraction.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

// Joins with CR LF, the line end of definition files; no line end follows the last line.
QString crlf(QStringList lines) { return lines.join(QStringLiteral("\r\n")); }

// Holds the parser with the interaction it reports to; load returns it on the heap so the
// interaction's address, given to the parser, stays the same.
struct Loaded {
    std::unique_ptr<TParser> parser = std::make_unique<TParser>();
    RecordingInteraction interaction;
};

std::unique_ptr<Loaded> load(const QStringList& lines)
{
    auto loaded = std::make_unique<Loaded>();
    // The interaction is set before loading so messages such as a duplicate key are recorded in
    // it.
    loaded->parser->setInteraction(&loaded->interaction);
    loaded->parser->InitTokens();
    loaded->parser->LoadFromText(crlf(lines));
    return loaded;
}

// The first token of `text`: "value:text", or "none".
QString firstToken(const TParser& parser, const QString& text)
{
    // A fresh lexer state over the text; one NextToken call reports the index of the TOKENS key
    // whose pattern matched and the text it took.
    TLexState state;
    state.setText(text);
    int type = 0;
    QString value;
    const TParserStyle* style = nullptr;
    if (!parser.NextToken(type, value, style, state))
        return QStringLiteral("none");
    return QString::number(type) + u':' + value;
}

TEST(ParserFile, StyleBeyondTheListGetsPlaceholders)
{
    auto l = load({QStringLiteral("STYLE03=Keyword,blue,white")});
    const TParser& p = *l->parser;
    // STYLE03 alone makes four styles: indices 0 to 2 get placeholders named Unknown plus the
    // index plus one, and index 3 gets the given one.
    ASSERT_EQ(p.styleCount(), 4);
    EXPECT_EQ(p.StyleAt(0).Description, QStringLiteral("Unknown1"));
    EXPECT_EQ(p.StyleAt(2).Description, QStringLiteral("Unknown3"));
    EXPECT_EQ(p.StyleAt(3).Description, QStringLiteral("Keyword"));
    // Colours are stored with blue in the high byte: blue is 0xFF0000, white 0xFFFFFF.
    EXPECT_EQ(p.StyleAt(3).ForeColor, 0xFF0000);
    EXPECT_EQ(p.StyleAt(3).BackColor, 0xFFFFFF);
    // An index past the end and -1 both return the one default style object.
    EXPECT_EQ(&p.StyleAt(4), &p.StyleAt(-1));  // the default style
}

TEST(ParserFile, EmptyStyleFieldsKeepTheirValues)
{
    // The second STYLE05 line has an empty name and fore colour, so only the background changes;
    // #000080 is stored byte-reversed as 0x800000.
    auto l = load({QStringLiteral("STYLE05=Word,red,white"), QStringLiteral("STYLE05=,,#000080")});
    const TParserStyle& s = l->parser->StyleAt(5);
    EXPECT_EQ(s.Description, QStringLiteral("Word"));
    EXPECT_EQ(s.ForeColor, 0x0000FF);
    EXPECT_EQ(s.BackColor, 0x800000);
}

TEST(ParserFile, BadColourRaisesNamingTheLineAndTheValue)
{
    TParser parser;
    try {
        parser.LoadFromText(QStringLiteral("DESCRIPTION=T\r\n\r\nSTYLE01=X,notacolour,white\r\n"));
        ADD_FAILURE() << "no error";
    } catch (const TDefinitionError& e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("line 3: Not matching colour name found: STYLE01=X,notacolour,white"));
    }
}

// A file whose line ends were converted twice (CR CR LF) reads as CR LF.
TEST(ParserFile, DoubledCarriageReturnsEndTheLineToo)
{
    TParser parser;
    // Values come back without the extra CR: FAMILY reads as BASIC, and the colours parse.
    ASSERT_TRUE(parser.LoadFromText(QStringLiteral("FAMILY=BASIC\r\r\nSTYLE05=Word,red,#000080\r\r\n")));
    EXPECT_EQ(parser.Info().value(QStringLiteral("FAMILY")), QStringLiteral("BASIC"));
    EXPECT_EQ(parser.StyleAt(5).ForeColor, 0x0000FF);
    EXPECT_EQ(parser.StyleAt(5).BackColor, 0x800000);
}

TEST(ParserFile, TypeMarksTheCurrentStyleOrTheDefault)
{
    // TOKENS07 makes 7 the current index, which has no style, so the second TYPE falls to the
    // default; lower-case start still gives actStart.
    auto l = load({QStringLiteral("TOKENS02=;"), QStringLiteral("STYLE02=Sep"), QStringLiteral("TYPE=start"),
        QStringLiteral("TOKENS07=X"), QStringLiteral("TYPE=BLOCK")});
    EXPECT_EQ(l->parser->StyleAt(2).Action, TParserStyle::actStart);
    // no style 7 yet: the default style (used by whitespace) gets the action
    EXPECT_EQ(l->parser->StyleAt(-1).Action, TParserStyle::actBlock);
}

TEST(ParserFile, ContinuationLines)
{
    // A '|' line adds another pattern to the current index, whether the last key was TOKENS or
    // STYLE; before any key it adds nothing a lexer can match.
    auto l = load({QStringLiteral("|IGNORED"), QStringLiteral("TOKENS04=ONE"), QStringLiteral("|TWO"),
        QStringLiteral("STYLE06=S"), QStringLiteral("|SIX")});
    EXPECT_EQ(firstToken(*l->parser, QStringLiteral("IGNORED")), QStringLiteral("none"));
    EXPECT_EQ(firstToken(*l->parser, QStringLiteral("TWO")), QStringLiteral("4:TWO"));
    EXPECT_EQ(firstToken(*l->parser, QStringLiteral("SIX")), QStringLiteral("6:SIX"));
}

TEST(ParserFile, KeysAndValues)
{
    // Keys are trimmed on the left and upper-cased, '#' lines set no key, the value runs from the
    // first '=' to the end, and a line without '=' still becomes a key.
    auto l = load({QStringLiteral("  description=Test Lang"), QStringLiteral("# comment=1"),
        QStringLiteral("DESCRIPTION =other"), QStringLiteral("Version=2.1"), QStringLiteral("Build=BASIC a=b"),
        QStringLiteral("NOEQUALS"), QStringLiteral("TOKENS1=ONE"), QStringLiteral("TOKENS012=TWELVE"),
        QStringLiteral("TOKENS09="), QStringLiteral("Trailing= kept  ")});
    const TParser& p = *l->parser;
    EXPECT_EQ(p.Description(), QStringLiteral("Test Lang"));
    EXPECT_EQ(p.Version(), QStringLiteral("2.1"));
    // The space before '=' stays in the key, so this line does not replace the description.
    EXPECT_EQ(p.Info().value(QStringLiteral("DESCRIPTION ")), QStringLiteral("other"));
    EXPECT_EQ(p.Info().value(QStringLiteral("BUILD")), QStringLiteral("BASIC a=b"));
    EXPECT_TRUE(p.Info().contains(QStringLiteral("NOEQUALS")));
    // An empty TOKENS value is kept in Info.
    EXPECT_TRUE(p.Info().contains(QStringLiteral("TOKENS09")));
    EXPECT_EQ(p.Info().value(QStringLiteral("TRAILING")), QStringLiteral(" kept  "));
    EXPECT_FALSE(p.Info().contains(QStringLiteral("# COMMENT")));
    EXPECT_EQ(firstToken(p, QStringLiteral("ONE")), QStringLiteral("1:ONE"));
    EXPECT_EQ(firstToken(p, QStringLiteral("TWELVE")), QStringLiteral("1:TWELVE"));  // third digit ignored
}

TEST(ParserFile, DuplicateKeyKeepsTheFirstAndSaysSo)
{
    // Keys compare after upper-casing, so group repeats GROUP; the message names the description
    // read so far.
    auto l = load({QStringLiteral("GROUP=A"), QStringLiteral("DESCRIPTION=Lang"), QStringLiteral("group=B")});
    EXPECT_EQ(l->parser->Info().value(QStringLiteral("GROUP")), QStringLiteral("A"));
    EXPECT_EQ(l->interaction.messages, QStringList{QStringLiteral("Duplicate key GROUP in Lang")});
}

TEST(ParserFile, CaseKey)
{
    struct Row {
        const char* value;
        bool ignoreCase;
    } rows[] = {{"yes", false}, {"NO", true}, {"maybe", true}};
    for (const Row& row : rows) {
        auto l = load({QStringLiteral("CASE=") + QString::fromLatin1(row.value)});
        EXPECT_EQ(l->parser->IgnoreCase(), row.ignoreCase) << row.value;
    }
}

// LF and CR LF end a line alike, also mixed in one file; a CR inside a line
// stays part of it.
TEST(ParserFile, LfAndCrLfEndALine)
{
    // The whole text is one list item, so crlf adds no line end and only the embedded ones count.
    auto l = load({QStringLiteral("DESCRIPTION=One\nGROUP=Two\nBUILD=B\rC\n\nPUBLISH=P\r")});
    EXPECT_EQ(l->parser->Description(), QStringLiteral("One"));
    EXPECT_EQ(l->parser->Info().value(QStringLiteral("GROUP")), QStringLiteral("Two"));
    EXPECT_EQ(l->parser->Info().value(QStringLiteral("BUILD")), QStringLiteral("B\rC"));
    // A CR right at the end of the text is dropped like a line end.
    EXPECT_EQ(l->parser->Info().value(QStringLiteral("PUBLISH")), QStringLiteral("P"));
}

TEST(ParserFile, EightBitTextSurvives)
{
    TempDir dir;
    // Bytes above 0x7F are read one per character with the same code point, as the expected values
    // show; the pattern's range must survive this way to match the two-character line.
    const QString file = dir.write(QStringLiteral("l.txt"),
        QByteArray("DESCRIPTION=Caf\xe9\r\nTOKENS01=[\xfb-\xfe]+\r\n"));
    TParser parser;
    parser.InitTokens();
    ASSERT_TRUE(parser.LoadFromFile(file));
    EXPECT_EQ(parser.Description(), QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(firstToken(parser, QStringLiteral("\u00fe\u00fd")), QStringLiteral("1:\u00fe\u00fd"));
}

TEST(ParserFile, MissingFileOrNameFails)
{
    TParser parser;
    // An empty name and an absent path both give false rather than an exception.
    EXPECT_FALSE(parser.LoadFromFile(QString()));
    EXPECT_FALSE(parser.LoadFromFile(QStringLiteral("/nonexistent/x.txt")));
}

TEST(ParserFile, LoadFromStream)
{
    QByteArray bytes("DESCRIPTION=Streamed\r\n");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TParser parser;
    EXPECT_TRUE(parser.LoadFromStream(buffer));
    EXPECT_EQ(parser.Description(), QStringLiteral("Streamed"));
}

TEST(ParserStyles, SetByNameAndIndex)
{
    TParser parser;
    parser.AddStyle(QStringLiteral("A"), 1, 2, {});
    parser.SetStyleByName(QStringLiteral("A"), 5, 6, TFontStyle::Bold);
    // Index 9 is past the one style, so the call changes nothing.
    parser.SetStyleByIndex(9, 7, 8, {});  // out of range: nothing
    EXPECT_EQ(parser.StyleAt(0).ForeColor, 5);
    EXPECT_TRUE(parser.StyleAt(0).Style.testFlag(TFontStyle::Bold));
    EXPECT_EQ(parser.FindStyle(QStringLiteral("B")), nullptr);
    // Reset drops every style but leaves two lexems.
    parser.Reset();
    EXPECT_EQ(parser.styleCount(), 0);
    EXPECT_EQ(parser.lexemCount(), 2);  // the whitespace patterns again
}

}  // namespace
