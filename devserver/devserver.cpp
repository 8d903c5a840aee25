#include "devserver.h"

#include "serverconnection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace devserver {

DevServer::DevServer(const QString& root)
    : m_shared(root)
{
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
    if (port < 0 || port > 65535 || ::inet_pton(AF_INET, address.toLatin1().constData(), &addr.sin_addr) != 1)
        return fail(QStringLiteral("Invalid listen address ") + address + QLatin1Char(':') + QString::number(port));
    qmproto::TcpSocket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int one = 1;
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (!socket.isValid() || ::bind(socket.fd(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::listen(socket.fd(), 64) != 0)
        return fail(QStringLiteral("Cannot listen on ") + address + QLatin1Char(':') + QString::number(port)
                    + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
    socklen_t len = sizeof addr;
    ::getsockname(socket.fd(), reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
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
        pollfd fds[2] = {{m_listener.fd(), POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        if (::poll(fds, 2, 1000) <= 0 || m_stopping)
            continue;
        if (!(fds[0].revents & POLLIN))
            continue;
        const int fd = ::accept4(m_listener.fd(), nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        reapFinished();
        auto worker = std::make_unique<Worker>();
        worker->socket = qmproto::TcpSocket(fd);
        Worker* w = worker.get();
        std::lock_guard lock(m_workersMutex);
        m_workers.push_back(std::move(worker));
        w->thread = std::thread([this, w] {
            serveConnection(w->socket, m_shared);
            w->socket.shutdown();
            w->done = true;
        });
    }
}

void DevServer::reapFinished()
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
}

void DevServer::stop()
{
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
    std::lock_guard lock(m_workersMutex);
    for (auto& worker : m_workers)
        worker->socket.shutdown();
    for (auto& worker : m_workers) {
        if (worker->thread.joinable())
            worker->thread.join();
    }
    m_workers.clear();
}

} // namespace devserver
