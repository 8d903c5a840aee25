// The server over loopback with hand-made packets: handshake, bad lengths,
// truncated and oversized packets end one connection only; the limits on
// connections, logins and silent clients.
#include "packetcodec.h"
#include "tcpsocket.h"
#include "testserver.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace qmproto;
using namespace std::chrono_literals;

namespace {

// Every connect and receive below waits at most this many milliseconds, so a server that never
// answers makes a check fail after five seconds instead of stalling the test program.
constexpr int kTimeoutMs = 5000;

// A raw connection that has read the handshake byte.
class RawClient {
public:
    // Connects to the loopback server and reads exactly one byte before any request is sent; the
    // error text from connectTo is not looked at.
    explicit RawClient(int port)
    {
        std::string error;
        socket = TcpSocket::connectTo("127.0.0.1", port, kTimeoutMs, error);
        char byte = 0;
        // handshake stays -1 when the receive gives anything but one byte, as when the server
        // closes a connection beyond its limit before greeting it; tests compare it with 0x06.
        handshake = socket.receive(&byte, 1, kTimeoutMs) == 1 ? byte : -1;
    }

    bool send(const std::string& bytes) { return socket.sendAll(bytes); }

    // The next reply, or status -1 when the server closed the connection.
    Packet reply()
    {
        // The decoder is asked first, so packets already buffered by an earlier read are handed
        // out one per call before more bytes are read; two replies that came in one read come back
        // on two calls.
        Packet packet;
        packet.code = -1;
        // Replies longer than this arrive over several reads and are fed to the decoder piece by
        // piece.
        char buffer[4096];
        for (;;) {
            if (decoder.next(packet) == PacketDecoder::Result::Complete)
                return packet;
            // A closed connection (0) or a timeout or error (negative) ends the wait with a packet
            // of code -1 and no payload.
            const long n = socket.receive(buffer, sizeof buffer, kTimeoutMs);
            if (n <= 0)
                return Packet{-1, 0, {}};
            decoder.feed(buffer, std::size_t(n));
        }
    }

    // Discards whatever data still arrives and is true only on an orderly close, when receive
    // gives 0; if the server keeps the connection open past the timeout, the negative result makes
    // this false.
    bool closedByServer()
    {
        char buffer[64];
        for (;;) {
            const long n = socket.receive(buffer, sizeof buffer, kTimeoutMs);
            if (n <= 0)
                return n == 0;
        }
    }

    // Sends user and password as two short strings in one login packet and returns the reply
    // unchecked, so tests can look at failed logins.
    Packet tryLogin(const char* password)
    {
        const std::string login = PayloadWriter().shortString(TestServer::kUser).shortString(password).take();
        send(encodeRequest(CmdLogin, login));
        return reply();
    }

    // A failing ASSERT here ends only this helper, not the calling test; the account is chosen
    // only after the login succeeded.
    void login()
    {
        ASSERT_EQ(tryLogin(TestServer::kPassword).code, SvOk);
        send(encodeRequest(CmdAccount, TestServer::kAccount));
        ASSERT_EQ(reply().code, SvOk);
    }

    TcpSocket socket;
    // Keeps bytes left over between reply() calls, so each connection needs its own decoder.
    PacketDecoder decoder{PacketDecoder::Kind::Response};
    int handshake = -1;
};

// A six-byte header (a 32-bit length and a 16-bit code) with no payload, so a test can announce a
// length that the bytes sent never match; the cases below treat a length of 3 as shorter than this
// header.
std::string rawHeader(std::int32_t length, std::int16_t code)
{
    return PayloadWriter().int32(length).int16(code).take();
}

TEST(DevServerSocket, SendsTheHandshakeByteAndAnswersALoginExample)
{
    TestServer server;
    RawClient client(server.port());
    // The server greets each accepted connection with this single byte before any request.
    EXPECT_EQ(client.handshake, 0x06);
    // A login packet as the protocol sheet shows it (user "abc", no password).
    client.send(std::string("\x0E\x00\x00\x00\x18\x00\x03\x00" "abc\x00\x00\x00", 14));
    // This login cannot match the test user, so the answer is SvOnError rather than SvOk.
    const Packet reply = client.reply();
    EXPECT_EQ(reply.code, SvOnError);
}

TEST(DevServerSocket, BadPacketsEndOnlyTheirOwnConnection)
{
    // One case per way of breaking the framing or the payload; the oversized length is one byte
    // above kMaxPacketBytes.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"length below the header", rawHeader(3, CmdQuit)},
        {"negative length", rawHeader(-20, CmdQuit)},
        {"oversized length", rawHeader(std::int32_t(kMaxPacketBytes + 1), CmdExecute)},
        {"malformed payload", encodeRequest(CmdRead, std::string("\x01", 1))},
    };
    TestServer server;
    // The bystander logs in before any bad packet and sends only after all of them, so its answer
    // shows the server kept serving an untouched connection.
    RawClient bystander(server.port());
    bystander.login();
    for (const auto& c : cases) {
        // Each case gets a fresh logged-in client, so every close comes from its own bad packet
        // and not from state left by an earlier case.
        RawClient client(server.port());
        client.login();
        client.send(c.bytes);
        EXPECT_TRUE(client.closedByServer()) << c.name;
    }
    bystander.send(encodeRequest(CmdExecute, "WHO"));
    EXPECT_EQ(bystander.reply().code, SvOk);
}

TEST(DevServerSocket, TruncatedPacketThenCloseLeavesTheServerServing)
{
    TestServer server;
    {
        RawClient client(server.port());
        client.login();
        // Seven bytes are the six-byte header and one payload byte; the client then leaves its
        // scope and closes its socket mid-packet.
        client.send(encodeRequest(CmdExecute, "WHO").substr(0, 7));
    }
    // A new connection after that close must still log in and get an answer.
    RawClient next(server.port());
    next.login();
    next.send(encodeRequest(CmdExecute, "DATE"));
    EXPECT_EQ(next.reply().code, SvOk);
}

TEST(DevServerSocket, PacketsSplitAcrossWritesAndJoinedInOneWrite)
{
    TestServer server;
    RawClient client(server.port());
    client.login();
    const std::string two = encodeRequest(CmdExecute, "WHO") + encodeRequest(CmdExecute, "DATE");
    // One write per byte splits both headers and payloads, while the two packets sent back to back
    // also test joining; WHO and then DATE must each be answered with SvOk.
    for (char byte : two)
        client.send(std::string(1, byte));
    EXPECT_EQ(client.reply().code, SvOk);
    EXPECT_EQ(client.reply().code, SvOk);
}

TEST(DevServerSocket, WaitingReadAnswersOnceTheLockIsReleased)
{
    TestServer server;
    RawClient holder(server.port());
    RawClient waiter(server.port());
    holder.login();
    waiter.login();
    // Both connections open ITEMS before any lock is asked for; a failed open ends the test at
    // once.
    for (RawClient* client : {&holder, &waiter}) {
        client->send(encodeRequest(CmdOpen, "ITEMS"));
        ASSERT_EQ(client->reply().code, SvOk);
    }
    // The same payload, a 16-bit value 1 followed by the item id R1, serves all three lock
    // requests below.
    const std::string item = PayloadWriter().int16(1).bytes("R1").take();
    holder.send(encodeRequest(CmdReadU, item));
    // The holder now owns the lock on R1; SvElse is the answer for a missing item.
    EXPECT_EQ(holder.reply().code, SvElse);

    waiter.send(encodeRequest(CmdReadUW, item));
    char byte = 0;
    // A 300 ms receive that gives -1 means the waiting read sent nothing while the holder kept the
    // lock.
    EXPECT_EQ(waiter.socket.receive(&byte, 1, 300), -1); // nothing while locked
    // The holder's release is answered with SvOk first, and only then is the waiter's reply read.
    holder.send(encodeRequest(CmdRelease, item));
    EXPECT_EQ(holder.reply().code, SvOk);
    EXPECT_EQ(waiter.reply().code, SvElse); // the lock is taken, the item is missing
}

// Waits up to five seconds for `done`.
bool eventually(const std::function<bool()>& done)
{
    // Polls every 10 ms for at most 500 rounds, about five seconds, then checks once more so a
    // condition that became true during the last sleep still counts.
    for (int i = 0; i < 500 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

TEST(DevServerSocket, ACommandOverItsTimeLimitAnswersMinusOne)
{
    TestServer server;
    // The limit is changed after the server started but before the client connects, so BUSY runs
    // under 100 ms.
    server.server().shared().commandLimits.time = std::chrono::milliseconds(100);
    RawClient client(server.port());
    client.login();
    client.send(encodeRequest(CmdExecute, "BUSY"));
    const Packet reply = client.reply();
    EXPECT_EQ(reply.code, SvOk);
    // A command stopped for its time limit is still answered with SvOk; the value -1 and the
    // message carry the outcome.
    EXPECT_EQ(reply.value, -1);
    EXPECT_EQ(reply.payload, "Command stopped: it ran longer than its time limit of 100 ms");
}

TEST(DevServerSocket, ACommandStopsWhenItsClientLeavesOrTheServerStops)
{
    TestServer server;
    {
        // Leaving this scope closes the client while BUSY still runs; the count returning to zero
        // shows the command stopped once its client went.
        RawClient client(server.port());
        client.login();
        client.send(encodeRequest(CmdExecute, "BUSY"));
        // BUSY raises g_busyCommands as it starts, so waiting for 1 makes sure the command is
        // running before the client leaves.
        ASSERT_TRUE(eventually([] { return g_busyCommands == 1; }));
    }
    EXPECT_TRUE(eventually([] { return g_busyCommands == 0; }));

    RawClient client(server.port());
    client.login();
    client.send(encodeRequest(CmdExecute, "BUSY"));
    ASSERT_TRUE(eventually([] { return g_busyCommands == 1; }));
    server.stop(); // returns once every connection thread has ended
    // A plain check is enough here: by the time stop() returns, BUSY has lowered the count.
    EXPECT_EQ(g_busyCommands, 0);
}

TEST(DevServerSocket, RequestBeforeLoginClosesTheConnection)
{
    TestServer server;
    RawClient client(server.port());
    // A first packet other than a login gets an error reply and then a close.
    client.send(encodeRequest(CmdOpen, "VOC"));
    EXPECT_EQ(client.reply().code, SvOnError);
    EXPECT_TRUE(client.closedByServer());
}

TEST(DevServerLimits, ConnectionsBeyondTheMaximumAreClosedUntilOneEnds)
{
    devserver::ServerSettings settings = TestServer::settings();
    // With two places, both taken by logged-in clients, the third connection is refused.
    settings.maxConnections = 2;
    TestServer server(settings);
    auto first = std::make_unique<RawClient>(server.port());
    RawClient second(server.port());
    first->login();
    second.login();

    RawClient refused(server.port());
    // The refused connection is closed before the handshake byte, so handshake stays -1.
    EXPECT_EQ(refused.handshake, -1);
    EXPECT_TRUE(refused.closedByServer());

    // Destroying first closes its socket and frees one place once the server notices.
    first.reset();
    int handshake = -1;
    // Up to 100 tries, 20 ms apart, about two seconds; each try connects a temporary client that
    // is closed again at the end of its own line, so its place is free for the next try.
    for (int attempt = 0; attempt < 100 && handshake != 0x06; ++attempt) {
        std::this_thread::sleep_for(20ms); // until the server has seen the close
        handshake = RawClient(server.port()).handshake;
    }
    EXPECT_EQ(handshake, 0x06);
    // The second connection, open all along, still gets answers.
    second.send(encodeRequest(CmdExecute, "WHO"));
    EXPECT_EQ(second.reply().code, SvOk);
}

TEST(DevServerLimits, SilentConnectionsAreClosedAfterTheirTimeout)
{
    // Each case sets both timeouts; the one not under test is an hour, so it cannot trigger during
    // the test.
    const struct {
        const char* name;
        std::chrono::milliseconds loginTimeout;
        std::chrono::milliseconds idleTimeout;
        bool logIn;
        bool closed;
    } cases[] = {
        {"no login in time", 200ms, 1h, false, true},
        {"idle after login", 1h, 200ms, true, true},
        {"logged in before the login timeout", 200ms, 1h, true, false},
    };
    for (const auto& c : cases) {
        devserver::ServerSettings settings = TestServer::settings();
        settings.loginTimeout = c.loginTimeout;
        settings.idleTimeout = c.idleTimeout;
        // A fresh server per case, so settings and state don't carry over between cases.
        TestServer server(settings);
        RawClient client(server.port());
        if (c.logIn)
            client.login();
        // 400 ms is twice the 200 ms timeout; in the third case the login came in time, so only
        // the hour-long idle limit applies and the connection stays open.
        std::this_thread::sleep_for(400ms);
        if (c.closed) {
            EXPECT_TRUE(client.closedByServer()) << c.name;
        } else {
            client.send(encodeRequest(CmdExecute, "WHO"));
            EXPECT_EQ(client.reply().code, SvOk) << c.name;
        }
    }
}

TEST(DevServerLimits, OnlySmallPacketsAreReadBeforeLogin)
{
    TestServer server;
    // Over 100,000 bytes with the header, a size the server takes only after a login.
    const std::string large = encodeRequest(CmdGetError, std::string(100000, 'x'));
    RawClient stranger(server.port());
    // Only the header is sent, announcing that size on a login packet; the server closes without
    // waiting for the payload.
    stranger.send(rawHeader(std::int32_t(large.size()), CmdLogin));
    EXPECT_TRUE(stranger.closedByServer());

    RawClient client(server.port());
    client.login();
    client.send(large);
    EXPECT_EQ(client.reply().code, SvOk);
}

TEST(DevServerLimits, FailedLoginsArePausedAndTooManyFromOneAddressBlockIt)
{
    devserver::ServerSettings settings = TestServer::settings();
    settings.failedLoginDelay = 100ms;
    // Failures are counted per address across connections: three on the first connection end it,
    // the fourth on a new connection reaches the limit of four and blocks the address.
    settings.maxFailedLoginsPerAddress = 4;
    settings.addressBlockTime = 500ms;
    TestServer server(settings);

    RawClient first(server.port());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(first.tryLogin("wrong").code, SvOnError);
    // A failed login is answered only after failedLoginDelay, so the first reply takes at least
    // 100 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - started, settings.failedLoginDelay);
    EXPECT_EQ(first.tryLogin("wrong").code, SvOnError);
    EXPECT_EQ(first.tryLogin("wrong").code, SvOnError);
    EXPECT_TRUE(first.closedByServer()); // three failures end a connection

    RawClient second(server.port());
    EXPECT_EQ(second.tryLogin("wrong").code, SvOnError); // the fourth blocks the address
    EXPECT_TRUE(second.closedByServer());
    RawClient blocked(server.port());
    // While the address is blocked, even the right password gets the refusal checked below.
    const Packet refusal = blocked.tryLogin(TestServer::kPassword);
    EXPECT_EQ(refusal.code, SvOnError);
    EXPECT_EQ(refusal.payload, "Too many failed logins from this address; try again later");
    EXPECT_TRUE(blocked.closedByServer());

    // Once the block time has passed a normal login works again, and login() asserts on it.
    std::this_thread::sleep_for(settings.addressBlockTime);
    RawClient later(server.port());
    later.login();
}

// The pause after a failed login never holds up stopping the server.
TEST(DevServerLimits, StoppingDoesNotWaitForTheFailedLoginPause)
{
    devserver::ServerSettings settings = TestServer::settings();
    // A 60-second pause; stopping must end in under half of it.
    settings.failedLoginDelay = 60s;
    TestServer server(settings);
    RawClient client(server.port());
    ASSERT_TRUE(client.send(encodeRequest(
        CmdLogin, PayloadWriter().shortString(TestServer::kUser).shortString("wrong").take())));
    std::this_thread::sleep_for(300ms); // the password check is done and the pause has begun
    const auto started = std::chrono::steady_clock::now();
    server.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
}

// The server's end of `client`: the socket of this process whose local port
// is the server's and whose peer is the client.
int serverSideOf(const RawClient& client, int serverPort)
{
    // The client's own local port, in network byte order, is what the server side sees as its peer
    // port.
    sockaddr_in own{};
    socklen_t size = sizeof own;
    ::getsockname(client.socket.fd(), reinterpret_cast<sockaddr*>(&own), &size);
    // The server runs in this process, so its accepted socket is one of this process's
    // descriptors; 0 to 4095 are tried, and the listening socket is skipped because getpeername
    // fails for it.
    for (int fd = 0; fd < 4096; ++fd) {
        sockaddr_in local{};
        sockaddr_in peer{};
        socklen_t localSize = sizeof local;
        socklen_t peerSize = sizeof peer;
        // The local port is turned to host order to compare with serverPort, while both peer ports
        // stay in network order.
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) == 0
            && ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) == 0
            && ntohs(local.sin_port) == serverPort && peer.sin_port == own.sin_port)
            return fd;
    }
    // -1 when no descriptor below 4096 matches.
    return -1;
}

TEST(DevServerLimits, AcceptedConnectionsProbeAVanishedClientWithKeepalive)
{
    TestServer server;
    RawClient client(server.port());
    client.login();
    const int fd = serverSideOf(client, server.port());
    ASSERT_GE(fd, 0);
    // Reads one integer option of the server's end of the connection; value stays 0 if getsockopt
    // fails.
    const auto option = [fd](int level, int name) {
        int value = 0;
        socklen_t size = sizeof value;
        ::getsockopt(fd, level, name, &value, &size);
        return value;
    };
    // TestServer::settings() changes only the login pause, so the keepalive values in force are
    // those of a default ServerSettings.
    const devserver::ServerSettings defaults;
    EXPECT_EQ(option(SOL_SOCKET, SO_KEEPALIVE), 1);
    EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPIDLE), defaults.keepAliveIdle.count());
    EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPINTVL), defaults.keepAliveInterval.count());
    EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPCNT), defaults.keepAliveProbes);
}

} // namespace
