// Several clients increment one counter item under READU/WRITE; no update
// may be lost, and queries running alongside (served from the server's item
// cache) always see at least the last value whose WRITE was answered. A
// couple of seconds by default, a minute with TORVANE_LONG=1.
#include "connection.h"
#include "devserver.h"
#include "tempdir.h"
#include "testserver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

namespace {

TEST(QMClientSoak, ConcurrentIncrementsUnderUpdateLocksLoseNothing)
{
    // The whole command set, so that queries run through the query engine.
    std::signal(SIGPIPE, SIG_IGN);
    // The server's files live under this temporary root, which belongs to this test only.
    TempDir root;
    TestServer::prepareRoot(root.path());
    devserver::DevServer server(root.path(), TestServer::settings());
    devserver::registerAllCommands(server.registry());
    // Port 0 lets the system choose a free port, and server.port() reports the port actually
    // bound.
    ASSERT_TRUE(server.listen(QStringLiteral("127.0.0.1"), 0));
    server.start();
    const bool longRun = qEnvironmentVariable("TORVANE_LONG") == QLatin1String("1");
    const auto duration = std::chrono::seconds(longRun ? 60 : 2);
    constexpr int kClients = 4;

    // All threads share this lambda and connect with the same test account.
    auto connect = [&](qmclient::Connection& connection) {
        return connection.connect(
            "127.0.0.1", server.port(), TestServer::kUser, TestServer::kPassword, TestServer::kAccount);
    };
    {
        qmclient::Connection setup;
        ASSERT_TRUE(connect(setup)) << setup.error();
        // The counter starts at "0" before any worker thread runs; the setup connection lives only
        // inside this block.
        setup.write(setup.open("ITEMS"), "COUNTER", "0", false);
    }

    std::atomic<long> increments { 0 };
    std::atomic<int> failures { 0 };
    std::atomic<long> written { 0 }; // the highest value whose WRITE has been answered
    const auto deadline = std::chrono::steady_clock::now() + duration;
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&] {
            qmclient::Connection connection;
            if (!connect(connection)) {
                ++failures;
                return;
            }
            const int fno = connection.open("ITEMS");
            while (std::chrono::steady_clock::now() < deadline) {
                std::string value;
                // The update lock makes each read-increment-write cycle exclusive among the
                // clients; any non-zero status counts as a failure and ends that thread.
                if (connection.read(fno, "COUNTER", qmclient::Connection::LockMode::Update, true, value)
                    != 0) {
                    ++failures;
                    return;
                }
                const long next = std::stol(value) + 1;
                // Success is judged by error() staying empty after the write.
                connection.write(fno, "COUNTER", std::to_string(next), false);
                if (!connection.error().empty()) {
                    ++failures;
                    return;
                }
                // Counted only after the write succeeded, so increments matches the number of
                // answered writes.
                ++increments;
                // The loop raises written to next only if next is higher; compare_exchange_weak
                // reloads seen on failure. For example, with seen at 5 and next 7, written becomes
                // 7, and a thread whose next is 6 then sees 7 and stops.
                for (long seen = written.load(); seen < next && !written.compare_exchange_weak(seen, next);) {
                }
            }
        });
    }
    std::atomic<int> staleQueries { 0 };
    // The query thread goes into the same vector, so the single join loop below waits for it too.
    clients.emplace_back([&] {
        qmclient::Connection connection;
        if (!connect(connection)) {
            ++failures;
            return;
        }
        while (std::chrono::steady_clock::now() < deadline) {
            // The floor is read before the query is sent, so a correct answer must count the
            // counter item as at least this value.
            const std::string floor = std::to_string(written.load());
            std::string output;
            if (connection.execute("COUNT ITEMS \"COUNTER\" WITH F1 >= \"" + floor + "\"", output) != 0) {
                ++failures;
                return;
            }
            // Any answer without the single counted record is a stale read.
            if (output.find("1 record(s) counted") == std::string::npos)
                ++staleQueries;
        }
    });
    for (auto& client : clients)
        client.join();

    qmclient::Connection check;
    ASSERT_TRUE(connect(check));
    std::string value;
    ASSERT_EQ(
        check.read(check.open("ITEMS"), "COUNTER", qmclient::Connection::LockMode::None, false, value), 0);
    EXPECT_EQ(failures.load(), 0);
    EXPECT_GT(increments.load(), 0);
    // The stored value equals the number of answered writes only if no increment overwrote
    // another.
    EXPECT_EQ(std::stol(value), increments.load());
    EXPECT_EQ(staleQueries.load(), 0);
    std::string output;
    // A final equality query checks that the query path sees the final value as well.
    check.execute("COUNT ITEMS WITH F1 = \"" + value + "\"", output);
    EXPECT_NE(output.find("1 record(s) counted"), std::string::npos) << output;
}

} // namespace
