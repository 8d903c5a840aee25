// The worst MATCHES and LIKE patterns a client can send, over long values:
// each must cost a few passes over the value, not length times count.
//   bench_devserver_patterns
#include "commandbudget.h"
#include "query/comparison.h"
#include "query/patternmatch.h"

#include <benchmark/benchmark.h>

using namespace devserver;

namespace {

// "0X" then a count no run of the value reaches: every start is a candidate.
void BM_MatchesLongCountAfterAnything(benchmark::State& state)
{
    const QString value(state.range(0), u'1');
    CommandBudget budget;
    for (auto _ : state)
        benchmark::DoNotOptimize(patternMatches(value, QStringLiteral("0X999999A"), false, budget));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MatchesLongCountAfterAnything)->Arg(100000)->Arg(1200000)->Unit(benchmark::kMillisecond);

// Quoted text that nearly matches at every position, without case.
void BM_MatchesNearlyEverywhereNoCase(benchmark::State& state)
{
    const QString value(state.range(0), u'a');
    const QString pattern = QStringLiteral("0X'") + QString(30000, u'a') + QStringLiteral("b'");
    CommandBudget budget;
    for (auto _ : state)
        benchmark::DoNotOptimize(patternMatches(value, pattern, true, budget));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MatchesNearlyEverywhereNoCase)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Many "any number" codes: one pass each.
void BM_MatchesManyAnyCodes(benchmark::State& state)
{
    const QString value(60000, u'a');
    const QString pattern = QStringLiteral("0X").repeated(state.range(0)) + QStringLiteral("'y'");
    CommandBudget budget;
    for (auto _ : state)
        benchmark::DoNotOptimize(patternMatches(value, pattern, false, budget));
}
BENCHMARK(BM_MatchesManyAnyCodes)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

// LIKE with as many "..." pieces as a command can hold.
void BM_LikeManyPieces(benchmark::State& state)
{
    const QString value(state.range(0), u'a');
    const QString pattern = QStringLiteral("a...").repeated(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(likeMatches(value, pattern, true));
}
BENCHMARK(BM_LikeManyPieces)->Arg(1000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
