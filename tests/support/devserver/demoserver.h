#pragma once

#include "devserver.h"
#include "tempdir.h"

#include <QString>

#include <memory>

// The development server running inside the test program on a free port,
// over a fresh copy of the shipped demo accounts, with one user.
class DemoServer {
public:
    static constexpr const char* kUser = "developer";
    static constexpr const char* kPassword = "demo-pass";

    DemoServer();
    ~DemoServer();

    // Copies the accounts, writes the users file and starts listening;
    // false with the reason in `error`.
    bool start(QString& error);

    // Stops serving; the destructor stops too.
    void stop();

    int port() const { return m_server ? m_server->port() : 0; }
    QString root() const { return m_root.path(); }

private:
    TempDir m_root;
    std::unique_ptr<devserver::DevServer> m_server;
};
