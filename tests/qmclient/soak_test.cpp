// Several clients increment one counter item under READU/WRITE; no update
// may be lost. A couple of seconds by default, a minute with TORVANE_LONG=1.
#include "connection.h"
#include "testserver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

TEST(QMClientSoak, ConcurrentIncrementsUnderUpdateLocksLoseNothing)
{
    TestServer server;
    const bool longRun = qEnvironmentVariable("TORVANE_LONG") == QLatin1String("1");
    const auto duration = std::chrono::seconds(longRun ? 60 : 2);
    constexpr int kClients = 4;

    auto connect = [&](qmclient::Connection& connection) {
        return connection.connect("127.0.0.1", server.port(), TestServer::kUser, TestServer::kPassword,
                                  TestServer::kAccount);
    };
    {
        qmclient::Connection setup;
        ASSERT_TRUE(connect(setup)) << setup.error();
        setup.write(setup.open("ITEMS"), "COUNTER", "0", false);
    }

    std::atomic<long> increments{0};
    std::atomic<int> failures{0};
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
                if (connection.read(fno, "COUNTER", qmclient::Connection::LockMode::Update, true, value) != 0) {
                    ++failures;
                    return;
                }
                connection.write(fno, "COUNTER", std::to_string(std::stol(value) + 1), false);
                if (!connection.error().empty()) {
                    ++failures;
                    return;
                }
                ++increments;
            }
        });
    }
    for (auto& client : clients)
        client.join();

    qmclient::Connection check;
    ASSERT_TRUE(connect(check));
    std::string value;
    ASSERT_EQ(check.read(check.open("ITEMS"), "COUNTER", qmclient::Connection::LockMode::None, false, value), 0);
    EXPECT_EQ(failures.load(), 0);
    EXPECT_GT(increments.load(), 0);
    EXPECT_EQ(std::stol(value), increments.load());
}

} // namespace
