// Queries of the development server over a file of 100,000 items of about
// 100 bytes (five fields and a multi-valued one), measured against the bare
// file-system work they stand for: a listing of the folder, a read of every
// item file's bytes (page cache warm). The data is generated once per run in
// a temporary folder (TMPDIR chooses the file system). scripts/bench.sh
// prints the ratios; BM_CacheMemory is meant to run alone in a fresh process
// (--benchmark_filter=BM_CacheMemory) so that no freed memory of another
// benchmark hides what the cache takes.
#include "account.h"
#include "itemcache.h"
#include "query/accountsource.h"
#include "query/queryengine.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace devserver;

namespace {

constexpr int kItems = 100000;
const QString kFile = QStringLiteral("PEOPLE");

// The generated account and the names of its item files.
struct Corpus {
    QTemporaryDir root;
    std::optional<Account> account;
    std::string folder;
    std::vector<std::string> names;
    qint64 recordBytes = 0;
};

std::string itemBytes(std::mt19937& random)
{
    static const char* const surnames[]
        = { "Johnson", "Smith", "Anderson", "Brown", "Wilson", "Garcia", "Jackson", "Miller", "Thompson",
              "Davis", "Harrison", "Lopez", "Clark", "Robinson", "Walker", "Young" };
    static const char* const cities[]
        = { "London", "Paris", "Rome", "Berlin", "Madrid", "Oslo", "Vienna", "Prague", "Lisbon", "Dublin" };
    static const char* const streets[]
        = { "High Street", "Station Road", "Church Lane", "Mill Road", "Park Avenue" };
    auto pick = [&](const auto& list) { return list[random() % std::size(list)]; };
    auto digits = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += char('0' + random() % 10);
        return text;
    };
    // Field marks are line breaks on disk; the value mark separates the phones.
    return std::string(pick(surnames)) + ", " + pick(surnames) + "\n" + pick(cities) + "\n" + digits(3) + " "
        + pick(streets) + ", Apartment " + digits(2) + "\n" + digits(4) + "." + digits(2) + "\n" + digits(5)
        + "\n" + "+44 20 " + digits(4) + " " + digits(4) + "\xFD" + "+44 20 " + digits(4) + " " + digits(4)
        + "\n";
}

std::unique_ptr<Corpus> makeCorpus()
{
    auto corpus = std::make_unique<Corpus>();
    corpus->account = Account::create(corpus->root.path(), QStringLiteral("BENCH"));
    if (!corpus->account || !corpus->account->createFile(kFile)) {
        std::fprintf(stderr, "Cannot make the benchmark account in %s\n", qPrintable(corpus->root.path()));
        std::exit(1);
    }
    corpus->folder = corpus->account->openFile(kFile)->folder().toStdString();
    std::mt19937 random(42);
    for (int i = 1; i <= kItems; ++i) {
        const std::string name = std::to_string(i);
        const std::string bytes = itemBytes(random);
        FILE* file = std::fopen((corpus->folder + "/" + name).c_str(), "wb");
        if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()
            || std::fclose(file) != 0) {
            std::fprintf(stderr, "Cannot write the benchmark items\n");
            std::exit(1);
        }
        corpus->names.push_back(name);
        corpus->recordBytes += qint64(bytes.size());
    }
    return corpus;
}

Corpus& corpus()
{
    static const std::unique_ptr<Corpus> made = makeCorpus();
    return *made;
}

QueryOutcome query(ItemCache& cache, const char* line)
{
    const AccountRecordSource source(*corpus().account, &cache);
    return runQuery(QString::fromLatin1(line), source);
}

// The cache of a server that has answered queries on the file before.
ItemCache& warmCache()
{
    static ItemCache cache(qint64(1) << 30);
    static const bool warmed = [] {
        query(cache, "SELECT PEOPLE WITH F1 LIKE \"...son...\"");
        return true;
    }();
    (void)warmed;
    return cache;
}

void timeQuery(benchmark::State& state, const char* line, qsizetype expected)
{
    ItemCache& cache = warmCache();
    for (auto _ : state) {
        const QueryOutcome outcome = query(cache, line);
        if (outcome.status < 0 || (expected >= 0 && outcome.status != expected)) {
            state.SkipWithError(qPrintable(outcome.lines.join(u' ')));
            break;
        }
        benchmark::DoNotOptimize(outcome);
    }
}

void BM_ListFolder(benchmark::State& state)
{
    const std::string folder = corpus().folder;
    for (auto _ : state) {
        std::vector<std::string> names;
        DIR* dir = ::opendir(folder.c_str());
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] != '.')
                names.emplace_back(entry->d_name);
        }
        ::closedir(dir);
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_ListFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadEveryItem(benchmark::State& state)
{
    const Corpus& data = corpus();
    const int dir = ::open(data.folder.c_str(), O_RDONLY | O_DIRECTORY);
    char buffer[4096];
    for (auto _ : state) {
        std::size_t total = 0;
        for (const std::string& name : data.names) {
            const int fd = ::openat(dir, name.c_str(), O_RDONLY);
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            ::close(fd);
            total += std::size_t(n);
        }
        benchmark::DoNotOptimize(total);
    }
    ::close(dir);
}
BENCHMARK(BM_ReadEveryItem)->Unit(benchmark::kMillisecond)->UseRealTime();

// The server's own listing and reading, for what bounds the first query.
void BM_DirectoryFileIds(benchmark::State& state)
{
    const DirectoryFile file(QString::fromStdString(corpus().folder));
    for (auto _ : state)
        benchmark::DoNotOptimize(file.ids());
}
BENCHMARK(BM_DirectoryFileIds)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DirectoryFileReadEveryItem(benchmark::State& state)
{
    const DirectoryFile file(QString::fromStdString(corpus().folder));
    for (auto _ : state) {
        std::string record;
        for (const std::string& name : corpus().names)
            file.readBytes(QString::fromStdString(name), record);
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_DirectoryFileReadEveryItem)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Count(benchmark::State& state) { timeQuery(state, "COUNT PEOPLE", kItems); }
BENCHMARK(BM_Count)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Select(benchmark::State& state) { timeQuery(state, "SELECT PEOPLE", kItems); }
BENCHMARK(BM_Select)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SelectLike(benchmark::State& state)
{
    timeQuery(state, "SELECT PEOPLE WITH F1 LIKE \"...son...\"", -1);
}
BENCHMARK(BM_SelectLike)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SSelectBy(benchmark::State& state) { timeQuery(state, "SSELECT PEOPLE BY F2 BY F1", kItems); }
BENCHMARK(BM_SSelectBy)->Unit(benchmark::kMillisecond)->UseRealTime();

// A restarted server: an empty cache, the first query reads everything.
void BM_FirstQueryAfterRestart(benchmark::State& state)
{
    corpus();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto cache = std::make_unique<ItemCache>(qint64(1) << 30);
        const QueryOutcome outcome = query(*cache, "SELECT PEOPLE WITH F1 LIKE \"...son...\"");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_FirstQueryAfterRestart)->Unit(benchmark::kMillisecond)->UseManualTime();

// Heap bytes in use, large blocks included.
double heapBytes()
{
    const struct mallinfo2 info = ::mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

double residentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(::sysconf(_SC_PAGESIZE));
}

// What the cache holds for the whole file, against the bytes of its items.
void BM_CacheMemory(benchmark::State& state)
{
    const double recordBytes = double(corpus().recordBytes);
    for (auto _ : state) {
        const double heapBefore = heapBytes();
        const double residentBefore = residentBytes();
        ItemCache cache(qint64(1) << 30);
        query(cache, "SELECT PEOPLE WITH F1 LIKE \"...son...\"");
        state.counters["record_bytes"] = recordBytes;
        state.counters["heap_ratio"] = (heapBytes() - heapBefore) / recordBytes;
        state.counters["rss_ratio"] = (residentBytes() - residentBefore) / recordBytes;
    }
}
BENCHMARK(BM_CacheMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
