/*
 * Times record field extraction and the round trip between record and editor text on a synthetic
 * record. largeRecord joins fields with FieldMark and their three values with ValueMark. The
 * extraction benchmarks contrast reaching only the last field with walking every field in turn.
 * The text benchmarks build their input outside the timed loop.
 */
#include "dynarray.h"
#include "recordtext.h"

#include <benchmark/benchmark.h>

namespace {

// A record of `fields` fields, each with three values of about ten characters.
QString largeRecord(int fields)
{
    QString record;
    // Fields are counted from 1, and the mark goes only between fields, so largeRecord(2) holds
    // exactly one FieldMark.
    for (int f = 1; f <= fields; ++f) {
        if (f > 1)
            record += FieldMark;
        record += QStringLiteral("FIELD%1A").arg(f) + ValueMark + QStringLiteral("VALUE%1B").arg(f) + ValueMark
            + QStringLiteral("VALUE%1C").arg(f);
    }
    return record;
}

void BM_ExtractDynLastField(benchmark::State& state)
{
    const int fields = int(state.range(0));
    const QString record = largeRecord(fields);
    // Asks for the last field, so every lookup runs past all the fields before it.
    for (auto _ : state)
        benchmark::DoNotOptimize(ExtractDyn(record, fields, 2, 0));
    // Throughput is in bytes: the record's QChar count times the two bytes of a QChar.
    state.SetBytesProcessed(state.iterations() * record.size() * qint64(sizeof(QChar)));
}
BENCHMARK(BM_ExtractDynLastField)->Arg(1000)->Arg(100000);

void BM_ExtractDynEveryField(benchmark::State& state)
{
    const int fields = int(state.range(0));
    const QString record = largeRecord(fields);
    for (auto _ : state) {
        for (int f = 1; f <= fields; ++f)
            benchmark::DoNotOptimize(ExtractDyn(record, f, 0, 0));
    }
    // Each iteration extracts fields items, so the rate is per extraction, not per pass over the
    // record.
    state.SetItemsProcessed(state.iterations() * fields);
}
BENCHMARK(BM_ExtractDynEveryField)->Arg(1000);

void BM_RecordToEditorText(benchmark::State& state)
{
    const QString record = largeRecord(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(RecordToEditorText(record));
    state.SetBytesProcessed(state.iterations() * record.size() * qint64(sizeof(QChar)));
}
BENCHMARK(BM_RecordToEditorText)->Arg(100000);

void BM_EditorTextToRecord(benchmark::State& state)
{
    // The text is converted once before the loop, so only the conversion back to a record is
    // timed.
    const QString text = RecordToEditorText(largeRecord(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(EditorTextToRecord(text));
    state.SetBytesProcessed(state.iterations() * text.size() * qint64(sizeof(QChar)));
}
BENCHMARK(BM_EditorTextToRecord)->Arg(100000);

} // namespace

BENCHMARK_MAIN();
