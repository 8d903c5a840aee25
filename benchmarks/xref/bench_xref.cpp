// The cross-reference over a generated account of 2,000 items and 500,000
// lines: the index made from a folder beside the lexer's own pass over the
// same lines (goal: at most 2x), the questions answered from the index
// (goal: under 10 ms; the call tree as the panel asks for it, a level at a
// time), the cache written and loaded (goal: loaded under
// 100 ms), and the index's memory and cache size beside the texts it covers
// (goal: under half, shown as the counters "memory/text" (the index's own
// count), "heap/text" (what the allocator holds for an index loaded from the
// cache, as at connect) and "cache/text").
#include "customlanguage.h"
#include "foldersource.h"
#include "generatedaccount.h"
#include "languagefactory.h"
#include "parser.h"
#include "xrefbuild.h"
#include "xrefcache.h"
#include "xrefcalltree.h"
#include "xrefscanner.h"

#include <QFileInfo>
#include <QTemporaryDir>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <benchmark/benchmark.h>

namespace {

constexpr int Items = 2000;
constexpr int LinesPerItem = 250;

struct Fixture {
    SilentInteraction interaction;
    TLanguageFactory factory { interaction };
    const TCustomLanguage* basic = nullptr;
    std::unique_ptr<TXrefScanner> scanner;
    QList<GeneratedItem> account = generateAccount(Items, LinesPerItem);
    QList<QStringList> lines; // each item's lines, for the lexer's pass
    QTemporaryDir folder;
    TXrefIndex index;
    qint64 textBytes = 0;

    Fixture()
    {
        factory.load(QStringLiteral(TORVANE_SOURCE_DIR) + QStringLiteral("/syntax"));
        basic = factory.languageByName(QStringLiteral("UniVerse Basic"));
        if (!basic)
            return;
        scanner = std::make_unique<TXrefScanner>(*basic);
        for (const GeneratedItem& item : account) {
            lines << item.text.split(u'\n');
            textBytes += item.text.toUtf8().size();
        }
        writeAccount(account, folder.path());
        TFolderXrefSource source(folder.path());
        TXrefBuild build(source, *scanner, {});
        QString error;
        build.run(error);
        index = build.takeIndex();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

bool ready(benchmark::State& state)
{
    if (fixture().scanner)
        return true;
    state.SkipWithError("UniVerse Basic definition not found");
    return false;
}

// The lexer alone: every line of every item through the parser, as the
// editor colours it.
void BM_LexerPass(benchmark::State& state)
{
    if (!ready(state))
        return;
    Fixture& f = fixture();
    const TParser& parser = *f.basic->Parser();
    TLexState lex;
    for (auto _ : state) {
        qint64 tokens = 0;
        for (const QStringList& item : f.lines)
            for (const QString& line : item) {
                lex.setText(line);
                int type = 0;
                QString value;
                const TParserStyle* style = nullptr;
                while (parser.NextToken(type, value, style, lex))
                    ++tokens;
            }
        benchmark::DoNotOptimize(tokens);
    }
    state.counters["lines"] = double(Items) * LinesPerItem;
}
BENCHMARK(BM_LexerPass)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole index from the account folder: listing, reading, hashing,
// scanning, the catalog. Wall time, beside the lexer's: the scanning runs on
// a worker thread, whose time the benchmark's own CPU time leaves out.
void BM_IndexFromFolder(benchmark::State& state)
{
    if (!ready(state))
        return;
    Fixture& f = fixture();
    for (auto _ : state) {
        TFolderXrefSource source(f.folder.path());
        TXrefBuild build(source, *f.scanner, {});
        QString error;
        build.run(error);
        benchmark::DoNotOptimize(build.takeIndex());
    }
}
BENCHMARK(BM_IndexFromFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

// Scanning alone, from texts in memory.
void BM_ScanItems(benchmark::State& state)
{
    if (!ready(state))
        return;
    Fixture& f = fixture();
    for (auto _ : state)
        for (const GeneratedItem& item : f.account)
            benchmark::DoNotOptimize(f.scanner->scan(item.file, item.item, item.text));
}
BENCHMARK(BM_ScanItems)->Unit(benchmark::kMillisecond);

// A question after a change: the reverse tables are made again first.
void BM_WhereUsedAfterChange(benchmark::State& state)
{
    if (!ready(state))
        return;
    TXrefIndex index = fixture().index;
    const TXrefItem changed = *index.item({ "BP", "SUB.1" });
    for (auto _ : state) {
        index.setItem(changed);
        benchmark::DoNotOptimize(index.whereUsed(QStringLiteral("SUB.1")));
    }
}
BENCHMARK(BM_WhereUsedAfterChange)->Unit(benchmark::kMillisecond);

void BM_WhereUsed(benchmark::State& state)
{
    if (!ready(state))
        return;
    const TXrefIndex& index = fixture().index;
    index.whereUsed(QString());
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.whereUsed(QStringLiteral("SUB.%1").arg(1 + (i++ % 1000) * 4 % 1599)));
        benchmark::DoNotOptimize(index.whereUsed(QStringLiteral("DATA.%1").arg(i % 400)));
    }
}
BENCHMARK(BM_WhereUsed)->Unit(benchmark::kMicrosecond);

// What the panel asks for when it shows a call tree and the user opens every
// row of its first level: the root's level each way, then the level below
// each of those rows (the panel makes a level only when its row is opened).
void BM_CallTree(benchmark::State& state)
{
    if (!ready(state))
        return;
    const TXrefIndex& index = fixture().index;
    index.whereUsed(QString());
    const struct {
        TXrefKey root;
        TXrefDirection direction;
    } trees[]
        = { { { "BP", "MAIN.0" }, TXrefDirection::Callees }, { { "BP", "SUB.1" }, TXrefDirection::Callers } };
    qint64 nodes = 0;
    for (auto _ : state) {
        nodes = 0;
        for (const auto& tree : trees) {
            const QList<TXrefTreeNode> first = xrefCallTreeLevel(index, { tree.root }, tree.direction);
            nodes += first.size();
            for (const TXrefTreeNode& node : first)
                if (node.hasChildren)
                    nodes += xrefCallTreeLevel(index, { tree.root, node.key }, tree.direction).size();
        }
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["nodes"] = double(nodes);
}
BENCHMARK(BM_CallTree)->Unit(benchmark::kMillisecond);

// The whole trees at once, as the command line prints them (up to 20,000
// nodes each); no goal, the panel never asks for this.
void BM_CallTreeWhole(benchmark::State& state)
{
    if (!ready(state))
        return;
    const TXrefIndex& index = fixture().index;
    index.whereUsed(QString());
    for (auto _ : state) {
        benchmark::DoNotOptimize(xrefCallTree(index, { "BP", "MAIN.0" }, TXrefDirection::Callees, 64, 20000));
        benchmark::DoNotOptimize(xrefCallTree(index, { "BP", "SUB.1" }, TXrefDirection::Callers, 64, 20000));
    }
}
BENCHMARK(BM_CallTreeWhole)->Unit(benchmark::kMillisecond);

void BM_UnusedAndUnresolved(benchmark::State& state)
{
    if (!ready(state))
        return;
    const TXrefIndex& index = fixture().index;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.unused());
        benchmark::DoNotOptimize(index.unresolved());
    }
}
BENCHMARK(BM_UnusedAndUnresolved)->Unit(benchmark::kMillisecond);

void BM_CacheSave(benchmark::State& state)
{
    if (!ready(state))
        return;
    Fixture& f = fixture();
    const QString path = f.folder.filePath(QStringLiteral("xref.cache"));
    for (auto _ : state) {
        QString error;
        xrefcache::save(f.index, path, error);
    }
    state.counters["cache/text"] = double(QFileInfo(path).size()) / double(f.textBytes);
    state.counters["memory/text"] = double(f.index.memoryBytes()) / double(f.textBytes);
    state.counters["text MB"] = double(f.textBytes) / 1e6;
}
BENCHMARK(BM_CacheSave)->Unit(benchmark::kMillisecond);

// The bytes the allocator hands out while `make` runs and keeps afterwards
// (what the value it makes holds), or -1 where that cannot be asked.
template <typename F> qint64 heapBytesKept(F make)
{
#if defined(__GLIBC__)
    const size_t before = mallinfo2().uordblks;
    const auto made = make();
    const size_t after = mallinfo2().uordblks;
    benchmark::DoNotOptimize(made);
    return qint64(after) - qint64(before);
#else
    Q_UNUSED(make);
    return -1;
#endif
}

void BM_CacheLoad(benchmark::State& state)
{
    if (!ready(state))
        return;
    Fixture& f = fixture();
    const QString path = f.folder.filePath(QStringLiteral("xref.cache"));
    QString error;
    xrefcache::save(f.index, path, error);
    const qint64 heap = heapBytesKept([&] {
        auto loaded = std::make_unique<TXrefIndex>();
        xrefcache::load(path, *loaded, error);
        loaded->whereUsed(QString()); // the reverse tables made too
        return loaded;
    });
    if (heap >= 0)
        state.counters["heap/text"] = double(heap) / double(f.textBytes);
    for (auto _ : state) {
        TXrefIndex loaded;
        if (!xrefcache::load(path, loaded, error))
            state.SkipWithError("the cache did not load");
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_CacheLoad)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
