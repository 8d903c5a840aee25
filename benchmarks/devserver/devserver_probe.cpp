// A client of the development server that drives one case for a
// measurement of the server process:
//   devserver_probe PORT USER PASSWORD ACCOUNT record FILE MB
//       writes a record of MB megabytes to FILE (id BIG), reads it back and
//       checks it
//   devserver_probe PORT USER PASSWORD ACCOUNT execute FILE
//       runs the command line held in FILE; prints the status, the first
//       line of the answer and the time taken
//   devserver_probe PORT USER PASSWORD ACCOUNT leave FILE MS
//       sends the command line held in FILE and closes the connection after
//       MS milliseconds, without waiting for the answer
#include "packetcodec.h"
#include "tcpsocket.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

using namespace qmproto;

namespace {

class Client {
public:
    explicit Client(int port)
    {
        std::string error;
        m_socket = TcpSocket::connectTo("127.0.0.1", port, 5000, error);
        char byte = 0;
        if (!m_socket.isValid() || m_socket.receive(&byte, 1, 5000) != 1)
            fail("cannot connect: " + error);
    }

    void send(std::int16_t command, const std::string& payload)
    {
        m_socket.sendAll(encodeRequest(command, payload));
    }

    Packet reply()
    {
        Packet packet;
        std::string buffer(1 << 16, '\0');
        while (m_decoder.next(packet) != PacketDecoder::Result::Complete) {
            const long n = m_socket.receive(buffer.data(), buffer.size());
            if (n <= 0)
                fail("the server closed the connection");
            m_decoder.feed(buffer.data(), std::size_t(n));
        }
        return packet;
    }

    Packet request(std::int16_t command, const std::string& payload)
    {
        send(command, payload);
        return reply();
    }

    [[noreturn]] static void fail(const std::string& message)
    {
        std::fprintf(stderr, "devserver_probe: %s\n", message.c_str());
        std::exit(1);
    }

private:
    TcpSocket m_socket;
    PacketDecoder m_decoder { PacketDecoder::Kind::Response };
};

std::string fileText(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void largeRecord(Client& client, const std::string& file, long megabytes)
{
    const Packet opened = client.request(CmdOpen, file);
    if (opened.code != SvOk)
        Client::fail("cannot open " + file);
    std::string record(std::size_t(megabytes) << 20, 'x');
    for (std::size_t i = 1000; i < record.size(); i += 1000)
        record[i] = char(0xFE); // a field every thousand bytes
    const std::string id = "BIG";
    if (client
            .request(CmdWrite, PayloadWriter().int16(1).int16(int(id.size())).bytes(id).bytes(record).take())
            .code
        != SvOk)
        Client::fail("the write failed");
    const Packet read = client.request(CmdRead, PayloadWriter().int16(1).bytes(id).take());
    if (read.code != SvOk || read.payload != record)
        Client::fail("the record read back differs");
    std::printf("wrote and read back %ld MB\n", megabytes);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 7) {
        std::fprintf(stderr,
            "usage: devserver_probe PORT USER PASSWORD ACCOUNT record FILE MB | execute FILE | leave FILE "
            "MS\n");
        return 2;
    }
    Client client(std::atoi(argv[1]));
    if (client.request(CmdLogin, PayloadWriter().shortString(argv[2]).shortString(argv[3]).take()).code
        != SvOk)
        Client::fail("login failed");
    if (client.request(CmdAccount, argv[4]).code != SvOk)
        Client::fail("no such account");
    const std::string mode = argv[5];
    if (mode == "record" && argc >= 8) {
        largeRecord(client, argv[6], std::atol(argv[7]));
    } else if (mode == "execute") {
        const auto start = std::chrono::steady_clock::now();
        const Packet reply = client.request(CmdExecute, fileText(argv[6]));
        const std::string first = reply.payload.substr(0, reply.payload.find('\xFE'));
        std::printf("reply %d, status %d, %.0f ms: %s\n", reply.code, reply.value, millisecondsSince(start),
            first.substr(0, 200).c_str());
    } else if (mode == "leave" && argc >= 8) {
        client.send(CmdExecute, fileText(argv[6]));
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(argv[7])));
        std::printf("left after %s ms\n", argv[7]);
    } else {
        Client::fail("unknown mode " + mode);
    }
    return 0;
}
