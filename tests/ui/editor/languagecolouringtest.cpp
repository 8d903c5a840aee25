// The control coloured through a real language host: the lexer's tokens
// must land on the right characters when the line holds marks and
// characters beyond 8 bits.
#include "basicmemo.h"
#include "customlanguage.h"
#include "languagehost.h"
#include "memostyletable.h"
#include "parser.h"
#include "testapp.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const QChar VM(0xFD);
const QString Clef = QString::fromUtf8("\xF0\x9D\x84\x9E");

constexpr TColor Blue = 0xFF0000;
constexpr TColor Red = 0x0000FF;

std::unique_ptr<TCustomLanguage> testLanguage()
{
    auto parser = std::make_unique<TParser>();
    parser->InitTokens();
    parser->LoadFromText(QStringLiteral("DESCRIPTION=Test\r\nFAMILY=NONE\r\n"
                                        "TOKENS01=[A-Z][A-Z0-9]+\r\n|[A-Z]\r\nSTYLE01=Word,blue,white\r\n"
                                        "TOKENS02=")
        + VM + QStringLiteral("\r\nSTYLE02=Mark,red,white\r\n"));
    auto language = std::make_unique<TCustomLanguage>();
    language->setParser(std::move(parser));
    return language;
}

TEST(LanguageColouring, TokensLandOnTheirCharactersAroundMarksAndWideCharacters)
{
    testApp();
    auto language = testLanguage();
    TBasicMemo memo;
    TLanguageHost host;
    host.setLanguage(language.get());
    host.setMemo(&memo);
    // AB, value mark, CD, then a character the lexer has no pattern for:
    // from there on the line is plain.
    const QString line = QString("AB") + VM + "CD" + Clef + "EF";
    memo.setAllText(QString("X\r\n") + line);
    memo.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    const TColor expected[] = { Blue, Blue, Red, Blue, Blue, clBlack, clBlack, clBlack, clBlack };
    for (int column = 0; column < line.size(); ++column) {
        if (line[column].isLowSurrogate())
            continue;
        const int style = int(memo.SendScintilla(
            QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(memo.bytePosition(1, column))));
        EXPECT_EQ(memo.styleTable()->lookOf(style).fore, expected[column]) << "column " << column;
    }
    host.setMemo(nullptr);
}

} // namespace
