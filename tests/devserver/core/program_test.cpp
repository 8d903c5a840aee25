// The torvane-devserver program: --set-password, listening, SIGTERM.
#include "tcpsocket.h"
#include "testserver.h"
#include "userstore.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>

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

TEST(DevServerProgram, ServesUntilSigterm)
{
    TempDir root;
    TestServer::prepareRoot(root.path());
    QProcess process;
    process.start(kProgram, {QStringLiteral("--root"), root.path(), QStringLiteral("--port"), QStringLiteral("0")});
    ASSERT_TRUE(process.waitForStarted(5000));
    process.setReadChannel(QProcess::StandardError);
    QByteArray banner;
    while (!banner.contains('\n') && process.waitForReadyRead(10000))
        banner += process.readAllStandardError();
    const auto match = QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+)")).match(QString::fromLatin1(banner));
    ASSERT_TRUE(match.hasMatch()) << banner.toStdString();

    std::string error;
    qmproto::TcpSocket socket = qmproto::TcpSocket::connectTo("127.0.0.1", match.captured(1).toInt(), 5000, error);
    char byte = 0;
    EXPECT_EQ(socket.receive(&byte, 1, 5000), 1);
    EXPECT_EQ(byte, 0x06);

    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

TEST(DevServerProgram, RefusesAMissingRoot)
{
    QProcess process;
    process.start(kProgram, {QStringLiteral("--root"), QStringLiteral("/no/such/folder")});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_NE(process.exitCode(), 0);
}

} // namespace
