#include "serverconnection.h"

#include "packetcodec.h"
#include "serversession.h"

#include <QDebug>

#include <sys/socket.h>

namespace devserver {

namespace {

// True when the peer has closed its end (checked without blocking).
bool peerClosed(int fd)
{
    char byte = 0;
    const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

} // namespace

void serveConnection(qmproto::TcpSocket& socket, ServerShared& shared)
{
    socket.setNoDelay();
    const int fd = socket.fd();
    ServerSession session(shared, [fd] { return peerClosed(fd); });
    if (!socket.sendAll(std::string_view(&qmproto::kHandshakeByte, 1)))
        return;
    qmproto::PacketDecoder decoder(qmproto::PacketDecoder::Kind::Request);
    qmproto::Packet request;
    char buffer[65536];
    for (;;) {
        const long n = socket.receive(buffer, sizeof buffer);
        if (n <= 0)
            return;
        decoder.feed(buffer, static_cast<std::size_t>(n));
        for (;;) {
            const auto result = decoder.next(request);
            if (result == qmproto::PacketDecoder::Result::NeedMore)
                break;
            if (result == qmproto::PacketDecoder::Result::Error) {
                qWarning().noquote() << "Connection" << session.userNumber()
                                     << "closed:" << QString::fromStdString(decoder.error());
                return;
            }
            if (!socket.sendAll(session.handle(request)) || session.finished())
                return;
        }
    }
}

} // namespace devserver
