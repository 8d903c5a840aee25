// READ and WRITE round trips of a 4 KB item through libtorvane-qmclient.so
// to the development server on loopback, beside a bare loopback echo of
// 4 KB packets in the same run. The ratio of the two is the figure to watch
// (goal: a READ or WRITE within 2x of the echo).
#include "account.h"
#include "commandregistry.h"
#include "devserver.h"
#include "directoryfile.h"
#include "packetcodec.h"
#include "qmclient.h"
#include "tcpsocket.h"
#include "userstore.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

namespace {

constexpr std::size_t kItemBytes = 4096;
const char* const kUser = "bench";
const char* const kPassword = "bench-password";

char* c(const char* text)
{
    return const_cast<char*>(text);
}

// A development server over a temporary root with account BENCH, file ITEMS.
class BenchServer {
public:
    BenchServer()
    {
        std::signal(SIGPIPE, SIG_IGN);
        auto account = devserver::Account::create(root.path(), QStringLiteral("BENCH"));
        account->createFile(QStringLiteral("ITEMS"));
        devserver::UserStore(root.path()).setPassword(QString::fromLatin1(kUser), kPassword);
        server = std::make_unique<devserver::DevServer>(root.path());
        devserver::registerCoreCommands(server->registry());
        server->listen(QStringLiteral("127.0.0.1"), 0);
        server->start();
    }

    QTemporaryDir root;
    std::unique_ptr<devserver::DevServer> server;
};

// Echoes every request packet back as a response of the same payload.
class EchoServer {
public:
    EchoServer()
    {
        listener = qmproto::TcpSocket(::socket(AF_INET, SOCK_STREAM, 0));
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener.fd(), reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener.fd(), 1);
        socklen_t len = sizeof addr;
        ::getsockname(listener.fd(), reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        thread = std::thread([this] { serve(); });
    }

    ~EchoServer()
    {
        peer.shutdown();
        thread.join();
    }

    int port = 0;

private:
    void serve()
    {
        peer = qmproto::TcpSocket(::accept(listener.fd(), nullptr, nullptr));
        peer.setNoDelay();
        qmproto::PacketDecoder decoder(qmproto::PacketDecoder::Kind::Request);
        qmproto::Packet packet;
        char buffer[65536];
        for (;;) {
            const long n = peer.receive(buffer, sizeof buffer);
            if (n <= 0)
                return;
            decoder.feed(buffer, std::size_t(n));
            while (decoder.next(packet) == qmproto::PacketDecoder::Result::Complete)
                peer.sendAll(qmproto::encodeResponse(qmproto::SvOk, 0, packet.payload));
        }
    }

    qmproto::TcpSocket listener;
    qmproto::TcpSocket peer;
    std::thread thread;
};

BenchServer& benchServer()
{
    static BenchServer server;
    return server;
}

// Connects the library once and answers the ITEMS file number.
int openItems()
{
    static const int fno = [] {
        QMConnect(c("127.0.0.1"), benchServer().server->port(), c(kUser), c(kPassword), c("BENCH"));
        return QMOpen(c("ITEMS"));
    }();
    return fno;
}

std::string item()
{
    std::string data(kItemBytes, 'x');
    for (std::size_t i = 80; i < data.size(); i += 80)
        data[i] = char(0xFE);
    return data;
}

void BM_LoopbackEcho4K(benchmark::State& state)
{
    EchoServer echo;
    std::string error;
    qmproto::TcpSocket socket = qmproto::TcpSocket::connectTo("127.0.0.1", echo.port, 5000, error);
    const std::string request = qmproto::encodeRequest(qmproto::CmdWrite, item());
    qmproto::PacketDecoder decoder(qmproto::PacketDecoder::Kind::Response);
    qmproto::Packet packet;
    char buffer[65536];
    for (auto _ : state) {
        socket.sendAll(request);
        while (decoder.next(packet) != qmproto::PacketDecoder::Result::Complete) {
            const long n = socket.receive(buffer, sizeof buffer);
            if (n <= 0) {
                state.SkipWithError("echo connection lost");
                return;
            }
            decoder.feed(buffer, std::size_t(n));
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoopbackEcho4K)->UseRealTime();

void BM_QMRead4K(benchmark::State& state)
{
    const int fno = openItems();
    const std::string data = item();
    QMWriteN(fno, c("ITEM4K"), const_cast<char*>(data.data()), int(data.size()));
    int len = 0;
    int err = 0;
    for (auto _ : state) {
        char* record = QMReadN(fno, c("ITEM4K"), &len, &err);
        QMFree(record);
        if (err != 0 || std::size_t(len) != kItemBytes) {
            state.SkipWithError("read failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QMRead4K)->UseRealTime();

void BM_QMWrite4K(benchmark::State& state)
{
    const int fno = openItems();
    const std::string data = item();
    for (auto _ : state)
        QMWriteN(fno, c("ITEM4KW"), const_cast<char*>(data.data()), int(data.size()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QMWrite4K)->UseRealTime();

// The server's share of a WRITE: the item written to its folder (a temporary
// file renamed over the item). On ext4 the rename over an existing item
// flushes the data, which dominates a WRITE round trip.
void BM_DirectoryFileWrite4K(benchmark::State& state)
{
    QTemporaryDir dir;
    const devserver::DirectoryFile file(dir.path());
    const QString record = QString::fromLatin1(item().c_str());
    for (auto _ : state)
        file.write(QStringLiteral("ITEM4K"), record);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DirectoryFileWrite4K)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
