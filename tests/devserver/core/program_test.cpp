// The torvane-devserver program: --set-password, listening, SIGTERM, and
// staying usable when out of file descriptors or flooded with logins.
#include "account.h"
#include "commands/programcatalog.h"
#include "packetcodec.h"
#include "tcpsocket.h"
#include "testserver.h"
#include "userstore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The path of the program under test, given by the build as a macro.
const QString kProgram = QStringLiteral(TORVANE_DEVSERVER_PROGRAM);

// In a sanitizer build the program is sanitized too. The sanitizer runtime
// opens a pipe to check an object's type, so out of descriptors it reports
// any logging call as undefined behaviour and stops the program.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
// Clang reports the sanitizer through __has_feature; GCC defines __SANITIZE_ADDRESS__ instead,
// which is tested first.
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// Starts the program on a free port over a prepared root and answers the
// port, or 0. `openFiles` > 0 lowers the program's open-file limit. What the
// program printed up to its listening line goes to `banner` when given.
int startServer(QProcess& process, const QString& root, const QStringList& options = {}, rlim_t openFiles = 0,
    QByteArray* banner = nullptr)
{
    // The modifier runs in the child after fork and before exec, so the lower limit binds the
    // program alone and not this test.
    if (openFiles > 0) {
        process.setChildProcessModifier([openFiles] {
            const rlimit limit{openFiles, openFiles};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
    }
    // Port 0 lets the program take a free port; the one it took is read from what it prints.
    const QStringList arguments{QStringLiteral("--root"), root, QStringLiteral("--port"), QStringLiteral("0")};
    process.start(kProgram, arguments + options);
    if (!process.waitForStarted(5000))
        return 0;
    // The listening line comes on standard error, so that is the channel read.
    process.setReadChannel(QProcess::StandardError);
    QByteArray printed;
    const QRegularExpression listening(QStringLiteral("127\\.0\\.0\\.1:(\\d+)"));
    int port = 0;
    while (port == 0 && process.waitForReadyRead(10000)) {
        printed += process.readAllStandardError();
        const auto match = listening.match(QString::fromLatin1(printed));
        if (match.hasMatch())
            port = match.captured(1).toInt();
    }
    if (banner)
        *banner = printed;
    return port;
}

// The status of the answer to one LOGIN, or -1 when none came.
int loginStatus(int port, const char* password)
{
    std::string error;
    qmproto::TcpSocket socket = qmproto::TcpSocket::connectTo("127.0.0.1", port, 5000, error);
    char buffer[4096];
    // The server's first byte to a new client is its handshake; without it the login is never
    // sent.
    if (socket.receive(buffer, 1, 10000) != 1)
        return -1;
    // LOGIN carries the user and then the password, each as a short string.
    const std::string login = qmproto::PayloadWriter().shortString(TestServer::kUser).shortString(password).take();
    socket.sendAll(qmproto::encodeRequest(qmproto::CmdLogin, login));
    qmproto::PacketDecoder decoder(qmproto::PacketDecoder::Kind::Response);
    qmproto::Packet reply;
    // Feeds received bytes to the decoder until one whole response is built; the long timeout
    // leaves room for a slow password check, and a closed or silent socket answers -1.
    while (decoder.next(reply) != qmproto::PacketDecoder::Result::Complete) {
        const long n = socket.receive(buffer, sizeof buffer, 60000);
        if (n <= 0)
            return -1;
        decoder.feed(buffer, std::size_t(n));
    }
    return reply.code;
}

// Processor time (user + system) a process has used so far.
std::chrono::milliseconds processorTime(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    // An unreadable file, as for a process that has ended, gives zero.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = file.readAll();
    // The command name in parentheses may hold spaces, so fields are split only after the last ')'
    // and the space after it; index 0 is then the state, and indexes 11 and 12 are utime and
    // stime.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    const long ticks = fields.value(11).toLong() + fields.value(12).toLong(); // utime, stime
    // Ticks become milliseconds by the clock rate: 250 ticks at 100 per second give 2500 ms.
    return std::chrono::milliseconds(ticks * 1000 / ::sysconf(_SC_CLK_TCK));
}

// The peak resident memory of a process in KiB (VmHWM).
long peakMemoryKiB(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The line reads like "VmHWM:   2048 kB"; dropping the label, trimming and splitting on the
    // space leaves 2048. Without the line the answer is -1.
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Asks the program to stop with SIGTERM, kills it if it has not ended within ten seconds, then
// waits again so the killed process is reaped.
void stopServer(QProcess& process)
{
    ::kill(pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished(10000))
        process.kill();
    process.waitForFinished(5000);
}

// The password is the whole first line of standard input, inner space included, and it must be
// stored under the user named on the command line.
TEST(DevServerProgram, SetPasswordReadsStandardInput)
{
    TempDir root;
    QProcess process;
    process.start(kProgram, {QStringLiteral("--root"), root.path(), QStringLiteral("--set-password"), QStringLiteral("ann")});
    ASSERT_TRUE(process.waitForStarted(5000));
    process.write("pass word\n");
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(devserver::UserStore(root.path()).verify(QStringLiteral("ann"), "pass word"));
}

// An empty line fails with exit code 1, and the user store file is never created.
TEST(DevServerProgram, SetPasswordRefusesAnEmptyPassword)
{
    TempDir root;
    QProcess process;
    process.start(kProgram, {QStringLiteral("--root"), root.path(), QStringLiteral("--set-password"), QStringLiteral("ann")});
    ASSERT_TRUE(process.waitForStarted(5000));
    process.write("\n");
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("password is empty"));
    EXPECT_FALSE(QFile::exists(devserver::UserStore(root.path()).path()));
}

// The handshake byte shows the server accepts clients; SIGTERM must then end it normally with exit
// code 0, not by the signal.
TEST(DevServerProgram, ServesUntilSigterm)
{
    TempDir root;
    TestServer::prepareRoot(root.path());
    QProcess process;
    const int port = startServer(process, root.path());
    ASSERT_NE(port, 0);

    std::string error;
    qmproto::TcpSocket socket = qmproto::TcpSocket::connectTo("127.0.0.1", port, 5000, error);
    char byte = 0;
    EXPECT_EQ(socket.receive(&byte, 1, 5000), 1);
    EXPECT_EQ(byte, 0x06);

    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

TEST(DevServerProgram, StartUpRemovesTemporaryFilesOfInterruptedWrites)
{
    TempDir root;
    TestServer::prepareRoot(root.path());
    // A pid above the largest Linux allows: a writer that is surely gone.
    const QString stale = root.write(QStringLiteral("accounts/DEMO/ITEMS/.~3.99999999"), "half an item");
    // A hidden file whose name does not have the writer's form must be left alone, so only one
    // removal is reported.
    const QString other = root.write(QStringLiteral("accounts/DEMO/ITEMS/.~mine"), "not the writer's name");
    QProcess process;
    QByteArray banner;
    // The banner holds what the program printed before listening, which is where the count of
    // removed files appears.
    ASSERT_NE(startServer(process, root.path(), {}, 0, &banner), 0) << banner.toStdString();
    EXPECT_TRUE(banner.contains("Removed 1 temporary file(s)")) << banner.toStdString();
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(other));
    stopServer(process);
}

// More clients at once than the process has file descriptors: the server
// waits for descriptors without spinning, and serves again once they close.
TEST(DevServerProgram, KeepsServingAfterRunningOutOfFileDescriptors)
{
    if (kSanitized)
        GTEST_SKIP() << "the sanitizer runtime itself fails without free descriptors";
    TempDir root;
    TestServer::prepareRoot(root.path());
    QProcess process;
    // A limit of 48 descriptors against 80 clients makes the server meet the limit while
    // accepting.
    const int port = startServer(process, root.path(), {}, 48);
    ASSERT_NE(port, 0);

    std::vector<qmproto::TcpSocket> clients;
    std::string error;
    for (int i = 0; i < 80; ++i)
        clients.push_back(qmproto::TcpSocket::connectTo("127.0.0.1", port, 5000, error));
    std::this_thread::sleep_for(200ms); // the server has met the limit
    const auto before = processorTime(process.processId());
    std::this_thread::sleep_for(1s);
    // Less than 100 ms of processor time over a whole second shows the server waits rather than
    // retrying in a loop.
    EXPECT_LT(processorTime(process.processId()) - before, 100ms) << "spins while out of descriptors";
    // Closing every client frees descriptors; a full login afterwards shows the server accepts
    // again.
    clients.clear();

    EXPECT_EQ(loginStatus(port, TestServer::kPassword), qmproto::SvOk);
    stopServer(process);
}

// Wrong passwords in parallel: each check takes 64 MiB for a moment, and
// only two run at once.
TEST(DevServerProgram, ParallelWrongPasswordsAreCheckedTwoAtATime)
{
    TempDir root;
    TestServer::prepareRoot(root.path());
    QProcess process;
    // A zero failed-login delay and a high failure limit keep the delay and the address block out
    // of the way, so all 16 wrong passwords reach the check together.
    const int port = startServer(process, root.path(),
                                 {QStringLiteral("--failed-login-delay"), QStringLiteral("0"),
                                  QStringLiteral("--max-address-failures"), QStringLiteral("1000")});
    ASSERT_NE(port, 0);

    std::vector<std::thread> clients;
    std::atomic<int> refused{0};
    for (int i = 0; i < 16; ++i)
        clients.emplace_back([&] { refused += loginStatus(port, "wrong") == qmproto::SvOnError; });
    for (std::thread& client : clients)
        client.join();
    EXPECT_EQ(refused, 16);
    // 8 * 64 * 1024 KiB is eight checks of 64 MiB, a bound that leaves room for the rest of the
    // process above the two checks allowed at once.
    EXPECT_LT(peakMemoryKiB(process.processId()), 8 * 64 * 1024) << "more than 8 checks of 64 MiB at once";
    stopServer(process);
}

// A query that would run for many seconds (each record costs thousands of
// 64 KB strings) does not hold up SIGTERM.
TEST(DevServerProgram, SigtermStopsARunningQuery)
{
    TempDir root;
    TestServer::prepareRoot(root.path());
    const auto account = devserver::Account::open(root.path(), QString::fromLatin1(TestServer::kAccount));
    ASSERT_TRUE(account);
    const devserver::DirectoryFile items = *account->openFile(QStringLiteral("ITEMS"));
    // 300 records, each of which the query below tests in turn.
    for (int i = 0; i < 300; ++i)
        items.write(QString::number(i), QStringLiteral("x"));
    QStringList terms;
    // 7000 terms of a 65535-character string per record make the query last far longer than the
    // test waits.
    for (int i = 0; i < 7000; ++i)
        terms.append(QStringLiteral("LEN(SPACE(65535))"));
    const QString query = QStringLiteral("SELECT ITEMS WITH EVAL \"%1\" = 0").arg(terms.join(u'+'));

    QProcess process;
    const int port = startServer(process, root.path());
    ASSERT_NE(port, 0);
    using namespace qmproto;
    std::string error;
    TcpSocket socket = TcpSocket::connectTo("127.0.0.1", port, 5000, error);
    char buffer[4096];
    ASSERT_EQ(socket.receive(buffer, 1, 5000), 1); // the handshake byte
    // The three requests are sent back to back; once login and account are both answered OK, the
    // query is taken to be running.
    socket.sendAll(encodeRequest(
        CmdLogin, PayloadWriter().shortString(TestServer::kUser).shortString(TestServer::kPassword).take()));
    socket.sendAll(encodeRequest(CmdAccount, TestServer::kAccount));
    socket.sendAll(encodeRequest(CmdExecute, query.toStdString()));
    PacketDecoder decoder(PacketDecoder::Kind::Response);
    Packet reply;
    for (int replies = 0; replies < 2;) { // login and account answered: the query runs
        if (decoder.next(reply) == PacketDecoder::Result::Complete) {
            ASSERT_EQ(reply.code, SvOk);
            ++replies;
            continue;
        }
        const long n = socket.receive(buffer, sizeof buffer, 10000);
        ASSERT_GT(n, 0);
        decoder.feed(buffer, std::size_t(n));
    }
    // A short pause lets the query get under way before the signal arrives.
    std::this_thread::sleep_for(300ms);
    ::kill(pid_t(process.processId()), SIGTERM);
    // Five seconds is well under the time the query would take, so the program must stop it rather
    // than finish it.
    EXPECT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

// Runs the program with `arguments` to its end; answers the exit code and
// puts what it printed on standard error into `printed`.
int runProgram(const QStringList& arguments, QByteArray* printed = nullptr)
{
    QProcess process;
    process.start(kProgram, arguments);
    // A program that has not ended after 30 seconds answers -1.
    if (!process.waitForFinished(30000))
        return -1;
    if (printed)
        *printed = process.readAllStandardError();
    return process.exitCode();
}

TEST(DevServerProgram, CreateAccountMakesAnAccountWithTheStandardVoc)
{
    TempDir root;
    TestServer::prepareRoot(root.path());
    QByteArray printed;
    ASSERT_EQ(runProgram({QStringLiteral("--root"), root.path(), QStringLiteral("--create-account"),
                          QStringLiteral("SALES")}, &printed), 0) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Account SALES created")) << printed.toStdString();

    QString error;
    const auto account = devserver::Account::open(root.path(), QStringLiteral("SALES"), &error);
    ASSERT_TRUE(account) << error.toStdString();
    // A new account holds the VOC file and nothing else.
    EXPECT_EQ(account->fileNames(), QStringList{QStringLiteral("VOC")});
    const devserver::DirectoryFile voc = account->voc();
    const auto record = [&voc](const char* id) {
        QString text;
        voc.read(QString::fromLatin1(id), text);
        return text;
    };
    // LIST must begin as a verb entry and WITH as a keyword entry, showing the account got the
    // standard VOC.
    EXPECT_TRUE(record("LIST").startsWith(QStringLiteral("V Verb"))) << record("LIST").toStdString();
    EXPECT_TRUE(record("WITH").startsWith(QStringLiteral("K Keyword"))) << record("WITH").toStdString();
    EXPECT_TRUE(devserver::ProgramCatalog(*account).hasServerSubroutine(QStringLiteral("larkspan_interface")));
    // Nothing of the work folder it was put together in is left.
    EXPECT_EQ(QDir(devserver::Account::accountsFolder(root.path()))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("DEMO"), QStringLiteral("SALES")}));
}

TEST(DevServerProgram, CreateAccountRefusesABadNameAndChangesNothing)
{
    struct Case {
        const char* name;
        const char* message;
    };
    // Each name must fail with exit code 1 and its own message, and leave the accounts folder,
    // hidden entries included, as it was.
    const Case cases[] = {
        {"demo", "exists already"}, // the name of an account in another case
        {"DEMO", "exists already"},
        {"..", "cannot be the name"},
        {"a/b", "cannot be the name"},
        {".hidden", "cannot be the name"},
        {"TAB\tNAME", "cannot be the name"},
        {" SPACED", "cannot be the name"},
    };
    TempDir root;
    TestServer::prepareRoot(root.path());
    const QString accounts = devserver::Account::accountsFolder(root.path());
    const QStringList before = QDir(accounts).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QStringList vocBefore = QDir(accounts + QStringLiteral("/DEMO/VOC")).entryList(QDir::Files);
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        QByteArray printed;
        EXPECT_EQ(runProgram({QStringLiteral("--root"), root.path(), QStringLiteral("--create-account"), name},
                             &printed), 1) << c.name;
        EXPECT_TRUE(printed.contains(c.message)) << c.name << ": " << printed.toStdString();
        EXPECT_EQ(QDir(accounts).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before) << c.name;
    }
    // DEMO's VOC must be untouched after all the refusals, the clash with demo included.
    EXPECT_EQ(QDir(accounts + QStringLiteral("/DEMO/VOC")).entryList(QDir::Files), vocBefore);
}

TEST(DevServerProgram, EmptyValuesAreUsageErrorsNotAServerStart)
{
    TempDir root;
    TestServer::prepareRoot(root.path());
    // Each option gets an empty value; exit code 2 marks a usage error, and with port 0 a wrongful
    // start would print its listening line, which is checked for.
    for (const char* option : { "--create-account", "--set-password", "--listen" }) {
        QByteArray printed;
        EXPECT_EQ(runProgram({ QStringLiteral("--root"), root.path(), QStringLiteral("--port"),
                                 QStringLiteral("0"), QString::fromLatin1(option), QString() },
                      &printed),
            2)
            << option;
        EXPECT_FALSE(printed.contains("listening")) << option;
        EXPECT_TRUE(printed.contains("empty")) << printed.toStdString();
    }
}

// Names up to the longest a folder may have are made; a longer one is
// refused in words, not with the name of a work folder.
TEST(DevServerProgram, CreateAccountTakesNamesUpTo255Bytes)
{
    TempDir root;
    TestServer::prepareRoot(root.path());
    // 255 single-byte characters, the longest name allowed.
    const QString longest(255, u'L');
    QByteArray printed;
    EXPECT_EQ(
        runProgram(
            { QStringLiteral("--root"), root.path(), QStringLiteral("--create-account"), longest }, &printed),
        0)
        << printed.toStdString();
    EXPECT_TRUE(devserver::Account::open(root.path(), longest));
    const QString wide = QString(127, QChar(0xE4)) + QStringLiteral("x"); // 255 bytes in UTF-8
    EXPECT_EQ(runProgram({ QStringLiteral("--root"), root.path(), QStringLiteral("--create-account"), wide },
                  &printed),
        0)
        << printed.toStdString();
    // 256 ASCII characters and 128 two-byte characters both come to 256 bytes in UTF-8, one over
    // the limit, so both messages give the count 256.
    for (const QString& name : { QString(256, u'M'), QString(128, QChar(0xE4)) }) {
        EXPECT_EQ(
            runProgram({ QStringLiteral("--root"), root.path(), QStringLiteral("--create-account"), name },
                &printed),
            1);
        EXPECT_TRUE(printed.contains("at most 255 bytes")) << printed.toStdString();
        EXPECT_TRUE(printed.contains("has 256")) << printed.toStdString();
    }
}

TEST(DevServerProgram, HelpListsEveryOption)
{
    QProcess process;
    process.start(kProgram, {QStringLiteral("--help")});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0);
    // Help goes to standard output, not standard error.
    const QByteArray help = process.readAllStandardOutput();
    for (const char* option : {"--root", "--listen", "--port", "--set-password", "--create-account", "--help"})
        EXPECT_TRUE(help.contains(option)) << option;
}

// A root that does not exist must end the program with a nonzero exit code.
TEST(DevServerProgram, RefusesAMissingRoot)
{
    QProcess process;
    process.start(kProgram, {QStringLiteral("--root"), QStringLiteral("/no/such/folder")});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_NE(process.exitCode(), 0);
}

} // namespace
