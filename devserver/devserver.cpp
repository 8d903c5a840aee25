/*
 * Runs the TCP server. listen binds an IPv4 socket, and start launches an accept thread. Each
 * accepted connection is served by serveConnection on a worker thread, tracked in m_workers under
 * a mutex. reapFinished joins and drops finished workers on every accept-loop pass and again
 * before a new connection is counted against the maximum. A pipe lets stop() wake the accept loop
 * and the descriptor wait; stop then joins the accept thread, shuts down the live sockets and
 * joins every worker.
 */
#include "devserver.h"

#include "serverconnection.h"
#include "socketoptions.h"

#include <QDebug>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace devserver {

DevServer::DevServer(const QString& root, const ServerSettings& settings)
    : m_shared(root, settings)
{
    UserStore::prepareUnknownUserCheck();
    // If the pipe cannot be made, both ends are -1. The waits then run to their poll timeouts, and
    // stop skips the wake write.
    if (::pipe2(m_wakePipe, O_CLOEXEC) != 0)
        m_wakePipe[0] = m_wakePipe[1] = -1;
}

DevServer::~DevServer()
{
    stop();
    for (int fd : m_wakePipe) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool DevServer::listen(const QString& address, int port, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    // Only a numeric IPv4 address is accepted, so a host name fails inet_pton.
    if (port < 0 || port > 65535 || ::inet_pton(AF_INET, address.toLatin1().constData(), &addr.sin_addr) != 1)
        return fail(QStringLiteral("Invalid listen address ") + address + QLatin1Char(':') + QString::number(port));
    qmproto::TcpSocket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int one = 1;
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (!socket.isValid() || ::bind(socket.fd(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::listen(socket.fd(), 64) != 0)
        return fail(QStringLiteral("Cannot listen on ") + address + QLatin1Char(':') + QString::number(port)
                    + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
    // Reading the bound address back gives the real port when port 0 let the system choose one.
    socklen_t len = sizeof addr;
    ::getsockname(socket.fd(), reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    // The listener is kept only on success. On a failure the local socket goes out of scope with
    // the early return.
    m_listener = std::move(socket);
    return true;
}

void DevServer::start()
{
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

void DevServer::acceptLoop()
{
    while (!m_stopping) {
        reapFinished();
        pollfd fds[2] = {{m_listener.fd(), POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        // The one-second timeout keeps reaping finished workers and rechecking m_stopping when
        // there is no traffic. A wake byte from stop() ends the wait early.
        if (::poll(fds, 2, 1000) <= 0 || m_stopping)
            continue;
        if (fds[0].revents & POLLIN)
            acceptOne();
    }
}

void DevServer::acceptOne()
{
    qmproto::TcpSocket socket(::accept4(m_listener.fd(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!socket.isValid()) {
        // These errors mean descriptors or memory ran out while the connection stays queued. Any
        // other accept error is dropped, and the loop polls again.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
            waitForDescriptors(errno);
        return;
    }
    // A successful accept ends the shortage, so the next shortage is logged again.
    m_outOfDescriptors = false;
    const std::size_t served = reapFinished();
    // The count is taken after reaping, so only connections still being served count against the
    // maximum.
    if (served >= std::size_t(m_shared.settings.maxConnections)) {
        qWarning().noquote() << "Connection from" << peerAddress(socket.fd()) << "refused:" << served
                             << "connections are open";
        return; // the socket closes here
    }
    startWorker(std::move(socket));
}

// The waiting connection stays queued; it is accepted once a finished
// connection has given its descriptor back. Wakes early on stop().
void DevServer::waitForDescriptors(int error)
{
    if (!m_outOfDescriptors)
        qWarning().noquote() << "Out of file descriptors:" << std::strerror(error)
                             << "- new connections wait until some close";
    m_outOfDescriptors = true;
    pollfd wake{m_wakePipe[0], POLLIN, 0};
    ::poll(&wake, 1, int(m_shared.settings.acceptRetryDelay.count()));
}

void DevServer::startWorker(qmproto::TcpSocket socket)
{
    auto worker = std::make_unique<Worker>();
    worker->socket = std::move(socket);
    Worker* w = worker.get();
    // The worker enters the list under the lock before its thread starts, so reapFinished and stop
    // always find it.
    std::lock_guard lock(m_workersMutex);
    m_workers.push_back(std::move(worker));
    w->thread = std::thread([this, w] {
        serveConnection(w->socket, m_shared);
        // Closing under the lock keeps stop() from shutting this socket down at the same moment.
        // done is set last, so reapFinished joins only threads that are about to end.
        std::lock_guard done(m_workersMutex); // stop() may be shutting the socket down
        w->socket.close();
        w->done = true;
    });
}

std::size_t DevServer::reapFinished()
{
    std::lock_guard lock(m_workersMutex);
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if ((*it)->done) {
            (*it)->thread.join();
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
    return m_workers.size();
}

void DevServer::stop()
{
    // exchange makes stop run only once, so the destructor's call after an explicit stop does
    // nothing.
    if (m_stopping.exchange(true))
        return;
    m_shared.stopping = true; // running commands stop at their next checkpoint
    if (m_wakePipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wakePipe[1], &byte, 1);
    }
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    m_listener.close();
    // Workers are moved out under the lock and joined outside it, because each worker takes the
    // same lock before it finishes.
    std::list<std::unique_ptr<Worker>> workers;
    {
        std::lock_guard lock(m_workersMutex);
        for (auto& worker : m_workers)
            worker->socket.shutdown();
        workers.swap(m_workers);
    }
    for (auto& worker : workers) {
        if (worker->thread.joinable())
            worker->thread.join();
    }
}

} // namespace devserver
