// The torvane-devserver program: --set-password, listening, SIGTERM.
#include "tcpsocket.h"
#include "testserver.h"
#include "userstore.h"

#include <QFile>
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

// Starts the program on a free port over `root`; answers the port it prints
// (0 when it printed none) and leaves what it printed before in `output`.
int startServer(QProcess& process, const QString& root, QByteArray& output)
{
    process.start(
        kProgram, { QStringLiteral("--root"), root, QStringLiteral("--port"), QStringLiteral("0") });
    if (!process.waitForStarted(5000))
        return 0;
    const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)\n"));
    while (process.waitForReadyRead(10000)) {
        output += process.readAllStandardError();
        const auto match = listening.match(QString::fromLatin1(output));
        if (match.hasMatch())
            return match.captured(1).toInt();
    }
    return 0;
}

TEST(DevServerProgram, ServesUntilSigterm)
{
    TempDir root;
    TestServer::prepareRoot(root.path());
    QProcess process;
    process.setReadChannel(QProcess::StandardError);
    QByteArray banner;
    const int port = startServer(process, root.path(), banner);
    ASSERT_NE(port, 0) << banner.toStdString();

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
    const QString other = root.write(QStringLiteral("accounts/DEMO/ITEMS/.~mine"), "not the writer's name");
    QProcess process;
    process.setReadChannel(QProcess::StandardError);
    QByteArray banner;
    ASSERT_NE(startServer(process, root.path(), banner), 0) << banner.toStdString();
    EXPECT_TRUE(banner.contains("Removed 1 temporary file(s)")) << banner.toStdString();
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(other));
    ::kill(pid_t(process.processId()), SIGTERM);
    EXPECT_TRUE(process.waitForFinished(10000));
}

TEST(DevServerProgram, RefusesAMissingRoot)
{
    QProcess process;
    process.start(kProgram, {QStringLiteral("--root"), QStringLiteral("/no/such/folder")});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_NE(process.exitCode(), 0);
}

} // namespace
