#pragma once

#include "account.h"
#include "devserver.h"
#include "tempdir.h"

#include <QString>

#include <atomic>
#include <memory>
#include <string>

// A development server on 127.0.0.1 (a free port) over a fresh root with one
// account "DEMO" holding the file ITEMS, and one user (kUser / kPassword).
// The core verbs and a test subroutine "TEST.SUB" are registered: it
// upper-cases argument 1, sets argument 2 to the argument count and leaves
// the rest alone; "BIG.SUB" sets argument 1 to 40,000 "x"; the verb
// "ASK.TEST" asks two questions (the observed L1 / A1:x / B1:y program). The verb
// "ABORT.TEST" aborts; "BUSY" runs until its command budget stops it
// (g_busyCommands counts those running). The server runs with settings()
// unless a test passes its own.
class TestServer {
public:
    static constexpr const char* kUser = "tester";
    static constexpr const char* kPassword = "s3cret";
    static constexpr const char* kAccount = "DEMO";

    explicit TestServer(const devserver::ServerSettings& limits = settings());
    ~TestServer();

    // The default limits without the pause after a failed login.
    static devserver::ServerSettings settings();

    int port() const { return m_server->port(); }
    QString root() const { return m_root.path(); }
    devserver::Account account() const;
    devserver::DevServer& server() { return *m_server; }
    void stop() { m_server->stop(); }

    // A root folder with the account and users file, without a server.
    static void prepareRoot(const QString& root);

private:
    TempDir m_root;
    std::unique_ptr<devserver::DevServer> m_server;
};

void registerTestSubroutines(devserver::CommandRegistry& registry);

extern std::atomic<int> g_busyCommands;
