// The server limits and the program's other options, and its log.
#include "programoptions.h"
#include "repeatedlines.h"
#include "serversettings.h"

#include <vector>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using devserver::ServerSettings;

// 0.25 seconds becomes 250 ms and 0 is allowed for the delay and the cache; each refusal names the
// option, the value and the allowed range, and leaves the earlier value, so maxConnections stays
// 10.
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

namespace {

// One command line to parse; errorPart is a piece of the expected error text.
struct OptionsCase {
    const char* name;
    std::vector<const char*> arguments; // after the program name
    const char* errorPart; // nullptr: accepted
};

class ProgramOptionsTable : public ::testing::TestWithParam<OptionsCase> { };

// An empty value never stands for "not given": it is refused, as is a value
// that is not valid UTF-8 (its name would come out as replacement marks).
TEST_P(ProgramOptionsTable, AcceptOrRefuseWithTheReason)
{
    const OptionsCase& c = GetParam();
    // The program name goes first, as in a real argv, and the case's arguments follow.
    std::vector<const char*> argv { "torvane-devserver" };
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    devserver::ProgramOptions options;
    QString error;
    const bool accepted = devserver::parseProgramOptions(int(argv.size()), argv.data(), options, &error);
    // Accepted only when the case expects no error; otherwise the error must contain the expected
    // piece.
    EXPECT_EQ(accepted, c.errorPart == nullptr) << error.toStdString();
    if (c.errorPart) {
        EXPECT_TRUE(error.contains(QLatin1String(c.errorPart))) << error.toStdString();
    }
}

// Each case's name becomes its test name. "\xC3\xA4" is a valid two-byte UTF-8 sequence, while
// "\xFF" never appears in UTF-8.
INSTANTIATE_TEST_SUITE_P(Values, ProgramOptionsTable,
    ::testing::Values(OptionsCase { "Serve", { "--root", "/r", "--port", "0" }, nullptr },
        OptionsCase { "CreateAccount", { "--root", "/r", "--create-account", "SALES" }, nullptr },
        OptionsCase { "Utf8Name", { "--root", "/r", "--create-account", "Kr\xC3\xA4mer" }, nullptr },
        OptionsCase { "EmptyAccountName", { "--root", "/r", "--create-account", "" }, "empty" },
        OptionsCase { "EmptyUser", { "--root", "/r", "--set-password", "" }, "empty" },
        OptionsCase { "EmptyRoot", { "--root", "" }, "empty" },
        OptionsCase { "EmptyLimit", { "--root", "/r", "--time-limit", "" }, "empty" },
        OptionsCase { "InvalidUtf8Name", { "--root", "/r", "--create-account", "A\xFF" }, "UTF-8" },
        OptionsCase { "MissingValue", { "--root", "/r", "--port" }, "needs a value" },
        OptionsCase { "NoRoot", { "--port", "0" }, "--root" },
        OptionsCase { "BadPort", { "--root", "/r", "--port", "x" }, "not a number" }),
    [](const auto& info) { return std::string(info.param.name); });

// 25000 identical lines: the first 3 are written, and each full 10,000 left out adds one note, so
// 24997 left out give 2 notes; the other 4997 are reported when a different line arrives.
TEST(RepeatedLines, ARepeatedLineIsWrittenAFewTimesThenCounted)
{
    devserver::RepeatedLines lines;
    int written = 0;
    for (int i = 0; i < 25000; ++i)
        written += int(lines.admit(QStringLiteral("Broken filename")).size());
    // Three times, then one note per 10,000 left out.
    EXPECT_EQ(written, devserver::RepeatedLines::kRepeatsWritten + 2);
    EXPECT_EQ(lines.admit(QStringLiteral("other")),
        QStringList(
            { QStringLiteral("(the line before was repeated 4997 more time(s))"), QStringLiteral("other") }));
    // After a different line the count starts again, so the old line is written at once.
    EXPECT_EQ(
        lines.admit(QStringLiteral("Broken filename")), QStringList { QStringLiteral("Broken filename") });
    EXPECT_EQ(lines.admit(QStringLiteral("other")), QStringList { QStringLiteral("other") });
}

} // namespace
