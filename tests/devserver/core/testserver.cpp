/*
 * Sets up the in-process server the socket tests talk to. prepareRoot lays out a root with the
 * DEMO account, its ITEMS file and a users file copied from one hashed once per program; the
 * constructor builds the server on that root, registers the core commands plus the test verbs and
 * subroutines, listens on a free loopback port and starts it. g_busyCommands is shared with the
 * tests, which poll it to learn whether a BUSY command is running, and the destructor stops the
 * server.
 */
#include "testserver.h"

#include "commandbudget.h"
#include "userstore.h"

#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace {

// Hashing is slow on purpose, so one users file is made per test program.
QByteArray usersFileContent()
{
    // The lambda runs once, on the first call; its temporary folder goes away with it while the
    // bytes are kept for every later root.
    static const QByteArray content = [] {
        TempDir dir;
        devserver::UserStore users(dir.path());
        users.setPassword(QString::fromLatin1(TestServer::kUser), TestServer::kPassword);
        QFile file(users.path());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    return content;
}

} // namespace

std::atomic<int> g_busyCommands { 0 };

void registerTestSubroutines(devserver::CommandRegistry& registry)
{
    registry.registerVerb(QStringLiteral("BUSY"), [](devserver::CommandContext& context, const QString&) {
        // The loop has no break, so the body ends only by an exception, such as one from
        // checkpoint; the guard lowers the count as the stack unwinds.
        ++g_busyCommands;
        const auto done = qScopeGuard([] { --g_busyCommands; });
        for (;;) {
            context.budget->checkpoint();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return devserver::CommandResult::ok(QString());
    });
    // The observed program that prints L1 and L2, asks, prints A1: and the
    // answer and A2, asks again and ends with B1: and the answer and B2.
    registry.registerVerb(QStringLiteral("ASK.TEST"), [](devserver::CommandContext& context, const QString&) {
        const QString first = context.ask(QStringLiteral("L1\nL2\n"));
        const QString second = context.ask(QStringLiteral("A1:") + first + QStringLiteral("\nA2\n"));
        return devserver::CommandResult::ok(QStringLiteral("B1:") + second + QChar(0xFE) + QStringLiteral("B2"));
    });
    // Example: arguments {"ab", "q", "z"} become {"AB", "3", "z"}; a single argument is only
    // upper-cased.
    registry.registerSubroutine(QStringLiteral("TEST.SUB"), [](devserver::CommandContext&, QStringList& args) {
        if (!args.isEmpty())
            args[0] = args[0].toUpper();
        if (args.size() > 1)
            args[1] = QString::number(args.size());
        return devserver::CallResult::success();
    });
    registry.registerSubroutine(QStringLiteral("BIG.SUB"), [](devserver::CommandContext&, QStringList& args) {
        if (!args.isEmpty())
            args[0] = QString(40000, QLatin1Char('x'));
        return devserver::CallResult::success();
    });
}

void TestServer::prepareRoot(const QString& root)
{
    QString error;
    const auto account = devserver::Account::create(root, QString::fromLatin1(kAccount), &error);
    ASSERT_TRUE(account) << error.toStdString();
    ASSERT_TRUE(account->createFile(QStringLiteral("ITEMS"), &error)) << error.toStdString();
    QFile users(devserver::UserStore(root).path());
    ASSERT_TRUE(users.open(QIODevice::WriteOnly));
    users.write(usersFileContent());
}

devserver::ServerSettings TestServer::settings()
{
    devserver::ServerSettings settings;
    // No pause after a wrong password, so tests with failed logins don't wait for it.
    settings.failedLoginDelay = {};
    return settings;
}

TestServer::TestServer(const devserver::ServerSettings& limits)
{
    // Writing to a socket whose client has gone then returns an error instead of ending the test
    // program.
    std::signal(SIGPIPE, SIG_IGN);
    prepareRoot(m_root.path());
    m_server = std::make_unique<devserver::DevServer>(m_root.path(), limits);
    devserver::registerCoreCommands(m_server->registry());
    registerTestSubroutines(m_server->registry());
    m_server->registry().registerVerb(
        QStringLiteral("ABORT.TEST"), [](devserver::CommandContext&, const QString&) {
            return devserver::CommandResult::abort(QStringLiteral("Aborted on purpose"));
        });
    QString error;
    // Port 0 lets the system pick a free port, read back through port(); a failed listen is
    // reported, yet start() still runs.
    EXPECT_TRUE(m_server->listen(QStringLiteral("127.0.0.1"), 0, &error)) << error.toStdString();
    m_server->start();
}

TestServer::~TestServer()
{
    m_server->stop();
}

// The optional is dereferenced unchecked, so this needs the account that prepareRoot made.
devserver::Account TestServer::account() const
{
    return *devserver::Account::open(m_root.path(), QString::fromLatin1(kAccount));
}
