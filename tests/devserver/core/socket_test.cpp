// The server over loopback with hand-made packets: handshake, bad lengths,
// truncated and oversized packets end one connection only.
#include "packetcodec.h"
#include "tcpsocket.h"
#include "testserver.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace qmproto;

namespace {

constexpr int kTimeoutMs = 5000;

// A raw connection that has read the handshake byte.
class RawClient {
public:
    explicit RawClient(int port)
    {
        std::string error;
        socket = TcpSocket::connectTo("127.0.0.1", port, kTimeoutMs, error);
        char byte = 0;
        handshake = socket.receive(&byte, 1, kTimeoutMs) == 1 ? byte : -1;
    }

    bool send(const std::string& bytes) { return socket.sendAll(bytes); }

    // The next reply, or status -1 when the server closed the connection.
    Packet reply()
    {
        Packet packet;
        packet.code = -1;
        char buffer[4096];
        for (;;) {
            if (decoder.next(packet) == PacketDecoder::Result::Complete)
                return packet;
            const long n = socket.receive(buffer, sizeof buffer, kTimeoutMs);
            if (n <= 0)
                return Packet{-1, 0, {}};
            decoder.feed(buffer, std::size_t(n));
        }
    }

    bool closedByServer()
    {
        char buffer[64];
        for (;;) {
            const long n = socket.receive(buffer, sizeof buffer, kTimeoutMs);
            if (n <= 0)
                return n == 0;
        }
    }

    void login()
    {
        send(encodeRequest(CmdLogin, PayloadWriter().shortString(TestServer::kUser).shortString(TestServer::kPassword).take()));
        ASSERT_EQ(reply().code, SvOk);
        send(encodeRequest(CmdAccount, TestServer::kAccount));
        ASSERT_EQ(reply().code, SvOk);
    }

    TcpSocket socket;
    PacketDecoder decoder{PacketDecoder::Kind::Response};
    int handshake = -1;
};

std::string rawHeader(std::int32_t length, std::int16_t code)
{
    return PayloadWriter().int32(length).int16(code).take();
}

TEST(DevServerSocket, SendsTheHandshakeByteAndAnswersALoginExample)
{
    TestServer server;
    RawClient client(server.port());
    EXPECT_EQ(client.handshake, 0x06);
    // A login packet as the protocol sheet shows it (user "abc", no password).
    client.send(std::string("\x0E\x00\x00\x00\x18\x00\x03\x00" "abc\x00\x00\x00", 14));
    const Packet reply = client.reply();
    EXPECT_EQ(reply.code, SvOnError);
}

TEST(DevServerSocket, BadPacketsEndOnlyTheirOwnConnection)
{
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
    RawClient bystander(server.port());
    bystander.login();
    for (const auto& c : cases) {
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
        client.send(encodeRequest(CmdExecute, "WHO").substr(0, 7));
    }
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
    for (RawClient* client : {&holder, &waiter}) {
        client->send(encodeRequest(CmdOpen, "ITEMS"));
        ASSERT_EQ(client->reply().code, SvOk);
    }
    const std::string item = PayloadWriter().int16(1).bytes("R1").take();
    holder.send(encodeRequest(CmdReadU, item));
    EXPECT_EQ(holder.reply().code, SvElse);

    waiter.send(encodeRequest(CmdReadUW, item));
    char byte = 0;
    EXPECT_EQ(waiter.socket.receive(&byte, 1, 300), -1); // nothing while locked
    holder.send(encodeRequest(CmdRelease, item));
    EXPECT_EQ(holder.reply().code, SvOk);
    EXPECT_EQ(waiter.reply().code, SvElse); // the lock is taken, the item is missing
}

// Waits up to five seconds for `done`.
bool eventually(const std::function<bool()>& done)
{
    for (int i = 0; i < 500 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

TEST(DevServerSocket, ACommandOverItsTimeLimitAnswersMinusOne)
{
    TestServer server;
    server.server().shared().commandLimits.time = std::chrono::milliseconds(100);
    RawClient client(server.port());
    client.login();
    client.send(encodeRequest(CmdExecute, "BUSY"));
    const Packet reply = client.reply();
    EXPECT_EQ(reply.code, SvOk);
    EXPECT_EQ(reply.value, -1);
    EXPECT_EQ(reply.payload, "Command stopped: it ran longer than its time limit of 100 ms");
}

TEST(DevServerSocket, ACommandStopsWhenItsClientLeavesOrTheServerStops)
{
    TestServer server;
    {
        RawClient client(server.port());
        client.login();
        client.send(encodeRequest(CmdExecute, "BUSY"));
        ASSERT_TRUE(eventually([] { return g_busyCommands == 1; }));
    }
    EXPECT_TRUE(eventually([] { return g_busyCommands == 0; }));

    RawClient client(server.port());
    client.login();
    client.send(encodeRequest(CmdExecute, "BUSY"));
    ASSERT_TRUE(eventually([] { return g_busyCommands == 1; }));
    server.stop(); // returns once every connection thread has ended
    EXPECT_EQ(g_busyCommands, 0);
}

TEST(DevServerSocket, RequestBeforeLoginClosesTheConnection)
{
    TestServer server;
    RawClient client(server.port());
    client.send(encodeRequest(CmdOpen, "VOC"));
    EXPECT_EQ(client.reply().code, SvOnError);
    EXPECT_TRUE(client.closedByServer());
}

} // namespace
