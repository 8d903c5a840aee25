// The server limits as command-line options.
#include "serversettings.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using devserver::ServerSettings;

TEST(ServerSettings, OptionsSetTheirLimitAndBadValuesAreRefusedWithTheReason)
{
    ServerSettings settings;
    EXPECT_TRUE(settings.setOption(QStringLiteral("--max-connections"), QStringLiteral("10")));
    EXPECT_TRUE(settings.setOption(QStringLiteral("--login-timeout"), QStringLiteral("0.25")));
    EXPECT_TRUE(settings.setOption(QStringLiteral("--failed-login-delay"), QStringLiteral("0")));
    EXPECT_TRUE(settings.setOption(QStringLiteral("--keepalive-probes"), QStringLiteral("3")));
    EXPECT_TRUE(settings.setOption(QStringLiteral("--cache-memory"), QStringLiteral("0")));
    EXPECT_EQ(settings.maxConnections, 10);
    EXPECT_EQ(settings.loginTimeout, 250ms);
    EXPECT_EQ(settings.failedLoginDelay, 0ms);
    EXPECT_EQ(settings.keepAliveProbes, 3);
    EXPECT_EQ(settings.itemCacheBytes, 0);

    const struct {
        const char* option;
        const char* value;
        const char* error;
    } refused[] = {
        {"--max-connections", "0", "Invalid value for --max-connections: 0 (1 to 2147483647)"},
        {"--max-connections", "2.5", "Invalid value for --max-connections: 2.5 (1 to 2147483647)"},
        {"--idle-timeout", "soon", "Invalid value for --idle-timeout: soon (0.001 to 1000000000)"},
        {"--failed-login-delay", "-1", "Invalid value for --failed-login-delay: -1 (0 to 60)"},
        {"--no-such-limit", "1", "Unknown option --no-such-limit"},
    };
    for (const auto& c : refused) {
        QString error;
        EXPECT_FALSE(settings.setOption(QString::fromLatin1(c.option), QString::fromLatin1(c.value), &error));
        EXPECT_EQ(error.toStdString(), c.error);
    }
    EXPECT_EQ(settings.maxConnections, 10);
    EXPECT_TRUE(ServerSettings::optionsHelp().contains(QStringLiteral("--max-connections N")));
}
