/*
 * Two helpers for a connected socket. One gives the peer's numeric address for logs and login
 * counting; the other turns on TCP keepalive with the probe timing from the server settings.
 */
#include "socketoptions.h"

#include "serversettings.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace devserver {

QString peerAddress(int fd)
{
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    char text[INET6_ADDRSTRLEN] = {};
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return QStringLiteral("(unknown)");
    // IPv6 peers are read from sin6_addr and every other family as IPv4. A v4 client on a
    // dual-stack socket therefore prints in IPv4-mapped form, such as ::ffff:127.0.0.1.
    const void* host = address.ss_family == AF_INET6
        ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(&address)->sin6_addr)
        : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(&address)->sin_addr);
    if (::inet_ntop(address.ss_family, host, text, sizeof text) == nullptr)
        return QStringLiteral("(unknown)");
    return QString::fromLatin1(text);
}

void enableKeepAlive(int fd, const ServerSettings& settings)
{
    // The setsockopt results are not checked. A setting the system refuses stays at its default,
    // and the connection carries on.
    const int on = 1;
    const int idle = int(settings.keepAliveIdle.count());
    const int interval = int(settings.keepAliveInterval.count());
    const int probes = settings.keepAliveProbes;
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
}

} // namespace devserver
