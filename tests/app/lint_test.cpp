// torvane-lint as a user or a git hook starts it, as a child process: over
// folders laid out as the development server's files, and over a file of an
// account on the development server running in this test.
#include "demoserver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

// Joins a path relative to the source tree.
QString source(const QString& relative) { return QDir(TORVANE_SOURCE_DIR).filePath(relative); }

// exitCode stays -1, with out and err empty, when the program did not finish in time or did not
// exit normally.
struct Ran {
    int exitCode = -1;
    QString out;
    QString err;
};

Ran lint(
    const QStringList& arguments, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess program;
    program.setProcessEnvironment(env);
    // Anything the program reads from standard input ends at once, so it never waits on the test's
    // own input.
    program.setStandardInputFile(QProcess::nullDevice());
    program.start(TORVANE_LINT, arguments);
    Ran ran;
    // The -1 left in this case matches none of the expected codes, so a hang or a crash fails the
    // test instead of passing silently.
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit)
        return ran;
    ran.exitCode = program.exitCode();
    ran.out = QString::fromUtf8(program.readAllStandardOutput());
    ran.err = QString::fromUtf8(program.readAllStandardError());
    return ran;
}

struct LintCase {
    const char* name;
    // Every "@" becomes TORVANE_SOURCE_DIR, so "@/demo/accounts/DEMO/BP" names that folder in the
    // source tree.
    QStringList arguments; // "@" stands for the source folder
    int exitCode;
    // The strings are only looked for, so the order of lines and any other lines are not checked.
    // An empty list, or an empty err, checks nothing.
    QStringList out; // each expected in standard output
    const char* err; // expected in standard error
};

// The cases expect 0 when nothing is wrong, 1 when errors are reported, and 2 when an argument, a
// path or a file is refused.
const LintCase kCases[] = {
    { "FolderOfItems", { "@/demo/accounts/DEMO/BP" }, 1,
        { "BP CHECK.DEMO:3:4: error: FOR I without NEXT\n",
            "BP CHECK.DEMO:5:14: error: Unterminated string\n",
            "BP CHECK.DEMO:7:10: error: Label MISSING.LABEL not found\n",
            "BP CHECK.DEMO:8:1: error: Include item NO.SUCH.ITEM not found in file INCLUDES\n",
            "7 item(s) checked: 4 error(s), 0 warning(s)\n" },
        "" },
    { "OneItem", { "@/demo/accounts/DEMO/BP/HELLO" }, 0, { "1 item(s) checked: 0 error(s), 0 warning(s)\n" },
        "" },
    { "AccountFolderWithFile", { "--file", "BP", "@/tests/language/checker" }, 0,
        { "3 item(s) checked: 0 error(s), 0 warning(s)\n" }, "" },
    { "OtherBasic", { "--language", "UniVerse Basic", "@/demo/accounts/DEMO/BP/HELLO" }, 0, { "0 error(s)" },
        "" },
    { "Help", { "--help" }, 0, { "--format text|json", "--jobs N", "OpenQM Basic" }, "" },
    { "Version", { "--version" }, 0, { "torvane-lint " TORVANE_VERSION "\n" }, "" },
    { "NothingToCheck", {}, 2, {}, "nothing to check" },
    { "UnknownOption", { "--bogus", "x" }, 2, {}, "unknown option --bogus" },
    { "PasswordArgument", { "--password", "secret", "x" }, 2, {}, "a password is never an argument" },
    { "BadFormat", { "--format", "xml", "x" }, 2, {}, "--format takes text or json" },
    { "NoJobs", { "--jobs", "0", "x" }, 2, {}, "--jobs takes a number of 1 or more, not 0" },
    { "NoBasicLanguage", { "--language", "PROC", "x" }, 2, {}, "PROC is no BASIC language" },
    { "ServerWithoutAccount", { "--server", "localhost", "--file", "BP" }, 2, {},
        "--server needs --account, --user and --file" },
    { "MissingPath", { "@/no/such/folder" }, 2, {}, "no such file or folder" },
    { "AccountWithoutFile", { "--file", "NOSUCH", "@/demo/accounts/DEMO" }, 2, {}, "has no file NOSUCH" },
};

class LintCommandLine : public ::testing::TestWithParam<LintCase> { };

TEST_P(LintCommandLine, ChecksOrRefuses)
{
    const LintCase& c = GetParam();
    QStringList arguments = c.arguments;
    // QString::replace changes every "@" in the argument; arguments without one pass through
    // unchanged.
    for (QString& argument : arguments)
        argument.replace(u'@', QString::fromUtf8(TORVANE_SOURCE_DIR));
    const Ran ran = lint(arguments);
    EXPECT_EQ(ran.exitCode, c.exitCode) << qPrintable(ran.err);
    for (const QString& out : c.out)
        EXPECT_TRUE(ran.out.contains(out)) << qPrintable(ran.out);
    EXPECT_TRUE(ran.err.contains(c.err)) << qPrintable(ran.err);
}

INSTANTIATE_TEST_SUITE_P(Arguments, LintCommandLine, ::testing::ValuesIn(kCases),
    [](const auto& info) { return std::string(info.param.name); });

// Checks one item on its own with --format json, and looks at the counts and at the first entry of
// the problems array.
TEST(LintJson, HoldsEveryProblemWithItsPlace)
{
    const Ran ran = lint({ "--format", "json", source("demo/accounts/DEMO/BP/CHECK.DEMO") });
    EXPECT_EQ(ran.exitCode, 1) << qPrintable(ran.err);
    // Output that is not JSON gives an empty object, whose fields read as 0, so the count checks
    // fail instead of the test crashing.
    const QJsonObject all = QJsonDocument::fromJson(ran.out.toUtf8()).object();
    EXPECT_EQ(all["items"].toInt(), 1);
    EXPECT_EQ(all["errors"].toInt(), 4);
    const QJsonArray problems = all["problems"].toArray();
    // ASSERT stops the test here before problems[0] is indexed when the array has the wrong size.
    ASSERT_EQ(problems.size(), 4);
    const QJsonObject first = problems[0].toObject();
    EXPECT_EQ(first["file"].toString(), "BP");
    EXPECT_EQ(first["item"].toString(), "CHECK.DEMO");
    EXPECT_EQ(first["line"].toInt(), 3);
    EXPECT_EQ(first["column"].toInt(), 4);
    EXPECT_EQ(first["severity"].toString(), "error");
    EXPECT_EQ(first["message"].toString(), "FOR I without NEXT");
}

// Items checked on several threads are printed as one thread prints them:
// in the order of their names, though the long first item is done last.
TEST(LintJobs, PrintWhatOneJobPrints)
{
    // The folder and everything written in it are removed when the test ends.
    QTemporaryDir account;
    ASSERT_TRUE(QDir(account.path()).mkdir("BP"));
    const auto write = [&](const QString& item, const QString& text) {
        QFile file(account.filePath("BP/" + item));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toLatin1());
    };
    // 5000 repetitions of two lines make A.LONG 10000 lines long, plus two final lines, so it is
    // the slowest item to check and the first by name.
    write("A.LONG", QString("X = 1\nCRT X\n").repeated(5000) + "GOTO NOWHERE\nLOOP\n");
    // The numbers are padded to two digits, as in ITEM00 to ITEM11, so name order matches number
    // order; with A.LONG that makes 13 items.
    for (int item = 0; item < 12; ++item)
        write(QString("ITEM%1").arg(item, 2, 10, QChar('0')),
            QString("CRT Y%1\nGOSUB L%1\nFOR I = 1 TO 3\nEND\n").arg(item));
    const QStringList arguments = { "--file", "BP", account.path() };

    // Both runs use the same folder and differ only in --jobs.
    const Ran one = lint(QStringList { "--jobs", "1" } + arguments);
    const Ran several = lint(QStringList { "--jobs", "4" } + arguments);
    EXPECT_EQ(one.exitCode, 1) << qPrintable(one.err);
    EXPECT_TRUE(one.out.contains("13 item(s) checked")) << qPrintable(one.out);
    EXPECT_EQ(several.exitCode, one.exitCode);
    // The whole output is compared, so any line printed out of order by the four jobs fails the
    // test.
    EXPECT_EQ(several.out, one.out);
    EXPECT_EQ(several.err, one.err);
}

// The program beside the client library, as installed, reaches the server.
class LintServer : public ::testing::Test {
protected:
    // Google Test builds a new fixture for each test, so each test starts its own server in SetUp.
    DemoServer server;

    void SetUp() override
    {
        QString error;
        // A server that does not start ends the test here, before its body runs.
        ASSERT_TRUE(server.start(error)) << qPrintable(error);
    }

    QStringList serverArguments() const
    {
        // Connects by address and the server's port, as user DemoServer::kUser, to file BP of
        // account DEMO.
        return { "--server", "127.0.0.1:" + QString::number(server.port()), "--account", "DEMO", "--user",
            DemoServer::kUser, "--file", "BP" };
    }

    // The password goes only through TORVANE_PASSWORD, since the PasswordArgument case shows that
    // --password is refused.
    static QProcessEnvironment withPassword(const QString& password)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TORVANE_PASSWORD", password);
        return env;
    }
};

TEST_F(LintServer, ChecksTheFileOfTheAccount)
{
    const Ran ran = lint(serverArguments(), withPassword(DemoServer::kPassword));
    EXPECT_EQ(ran.exitCode, 1) << qPrintable(ran.err);
    EXPECT_TRUE(ran.out.contains("BP CHECK.DEMO:7:10: error: Label MISSING.LABEL not found\n"))
        << qPrintable(ran.out);
    EXPECT_TRUE(
        ran.out.contains("BP CHECK.DEMO:8:1: error: Include item NO.SUCH.ITEM not found in file INCLUDES\n"))
        << qPrintable(ran.out);
    // Only the error and warning counts of the summary line are checked; its item count is not.
    EXPECT_TRUE(ran.out.contains(": 4 error(s), 0 warning(s)\n")) << qPrintable(ran.out);
}

TEST_F(LintServer, RefusesAWrongPasswordAndAMissingOne)
{
    const Ran wrong = lint(serverArguments(), withPassword("wrong"));
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.contains("Connection error")) << qPrintable(wrong.err);

    // Removing the variable keeps a TORVANE_PASSWORD from the test's own environment from
    // supplying a password.
    QProcessEnvironment none = QProcessEnvironment::systemEnvironment();
    none.remove("TORVANE_PASSWORD");
    const Ran missing = lint(serverArguments(), none);
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains("no password")) << qPrintable(missing.err);
}

} // namespace
