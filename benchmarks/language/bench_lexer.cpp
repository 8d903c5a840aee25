// Tokenising a large generated BASIC program line by line, as painting does,
// with the shipped "UniVerse Basic" definition; a baseline pass that only
// walks the same characters; and the formatter over the same program.
#include "basicformatter.h"
#include "blockstructure.h"
#include "outline.h"
#include "customlanguage.h"
#include "generatedbasic.h"
#include "languagefactory.h"
#include "parser.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

struct Fixture {
    SilentInteraction interaction;
    TLanguageFactory factory{interaction};
    const TParser* parser = nullptr;
    QStringList program = generateProgram(60000);
    qint64 bytes = 0;

    Fixture()
    {
        factory.load(QStringLiteral(TORVANE_SOURCE_DIR) + QStringLiteral("/syntax"));
        if (const TCustomLanguage* language = factory.languageByName(QStringLiteral("UniVerse Basic")))
            parser = language->Parser();
        for (const QString& line : program)
            bytes += line.size();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_Lexer(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.parser) {
        state.SkipWithError("UniVerse Basic definition not found");
        return;
    }
    TLexState lex;
    for (auto _ : state) {
        qint64 tokens = 0;
        for (const QString& line : f.program) {
            lex.setText(line);
            int type = 0;
            QString value;
            const TParserStyle* style = nullptr;
            while (f.parser->NextToken(type, value, style, lex))
                ++tokens;
        }
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(BM_Lexer)->Unit(benchmark::kMillisecond);

// Walks every character once as the lexer's character reader does (fold a-z
// to upper case, look at it) without matching anything.
void BM_Baseline(benchmark::State& state)
{
    Fixture& f = fixture();
    TLexState lex;
    for (auto _ : state) {
        unsigned sum = 0;
        for (const QString& line : f.program) {
            lex.setText(line);
            const QChar* text = lex.Ftext.constData();
            for (int i = 0; i < lex.Size; ++i) {
                char16_t c = text[i].unicode();
                if (c >= u'a' && c <= u'z')
                    c -= 32;
                sum = sum * 31 + c;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(BM_Baseline)->Unit(benchmark::kMillisecond);

// The same walk through the lexer's own character reader (NextCh), one call
// per character.
void BM_BaselineNextCh(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.parser) {
        state.SkipWithError("UniVerse Basic definition not found");
        return;
    }
    TLexState lex;
    for (auto _ : state) {
        unsigned sum = 0;
        for (const QString& line : f.program) {
            lex.setText(line);
            QChar ch;
            QChar orig;
            while (f.parser->NextCh(ch, orig, lex))
                sum = sum * 31 + ch.unicode();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(BM_BaselineNextCh)->Unit(benchmark::kMillisecond);

void BM_Formatter(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        QStringList lines = f.program;
        TBasicFormatter::Format(lines, 6, 3);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(BM_Formatter)->Unit(benchmark::kMillisecond);

// What the source editor's aids redo a moment after each edit: the text cut
// into tokens once, then its blocks (partners, fold levels) and its outline.
void BM_EditorAidsRefresh(benchmark::State& state)
{
    Fixture& f = fixture();
    const TCustomLanguage* language = f.factory.languageByName(QStringLiteral("UniVerse Basic"));
    if (!language) {
        state.SkipWithError("UniVerse Basic definition not found");
        return;
    }
    for (auto _ : state) {
        const QList<TLineTokens> lines = TSourceTokens(*language).lines(f.program);
        const TBlockStructure blocks(lines);
        const TOutline outline(lines);
        benchmark::DoNotOptimize(blocks.folds().size() + size_t(outline.entries().size()));
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(BM_EditorAidsRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
