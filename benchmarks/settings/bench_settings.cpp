/*
 * Times reading a snippet file whose only snippet is a run of bare ampersands, at three run
 * lengths, so the figures show how reading time grows with that length.
 */
#include "snippetfile.h"

#include <benchmark/benchmark.h>

namespace {

// A snippet file whose one snippet holds `ampersands` bare "&" characters
// with no ";" anywhere after them.
QByteArray snippetFileOfAmpersands(qsizetype ampersands)
{
    return QByteArray("<?xml version=\"1.0\"?>\r\n<snippets>\r\n  <folder name=\"F\">\r\n    <snippet title=\"t\">")
        + QByteArray(ampersands, '&') + QByteArray("</snippet>\r\n  </folder>\r\n</snippets>\r\n");
}

void BM_ReadSnippetFileOfBareAmpersands(benchmark::State& state)
{
    const QByteArray bytes = snippetFileOfAmpersands(state.range(0));
    for (auto _ : state) {
        std::vector<TSnippetFolder> folders;
        benchmark::DoNotOptimize(ReadSnippetDocument(bytes, folders));
    }
    // Counts the whole file, the XML around the snippet included.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
// 51,200, 204,800 and 819,200 ampersands, each run four times the last.
BENCHMARK(BM_ReadSnippetFileOfBareAmpersands)
    ->Arg(50 << 10)
    ->Arg(200 << 10)
    ->Arg(800 << 10)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
