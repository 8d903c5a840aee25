/*
 * Runs a virtual X server as a child process and drives windows on it by starting one xdotool
 * process per action, with DISPLAY pointed at that server. start must succeed before any other
 * call, because display() is built from the number that start reads from the server's output. Each
 * xdotool call waits for the tool, kills it if it overruns, and counts only a normal exit with
 * code zero as success. The destructor stops the server if it is still running.
 */
#include "xdesktop.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>

XDesktop::~XDesktop()
{
    // The server is asked to end first and is killed only if it takes more than five seconds; the
    // second wait reaps it after a kill.
    if (fServer.state() != QProcess::NotRunning) {
        fServer.terminate();
        if (!fServer.waitForFinished(5000))
            fServer.kill();
        fServer.waitForFinished(5000);
    }
}

bool XDesktop::toolsPresent()
{
    return !QStandardPaths::findExecutable("Xvfb").isEmpty()
        && !QStandardPaths::findExecutable("xdotool").isEmpty();
}

bool XDesktop::start()
{
    // Xvfb takes a free display itself and writes its number once it
    // listens: two tests starting displays at the same moment never pick the
    // same number (choosing one by looking for its lock file could).
    fServer.start("Xvfb", { "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp" });
    if (!fServer.waitForStarted(10000))
        return false;
    QByteArray said;
    QDeadlineTimer deadline(15000);
    // The loop ends when fifteen seconds pass, when the server exits without printing a line, or
    // at the first newline, whichever comes first.
    while (!deadline.hasExpired() && fServer.state() == QProcess::Running) {
        fServer.waitForReadyRead(100);
        said += fServer.readAllStandardOutput();
        if (said.contains('\n')) {
            bool number = false;
            // Everything read up to that newline must be the number alone: "99\n" gives fNumber 99
            // and display ":99", while any other text makes toInt fail and start return false.
            fNumber = said.trimmed().toInt(&number);
            return number;
        }
    }
    return false;
}

bool XDesktop::xdotool(const QStringList& arguments, QString* output, int waitMs) const
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display());
    tool.setProcessEnvironment(environment);
    tool.start("xdotool", arguments);
    // An overrun tool is killed and its output is left unread, so *output is not changed on this
    // path.
    if (!tool.waitForFinished(waitMs)) {
        tool.kill();
        tool.waitForFinished(2000);
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

QString XDesktop::waitForWindow(const QString& title, int waitMs) const
{
    QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired()) {
        QString ids;
        if (xdotool({ "search", "--onlyvisible", "--name", title }, &ids, 5000) && !ids.isEmpty())
            return ids.split('\n').first();
        // A pause between searches stops the polling from spinning while the window has not yet
        // appeared.
        QThread::msleep(100);
    }
    return QString();
}

bool XDesktop::hasWindow(const QString& title) const
{
    QString ids;
    return xdotool({ "search", "--onlyvisible", "--name", title }, &ids, 5000) && !ids.isEmpty();
}

bool XDesktop::focus(const QString& window) const
{
    // No window manager runs here: the window is given the keyboard and
    // the pointer rests on it.
    return xdotool({ "windowfocus", "--sync", window })
        && xdotool({ "mousemove", "--window", window, "20", "60" });
}

bool XDesktop::keys(const QStringList& keys) const
{
    return xdotool(QStringList { "key", "--delay", "80" } + keys);
}

bool XDesktop::type(const QString& text) const { return xdotool({ "type", "--delay", "30", text }); }
