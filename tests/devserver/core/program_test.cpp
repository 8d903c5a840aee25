// The torvane-devserver program: --set-password, listening, SIGTERM.
#include "packetcodec.h"
#include "tcpsocket.h"
#include "testserver.h"
#include "userstore.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace {

const QString kProgram = QStringLiteral(TORVANE_DEVSERVER_PROGRAM);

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

// The program on a free port over `root`, until the test ends.
class RunningProgram {
public:
    explicit RunningProgram(const QString& root)
    {
        process.start(kProgram, {QStringLiteral("--root"), root, QStringLiteral("--port"), QStringLiteral("0")});
        process.setReadChannel(QProcess::StandardError);
        QByteArray banner;
        while (!banner.contains('\n') && process.waitForReadyRead(10000))
            banner += process.readAllStandardError();
        const auto match = QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+)")).match(QString::fromLatin1(banner));
        port = match.hasMatch() ? match.captured(1).toInt() : 0;
    }

    // Connects and reads the handshake byte.
    qmproto::TcpSocket connect() const
    {
        std::string error;
        qmproto::TcpSocket socket = qmproto::TcpSocket::connectTo("127.0.0.1", port, 5000, error);
        char byte = 0;
        EXPECT_EQ(socket.receive(&byte, 1, 5000), 1);
        EXPECT_EQ(byte, 0x06);
        return socket;
    }

    // Sends SIGTERM; true when the program then ends cleanly within `ms`.
    bool terminate(int ms)
    {
        ::kill(pid_t(process.processId()), SIGTERM);
        return process.waitForFinished(ms) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    }

    QProcess process;
    int port = 0;
};

TEST(DevServerProgram, ServesUntilSigterm)
{
    TempDir root;
    TestServer::prepareRoot(root.path());
    RunningProgram program(root.path());
    ASSERT_NE(program.port, 0);
    qmproto::TcpSocket socket = program.connect();
    EXPECT_TRUE(program.terminate(10000));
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
    for (int i = 0; i < 300; ++i)
        items.write(QString::number(i), QStringLiteral("x"));
    QStringList terms;
    for (int i = 0; i < 7000; ++i)
        terms.append(QStringLiteral("LEN(SPACE(65535))"));
    const QString query = QStringLiteral("SELECT ITEMS WITH EVAL \"%1\" = 0").arg(terms.join(u'+'));

    RunningProgram program(root.path());
    ASSERT_NE(program.port, 0);
    qmproto::TcpSocket socket = program.connect();
    using namespace qmproto;
    socket.sendAll(encodeRequest(CmdLogin, PayloadWriter().shortString(TestServer::kUser).shortString(TestServer::kPassword).take()));
    socket.sendAll(encodeRequest(CmdAccount, TestServer::kAccount));
    socket.sendAll(encodeRequest(CmdExecute, query.toStdString()));
    PacketDecoder decoder(PacketDecoder::Kind::Response);
    Packet reply;
    char buffer[4096];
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
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(program.terminate(5000));
}

TEST(DevServerProgram, RefusesAMissingRoot)
{
    QProcess process;
    process.start(kProgram, {QStringLiteral("--root"), QStringLiteral("/no/such/folder")});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_NE(process.exitCode(), 0);
}

} // namespace
