// The cross-reference read through the program's session from the
// development server on loopback, beside the bare session reads of the same
// items (one select per file, one read per item) in the same run. The
// indexing must not add to the reading: goal, at most 1.3x the bare reads.
// Each is measured on loopback as it is (argument 0), and with every item
// read waiting 200 microseconds first (argument 200), as a round trip to a
// server on the local network would: the wait uses no processor, so it shows
// what the scanning adds when it runs beside the reading.
#include "account.h"
#include "commandregistry.h"
#include "customlanguage.h"
#include "devserver.h"
#include "directoryfile.h"
#include "generatedaccount.h"
#include "languagefactory.h"
#include "qmsession.h"
#include "sessionsource.h"
#include "userstore.h"
#include "xrefbuild.h"
#include "xrefscanner.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

constexpr int Items = 2000;
constexpr int LinesPerItem = 250;
const char* const User = "bench";
const char* const Password = "bench-password";
constexpr char16_t FieldMark = 0x00FE;

struct Fixture {
    SilentInteraction interaction;
    TLanguageFactory factory { interaction };
    std::unique_ptr<TXrefScanner> scanner;
    QTemporaryDir root;
    std::unique_ptr<devserver::DevServer> server;
    std::unique_ptr<TQMSession> session;
    QString problem;

    Fixture()
    {
        std::signal(SIGPIPE, SIG_IGN);
        factory.load(QStringLiteral(TORVANE_SOURCE_DIR) + QStringLiteral("/syntax"));
        const TCustomLanguage* basic = factory.languageByName(QStringLiteral("UniVerse Basic"));
        if (!basic) {
            problem = "UniVerse Basic definition not found";
            return;
        }
        scanner = std::make_unique<TXrefScanner>(*basic);
        auto account = devserver::Account::create(root.path(), QStringLiteral("BENCH"));
        for (const char* file : { "BP", "BP.OUT", "INCLUDES" })
            account->createFile(QString::fromLatin1(file));
        for (const GeneratedItem& item : generateAccount(Items, LinesPerItem)) {
            QFile out(account->openFile(item.file)->folder() + u'/' + item.item);
            if (!out.open(QIODevice::WriteOnly))
                problem = "cannot write the account";
            out.write(item.text.toUtf8() + '\n');
        }
        devserver::UserStore(root.path()).setPassword(QString::fromLatin1(User), Password);
        server = std::make_unique<devserver::DevServer>(root.path());
        devserver::registerCoreCommands(server->registry());
        server->listen(QStringLiteral("127.0.0.1"), 0);
        server->start();
        session = std::make_unique<TQMSession>(QStringList { QStringLiteral(TORVANE_QMCLIENT_LIBRARY) });
        if (!session->CreateSession()
            || !session->OpenConnection(QStringLiteral("127.0.0.1:") + QString::number(server->port()),
                QStringLiteral("BENCH"), QString::fromLatin1(User), QString::fromLatin1(Password), QString()))
            problem = "no connection: " + session->GetLastError();
    }
    ~Fixture()
    {
        if (session)
            session->CloseConnection();
        if (server)
            server->stop();
    }

    // The account's source file, as the development manager's list gives it.
    bool listFiles(QStringList& files, QString&)
    {
        files = QStringList { QStringLiteral("BP") };
        return true;
    }
};

// The time a read's round trip takes beyond loopback.
void roundTrip(benchmark::State& state)
{
    if (state.range(0) > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(state.range(0)));
}

// The session's source, each item read after a round trip.
class DistantSource : public IXrefSource {
public:
    DistantSource(IXrefSource& near, benchmark::State& state)
        : fNear(near)
        , fState(state)
    {
    }
    bool sourceFiles(QStringList& files, QString& error) override { return fNear.sourceFiles(files, error); }
    bool itemIds(const QString& file, QStringList& ids, QString& error) override
    {
        return fNear.itemIds(file, ids, error);
    }
    bool readItem(const QString& file, const QString& id, QString& record) override
    {
        roundTrip(fState);
        return fNear.readItem(file, id, record);
    }
    bool vocNames(QStringList& names) override { return fNear.vocNames(names); }
    bool vocRecord(const QString& name, QString& record) override { return fNear.vocRecord(name, record); }
    void finished() override { fNear.finished(); }

private:
    IXrefSource& fNear;
    benchmark::State& fState;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

bool ready(benchmark::State& state)
{
    if (fixture().problem.isEmpty())
        return true;
    state.SkipWithError(fixture().problem.toStdString().c_str());
    return false;
}

// What any reading of the account costs: the source files listed, each
// selected, every item read (the include file too, as the index reads it).
void BM_BareSessionReads(benchmark::State& state)
{
    if (!ready(state))
        return;
    Fixture& f = fixture();
    TCustomSession& session = *f.session;
    for (auto _ : state) {
        QStringList files;
        QString error;
        f.listFiles(files, error);
        files << QStringLiteral("INCLUDES");
        qint64 bytes = 0;
        for (const QString& file : files) {
            int handle = -1;
            QString list;
            if (!session.OpenFile(file, handle) || !session.SelectFile(handle, list))
                continue;
            for (const QString& id : list.split(QChar(FieldMark), Qt::SkipEmptyParts)) {
                QString record;
                roundTrip(state);
                session.Read(handle, id, record);
                bytes += record.size();
            }
            session.CloseFile(handle);
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_BareSessionReads)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(0)->Arg(200);

void BM_IndexThroughServer(benchmark::State& state)
{
    if (!ready(state))
        return;
    Fixture& f = fixture();
    for (auto _ : state) {
        TSessionXrefSource session(
            *f.session, [&f](QStringList& files, QString& error) { return f.listFiles(files, error); });
        DistantSource source(session, state);
        TXrefBuild build(source, *f.scanner, {});
        QString error;
        build.run(error);
        benchmark::DoNotOptimize(build.takeIndex());
    }
}
BENCHMARK(BM_IndexThroughServer)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(0)->Arg(200);

// A refresh of an unchanged account: every item read, none scanned again.
void BM_RefreshUnchanged(benchmark::State& state)
{
    if (!ready(state))
        return;
    Fixture& f = fixture();
    TSessionXrefSource first(
        *f.session, [&f](QStringList& files, QString& error) { return f.listFiles(files, error); });
    TXrefBuild build(first, *f.scanner, {});
    QString error;
    build.run(error);
    const TXrefIndex previous = build.takeIndex();
    for (auto _ : state) {
        TSessionXrefSource source(
            *f.session, [&f](QStringList& files, QString& error) { return f.listFiles(files, error); });
        TXrefBuild again(source, *f.scanner, previous);
        again.run(error);
        benchmark::DoNotOptimize(again.takeIndex());
    }
}
BENCHMARK(BM_RefreshUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
