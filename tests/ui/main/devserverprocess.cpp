/*
 * Runs the development server as a child process for tests. start copies the demo account into a
 * new root, sets the test user's password through a one-shot run of the server fed on stdin, then
 * launch starts the serving process and reads its port from stderr. launch(0) lets the server
 * choose the port; restart reuses the remembered one, so it needs an earlier successful start.
 */
#include "devserverprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Hidden entries are copied too; the first directory or file that fails stops the copy, and
// QFile::copy refuses to overwrite an existing target.
bool copyTree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    const QFileInfoList entries
        = QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        const QString target = to + "/" + entry.fileName();
        if (entry.isDir() ? !copyTree(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

} // namespace

DevServerProcess::~DevServerProcess() { stop(); }

void DevServerProcess::stop()
{
    if (fServer.state() == QProcess::NotRunning)
        return;
    fServer.terminate();
    // The server gets five seconds to exit on the termination request before it is killed.
    if (!fServer.waitForFinished(5000)) {
        fServer.kill();
        fServer.waitForFinished(5000);
    }
}

bool DevServerProcess::restart() { return fPort != 0 && launch(fPort); }

bool DevServerProcess::start(const QString& root)
{
    const QString source = qEnvironmentVariable("TORVANE_SOURCE_DIR");
    if (!copyTree(source + "/demo/accounts/DEMO", root + "/accounts/DEMO"))
        return false;
    QProcess setPassword;
    setPassword.start(TORVANE_DEVSERVER, { "--root", root, "--set-password", kUser });
    setPassword.write(QByteArray(kPassword) + "\n");
    setPassword.closeWriteChannel();
    if (!setPassword.waitForFinished(30000) || setPassword.exitCode() != 0)
        return false;
    fRoot = root;
    return launch(0);
}

bool DevServerProcess::launch(int port)
{
    fServer.start(TORVANE_DEVSERVER, { "--root", fRoot, "--port", QString::number(port) });
    static const QRegularExpression listening("listening on [^:]*:(\\d+)");
    QElapsedTimer clock;
    clock.start();
    QByteArray said;
    while (clock.elapsed() < 20000 && fServer.state() != QProcess::NotRunning) {
        fServer.waitForReadyRead(200);
        // All stderr read so far is matched again each time, so a line split across two reads
        // still matches.
        said += fServer.readAllStandardError();
        const auto match = listening.match(QString::fromLocal8Bit(said));
        if (match.hasMatch()) {
            fPort = match.captured(1).toInt();
            return true;
        }
    }
    return false;
}
