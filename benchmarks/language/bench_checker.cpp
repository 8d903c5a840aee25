// The checker and the editor's aids (blocks, outline and problems in one
// pass) after an edit, on generated programs of 5,000, 20,000 and 100,000
// lines, against the lexer's own pass over the same lines, both the way the
// editor runs them (only the edited line cut into tokens again) and over the
// whole text cut afresh; and torvane-lint
// over a generated folder of 500 items (200,000 lines) against the lexer's
// pass over those items.
#include "builtinlanguages.h"
#include "customlanguage.h"
#include "generatedbasic.h"
#include "lintrun.h"
#include "parser.h"
#include "programchecker.h"
#include "sourceanalysis.h"
#include "sourcetokens.h"
#include "tokencache.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

const TCustomLanguage& basic() { return *builtinlanguages::byName(builtinlanguages::defaultBasic()); }

qint64 lexerPass(const QStringList& lines)
{
    const TParser& parser = *basic().Parser();
    TLexState lex;
    qint64 tokens = 0;
    for (const QString& line : lines) {
        lex.setText(line);
        int type = 0;
        QString value;
        const TParserStyle* style = nullptr;
        while (parser.NextToken(type, value, style, lex))
            ++tokens;
    }
    return tokens;
}

const QStringList& program(int lines)
{
    static QMap<int, QStringList> made;
    if (!made.contains(lines))
        made.insert(lines, generateProgram(lines));
    return made[lines];
}

void BM_LexerPass(benchmark::State& state)
{
    const QStringList& lines = program(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(lexerPass(lines));
}
BENCHMARK(BM_LexerPass)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The lines cut into the tokens every aid reads.
void BM_SourceTokens(benchmark::State& state)
{
    const QStringList& lines = program(int(state.range(0)));
    const TSourceTokens tokens(basic());
    for (auto _ : state)
        benchmark::DoNotOptimize(tokens.lines(lines));
}
BENCHMARK(BM_SourceTokens)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// An edit in the middle, then the checker the way the editor runs it: the
// lines kept from the reading before with their tokens and facts, only the
// edited line cut and read again; the checker merges every line's facts
// (its tokens are read again only on the few lines with an include or a
// CALL).
void BM_Checker(benchmark::State& state)
{
    QStringList lines = program(int(state.range(0)));
    const TProgramChecker checker(basic());
    TTokenCache cache(basic());
    cache.update(lines);
    int edit = 0;
    for (auto _ : state) {
        lines[lines.size() / 2] = QStringLiteral("      X = %1").arg(++edit);
        cache.update(lines);
        benchmark::DoNotOptimize(checker.check(cache.lines(), cache.tokens(), cache.facts(), QStringLiteral("BP")));
    }
}
BENCHMARK(BM_Checker)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same with the whole text cut into tokens again, as torvane-lint and
// the development server's check read an item.
void BM_CheckerWholeText(benchmark::State& state)
{
    QStringList lines = program(int(state.range(0)));
    const TProgramChecker checker(basic());
    int edit = 0;
    for (auto _ : state) {
        lines[lines.size() / 2] = QStringLiteral("      X = %1").arg(++edit);
        benchmark::DoNotOptimize(checker.check(lines, QStringLiteral("BP")));
    }
}
BENCHMARK(BM_CheckerWholeText)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// What the editor runs on its worker after a pause: the text compared with
// the text before and only the part that differs split into lines, the
// changed line cut into tokens and its facts read again, then blocks,
// outline, problems and completion words merged from the lines' facts. The result before is kept, as the editor keeps it, so
// the lists it shares with the cache are copied when the cache changes.
// Making the text (the editor copies it from the control) is not timed.
void BM_EditorAids(benchmark::State& state)
{
    QStringList lines = program(int(state.range(0)));
    const TReadItems read;
    TTokenCache cache(basic());
    cache.update(lines);
    TSourceAnalysis kept;
    int edit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        lines[lines.size() / 2] = QStringLiteral("      X = %1").arg(++edit);
        const QString text = lines.join(u'\n');
        state.ResumeTiming();
        cache.update(text);
        kept = analyseSource(basic(), cache, QStringLiteral("BP"), read);
        benchmark::DoNotOptimize(kept);
    }
}
BENCHMARK(BM_EditorAids)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The aids over a text read for the first time: every line cut into tokens.
void BM_EditorAidsWholeText(benchmark::State& state)
{
    QStringList lines = program(int(state.range(0)));
    const TReadItems read;
    int edit = 0;
    for (auto _ : state) {
        lines[lines.size() / 2] = QStringLiteral("      X = %1").arg(++edit);
        benchmark::DoNotOptimize(analyseSource(basic(), lines, QStringLiteral("BP"), read));
    }
}
BENCHMARK(BM_EditorAidsWholeText)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// 500 items of 400 lines in BP of a temporary account folder.
struct LintFolder {
    QTemporaryDir root;
    QStringList allLines;

    LintFolder()
    {
        QDir(root.path()).mkdir(QStringLiteral("BP"));
        for (int item = 0; item < 500; ++item) {
            const QStringList lines = generateProgram(400);
            allLines << lines;
            QFile file(root.filePath(QStringLiteral("BP/ITEM%1").arg(item)));
            if (file.open(QIODevice::WriteOnly))
                file.write(lines.join(u'\n').toLatin1());
        }
    }
};

LintFolder& lintFolder()
{
    static LintFolder folder;
    return folder;
}

void BM_LintLexerPass(benchmark::State& state)
{
    const LintFolder& folder = lintFolder();
    for (auto _ : state)
        benchmark::DoNotOptimize(lexerPass(folder.allLines));
}
BENCHMARK(BM_LintLexerPass)->Unit(benchmark::kMillisecond);

// torvane-lint with `jobs` threads checking the items (0: one per core).
void lintFolderWith(benchmark::State& state, int jobs)
{
    const LintFolder& folder = lintFolder();
    QStringList arguments = { QStringLiteral("--file"), QStringLiteral("BP"), folder.root.path() };
    if (jobs > 0)
        arguments << QStringLiteral("--jobs") << QString::number(jobs);
    for (auto _ : state) {
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        benchmark::DoNotOptimize(runLint(arguments, outStream, errStream));
    }
}

// As a user runs it, one thread per core. The items are checked on worker
// threads, which the calling thread's CPU time would not count: the time is
// the wall clock's (UseRealTime()) and the CPU column the whole process's,
// every thread's (MeasureProcessCPUTime()), so CPU / lexer pass is what the
// checking costs and Time / lexer pass what a user waits.
void BM_LintFolder(benchmark::State& state) { lintFolderWith(state, 0); }
BENCHMARK(BM_LintFolder)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// On the calling thread alone (--jobs 1): the work per item, all of it
// counted in both columns.
void BM_LintFolderOneJob(benchmark::State& state) { lintFolderWith(state, 1); }
BENCHMARK(BM_LintFolderOneJob)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
