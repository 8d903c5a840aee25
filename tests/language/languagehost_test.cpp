// The host: painting through the view's callbacks, token, word and jump at
// the caret, line ranges.
#include "basiclanguage.h"
#include "languagehost.h"
#include "memoryview.h"
#include "parser.h"
#include "proclanguage.h"

#include <gtest/gtest.h>

namespace {

// A small BASIC-like language: 1 keywords, 2 names, 3 numbers, 0 operators,
// 5 comments, 9 the separator (START).
std::unique_ptr<TParser> smallParser()
{
    auto parser = std::make_unique<TParser>();
    parser->InitTokens();
    parser->LoadFromText(QStringLiteral("TOKENS05=^\\*.$\r\nSTYLE05=Comment,green,white\r\n"
                                        "TOKENS01=GOSUB\r\n|GOTO\r\n|GO\r\n|CRT\r\nSTYLE01=Keyword,navy,white\r\n"
                                        "TOKENS02=[A-Z][A-Z0-9.]+\r\n|[A-Z]\r\nSTYLE02=Name,black,white\r\n"
                                        "TOKENS03=[0-9]+\r\nSTYLE03=Number,olive,white\r\n"
                                        "TOKENS00=(\r\n|)\r\n|=\r\n|\\[\r\n|]\r\nSTYLE00=Op,gray,white\r\n"
                                        "TOKENS09=;\r\nSTYLE09=Sep,black,white\r\nTYPE=START\r\n"));
    return parser;
}

template <typename Language>
struct Bound {
    Language language;
    MemoryView view;
    TLanguageHost host;

    explicit Bound(QStringList lines) : view(std::move(lines))
    {
        language.setParser(smallParser());
        host.setLanguage(&language);
        host.setMemo(&view);
    }
};

// paintLine returns the coloured pieces in order, with each run of blanks as its own piece. It
// writes into rest whatever follows the first character that no token pattern matches. An empty
// rest means the whole line was painted.
TEST(HostPainting, ColoursTokensAndStopsAtUnknownCharacters)
{
    Bound<TBasicLanguage> b({QString()});
    QString rest;
    const auto pieces = b.view.paintLine(QStringLiteral("CRT X ; * done"), &rest);
    QStringList texts;
    for (const auto& piece : pieces)
        texts << piece.text;
    // The "* done" piece is a comment only because it follows the ";" separator, whose TYPE=START
    // lets the start-of-statement comment pattern match again.
    EXPECT_EQ(texts, (QStringList{"CRT", " ", "X", " ", ";", " ", "* done"}));
    EXPECT_EQ(pieces[0].fore, 0x800000);  // navy
    EXPECT_EQ(pieces[6].fore, 0x008000);  // green: a comment after the separator
    EXPECT_TRUE(rest.isEmpty());

    // No pattern matches "?", so painting stops there, even though "Y" after it would lex as a
    // name.
    b.view.paintLine(QStringLiteral("CRT X?Y"), &rest);
    EXPECT_EQ(rest, QStringLiteral("?Y"));
    // A character above 255 also stops painting, here before " X" could be reached.
    b.view.paintLine(QStringLiteral("CRT \u4e2d X"), &rest);
    EXPECT_EQ(rest, QStringLiteral("\u4e2d X"));
}

// Without a language, no pieces are painted and the whole line comes back as rest.
TEST(HostPainting, WithoutLanguageNothingIsColoured)
{
    MemoryView view;
    TLanguageHost host;
    host.setMemo(&view);
    QString rest;
    EXPECT_TRUE(view.paintLine(QStringLiteral("CRT"), &rest).isEmpty());
    EXPECT_EQ(rest, QStringLiteral("CRT"));
    // Detaching the memo with nullptr must also clear the view's initLine callback, so the view
    // holds nothing that reaches back into the host.
    host.setMemo(nullptr);
    EXPECT_FALSE(bool(view.initLine));
}

struct CaretCase {
    const char* name;
    const char* line;
    int column;
    const char* token;
    const char* word;
    const char* jump;
};

class AtCaret : public ::testing::TestWithParam<CaretCase> {};

// The token comes from the lexer, and the word is a run of characters around the caret. The jump
// is computed by the language, not the host, so the same Bound exercises both layers.
TEST_P(AtCaret, TokenWordAndJump)
{
    const CaretCase& c = GetParam();
    Bound<TBasicLanguage> b({QStringLiteral("first"), QString::fromLatin1(c.line)});
    b.view.placeCaret(1, c.column);
    EXPECT_EQ(b.host.GetTokenAtCursor().toStdString(), c.token);
    EXPECT_EQ(b.host.GetWordAtCursor().toStdString(), c.word);
    EXPECT_EQ(b.language.GetJumpAtCursor(b.host).toStdString(), c.jump);
}

// For "A(B_1-2)" at offset 4 the lexer stops at "_", so the token is the last one read, "B". The
// word still spans "B_1-2" up to the closing parenthesis. GOSUB jumps to the token after it, and a
// bare GO jumps nowhere.
INSTANTIATE_TEST_SUITE_P(Host, AtCaret,
    ::testing::Values(CaretCase{"InsideAName", "CRT ABC.D", 6, "ABC.D", "ABC.D", "ABC.D"},
        CaretCase{"AtLineStart", "CRT X", 0, "CRT", "CRT", "CRT"},
        CaretCase{"OnWhitespaceGivesThePrevious", "X   = 1", 2, "X", "", "X"},
        CaretCase{"BeyondTheEnd", "CRT X", 40, "X", "", "X"},
        CaretCase{"GosubJumpsToTheLabel", "GOSUB MAIN ; CRT", 3, "GOSUB", "GOSUB", "MAIN"},
        CaretCase{"GoWithoutTarget", "GO", 1, "GO", "GO", ""},
        CaretCase{"BlankLine", "   ", 1, "", "", ""},
        CaretCase{"WordStopsAtOtherCharacters", "A(B_1-2)", 4, "B", "B_1-2", "B"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostRange, BackwardSelectionIsSwappedAndClamped)
{
    Bound<TBasicLanguage> b({"a", "b", "c", "d"});
    b.view.selStart = 2;
    b.view.selEnd = 1;
    QStringList range;
    b.host.getLineRange(range);
    EXPECT_EQ(range, (QStringList{"b", "c"}));
    b.host.SetLineRange({"x"});
    EXPECT_EQ(b.view.lines, (QStringList{"a", "x", "d"}));
    b.view.selStart = 2;
    b.view.selEnd = 99;
    b.host.getLineRange(range);
    EXPECT_EQ(range, (QStringList{"d"}));
}

TEST(HostProc, ItemAtCursor)
{
    struct Row {
        const char* line;
        const char* item;
    } rows[] = {{"(BP SUB)", "BP SUB"}, {"[DICT CUST X]", "DICT CUST X"}, {"(BP", ""}, {"CRT X", "CRT"}};
    for (const Row& row : rows) {
        Bound<TPROCLanguage> b({QString::fromLatin1(row.line)});
        b.view.placeCaret(0, 1);
        EXPECT_EQ(b.language.GetItemAtCursor(b.host).toStdString(), row.item) << row.line;
    }
}

}  // namespace
