#include "serverconnection.h"

#include "packetcodec.h"
#include "serversession.h"

#include <QDebug>

#include <poll.h>

namespace devserver {

namespace {

// True when the peer has closed its end or the socket has been shut down
// (checked without blocking, even with requests still unread).
bool peerClosed(int fd)
{
    pollfd watch{fd, POLLRDHUP, 0};
    return ::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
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
            if (!socket.sendAll(session.handle(std::move(request))) || session.finished())
                return;
        }
    }
}

} // namespace devserver
