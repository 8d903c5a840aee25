/*
 * Runs the blocking request-reply loop for one client socket. It sends the handshake byte, feeds
 * received bytes to a PacketDecoder, hands each whole request to a ServerSession and sends back
 * its reply. A deadline bounds how long the client may take to log in and, once logged in, how
 * long it may stay silent. The session gets a callback that polls whether the peer has gone, and
 * passes it on to each command's budget.
 */
#include "serverconnection.h"

#include "packetcodec.h"
#include "serversession.h"
#include "servershared.h"
#include "socketoptions.h"

#include <QDebug>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <climits>

namespace devserver {

namespace {

using Clock = std::chrono::steady_clock;

// True when the peer has closed its end or the socket has been shut down
// (checked without blocking, even with requests still unread).
bool peerClosed(int fd)
{
    pollfd watch{fd, POLLRDHUP, 0};
    return ::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

int millisecondsUntil(Clock::time_point deadline)
{
    // A deadline already passed gives 0, so receive returns at once instead of waiting. The clamp
    // also keeps very long waits within int.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, INT_MAX));
}

void logClosed(const ServerSession& session, const QString& address, const QString& reason)
{
    qWarning().noquote() << "Connection" << session.userNumber() << "from" << address << "closed:" << reason;
}

} // namespace

void serveConnection(qmproto::TcpSocket& socket, ServerShared& shared)
{
    const ServerSettings& settings = shared.settings;
    socket.setNoDelay();
    const int fd = socket.fd();
    enableKeepAlive(fd, settings);
    const QString address = peerAddress(fd);
    ServerSession session(shared, [fd] { return peerClosed(fd); }, address);
    if (!socket.sendAll(std::string_view(&qmproto::kHandshakeByte, 1)))
        return;
    // Until login only a LOGIN is answered, so a small packet does.
    qmproto::PacketDecoder decoder(qmproto::PacketDecoder::Kind::Request, settings.maxPacketBytesBeforeLogin);
    qmproto::Packet request;
    Clock::time_point deadline = Clock::now() + settings.loginTimeout;
    char buffer[65536];
    for (;;) {
        const long n = socket.receive(buffer, sizeof buffer, millisecondsUntil(deadline));
        // A failed receive counts as a timeout only once the deadline has passed. Any other
        // failure, or an orderly close (0), returns without a log line.
        if (n < 0 && Clock::now() >= deadline) {
            const QString reason = session.isLoggedIn() ? QStringLiteral("idle too long")
                                                        : QStringLiteral("no login in time");
            logClosed(session, address, reason);
            return;
        }
        if (n <= 0)
            return;
        decoder.feed(buffer, static_cast<std::size_t>(n));
        for (;;) {
            const auto result = decoder.next(request);
            if (result == qmproto::PacketDecoder::Result::NeedMore)
                break;
            if (result == qmproto::PacketDecoder::Result::Error) {
                logClosed(session, address, QString::fromStdString(decoder.error()));
                return;
            }
            if (!socket.sendAll(session.handle(std::move(request))) || session.finished())
                return;
            // Packets may grow to the protocol's full size only after a successful LOGIN.
            if (session.isLoggedIn())
                decoder.setMaxPacketBytes(qmproto::kMaxPacketBytes);
        }
        // Before login the deadline never moves, so trickling bytes cannot stretch the login time.
        // After login, each burst of data restarts the idle timer.
        if (session.isLoggedIn())
            deadline = Clock::now() + settings.idleTimeout;
    }
}

} // namespace devserver
