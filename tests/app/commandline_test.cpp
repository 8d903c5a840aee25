// --help and --version answer without a display; anything else the program
// does not know is refused with a clear message instead of being ignored.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace {

struct CommandLineCase {
    const char* name;
    QStringList arguments;
    bool withDisplay; // the offscreen window system, or none at all
    int exitCode;
    const char* out; // expected in standard output
    const char* err; // expected in standard error
};

const CommandLineCase kCases[] = {
    { "Help", { "--help" }, false, 0, "--version", "" },
    { "ShortHelp", { "-h" }, false, 0, "Usage:", "" },
    { "HelpAll", { "--help-all" }, false, 0, "--help", "" },
    { "Version", { "--version" }, false, 0, "Torvane " TORVANE_VERSION "\n", "" },
    { "ShortVersion", { "-v" }, false, 0, "Torvane " TORVANE_VERSION "\n", "" },
    { "UnknownOption", { "--bogus" }, true, 2, "", "Unknown option 'bogus'" },
    { "StrayArgument", { "PROG" }, true, 2, "", "no arguments, but was given \"PROG\"" },
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> { };

} // namespace

TEST_P(CommandLineTest, AnswersOrRefuses)
{
    const CommandLineCase& c = GetParam();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        env.remove(name);
    if (c.withDisplay)
        env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(TORVANE_PROGRAM, c.arguments);
    ASSERT_TRUE(program.waitForFinished(30000)) << "the program did not stop";
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QString err = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << qPrintable(err);
    EXPECT_EQ(program.exitCode(), c.exitCode) << qPrintable(err);
    EXPECT_TRUE(out.contains(c.out)) << qPrintable(out);
    EXPECT_TRUE(err.contains(c.err)) << qPrintable(err);
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTest, ::testing::ValuesIn(kCases),
    [](const auto& info) { return std::string(info.param.name); });
