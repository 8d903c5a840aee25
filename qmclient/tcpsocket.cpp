/*
 * Wraps a POSIX descriptor as a move-only socket. connectTo resolves the host and tries each
 * address in turn with a non-blocking connect bounded by poll, then restores blocking mode and
 * turns off Nagle. Sends loop until every byte is out, and receives poll first so that a timeout
 * applies. Every wait retries on EINTR. The destructor and move assignment close the descriptor,
 * and a moved-from socket holds -1.
 */
#include "tcpsocket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qmproto {

namespace {

    bool waitFor(int fd, short events, int timeoutMs)
    {
        pollfd pfd { fd, events, 0 };
        for (;;) {
            const int n = ::poll(&pfd, 1, timeoutMs);
            // A signal restarts the wait with the full timeout, so the total wait can exceed
            // timeoutMs.
            if (n < 0 && errno == EINTR)
                continue;
            return n > 0;
        }
    }

    // Connects one address without blocking longer than `timeoutMs`.
    int connectAddress(const addrinfo* ai, int timeoutMs)
    {
        const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0)
            return -1;
        // The original flags are kept so that blocking mode can be restored once connected.
        const int flags = ::fcntl(fd, F_GETFL, 0);
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        int rc = ::connect(fd, ai->ai_addr, ai->ai_addrlen);
        // A connect that finished at once (rc 0), or failed with another errno, skips the wait and
        // keeps errno as connect left it.
        if (rc != 0 && errno == EINPROGRESS) {
            if (waitFor(fd, POLLOUT, timeoutMs)) {
                int soError = 0;
                socklen_t len = sizeof soError;
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
                rc = soError == 0 ? 0 : -1;
                errno = soError;
            } else {
                errno = ETIMEDOUT; // no answer within the time allowed
            }
        }
        if (rc != 0) {
            // close may change errno, which connectTo reads afterwards.
            const int saved = errno;
            ::close(fd);
            errno = saved;
            return -1;
        }
        ::fcntl(fd, F_SETFL, flags);
        return fd;
    }

    // Why a connection could not be made, in the words a user looks for.
    std::string connectFailure(const std::string& host, const std::string& service, int error)
    {
        const std::string where = host + " port " + service;
        switch (error) {
        case ECONNREFUSED:
            return "Connection refused by " + where;
        case ETIMEDOUT:
            return "Connection to " + where + " timed out";
        default:
            return "Cannot connect to " + where + ": " + std::strerror(error);
        }
    }

} // namespace

TcpSocket::~TcpSocket() { close(); }

TcpSocket::TcpSocket(TcpSocket&& other) noexcept
    : m_fd(other.m_fd)
{
    other.m_fd = -1;
}

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept
{
    if (this != &other) {
        close();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

TcpSocket TcpSocket::connectTo(const std::string& host, int port, int timeoutMs, std::string& error)
{
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (rc != 0) {
        error = "Host not found: " + host + " (" + ::gai_strerror(rc) + ")";
        return TcpSocket();
    }
    int fd = -1;
    // Stops at the first address that connects; when all fail, errno holds the reason from the
    // last one tried.
    for (const addrinfo* ai = found; ai && fd < 0; ai = ai->ai_next)
        fd = connectAddress(ai, timeoutMs);
    // Saved before freeaddrinfo, which may change errno.
    const int saved = errno;
    ::freeaddrinfo(found);
    if (fd < 0) {
        error = connectFailure(host, service, saved);
        return TcpSocket();
    }
    TcpSocket socket(fd);
    socket.setNoDelay();
    return socket;
}

bool TcpSocket::sendAll(std::string_view data)
{
    std::size_t sent = 0;
    while (m_fd >= 0 && sent < data.size()) {
        const ssize_t n = ::send(m_fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        // A send of 0 bytes or an error other than EINTR ends the loop; bytes already sent stay
        // sent.
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return m_fd >= 0;
}

long TcpSocket::receive(char* buffer, std::size_t size, int timeoutMs)
{
    if (m_fd < 0 || !waitFor(m_fd, POLLIN, timeoutMs))
        return -1;
    for (;;) {
        const ssize_t n = ::recv(m_fd, buffer, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // Reads at most size bytes; the rest stays for the next call.
        return static_cast<long>(n);
    }
}

void TcpSocket::setNoDelay()
{
    const int one = 1;
    if (m_fd >= 0)
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

void TcpSocket::shutdown()
{
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR);
}

void TcpSocket::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace qmproto
