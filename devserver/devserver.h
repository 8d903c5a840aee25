#pragma once

#include "servershared.h"
#include "tcpsocket.h"

#include <QString>

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace devserver {

// The development server: listens on one address, serves each connection
// on a thread of its own, and stops cleanly (every connection closed, every
// thread joined). A connection's socket is closed as soon as its thread is
// done; connections beyond the settings' maximum are closed at once, and
// when the process runs out of file descriptors accepting pauses and
// resumes. Register verbs and subroutines in registry() before start().
class DevServer {
public:
    explicit DevServer(const QString& root, const ServerSettings& settings = {});
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    CommandRegistry& registry() { return m_shared.registry; }
    ServerShared& shared() { return m_shared; }

    // Binds and listens; port 0 picks a free port (see port()).
    bool listen(const QString& address, int port, QString* error = nullptr);
    int port() const { return m_port; }

    // Accepts connections on a background thread until stop().
    void start();
    void stop();

private:
    struct Worker {
        std::thread thread;
        qmproto::TcpSocket socket;
        std::atomic<bool> done{false};
    };

    void acceptLoop();
    void acceptOne();
    void startWorker(qmproto::TcpSocket socket);
    void waitForDescriptors(int error);
    // Joins the threads that are done; answers the connections still served.
    std::size_t reapFinished();

    ServerShared m_shared;
    qmproto::TcpSocket m_listener;
    int m_port = 0;
    int m_wakePipe[2] = {-1, -1};
    std::thread m_acceptThread;
    std::mutex m_workersMutex;
    std::list<std::unique_ptr<Worker>> m_workers;
    std::atomic<bool> m_stopping{false};
    bool m_outOfDescriptors = false; // logged once per shortage
};

} // namespace devserver
