#include "xdesktop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

XDesktop::~XDesktop()
{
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
    // A display number no other display uses.
    for (int number = 90 + int(QCoreApplication::applicationPid() % 400); number < 1000; ++number) {
        const QString socket = "/tmp/.X11-unix/X" + QString::number(number);
        const QString lock = "/tmp/.X" + QString::number(number) + "-lock";
        if (QFile::exists(socket) || QFile::exists(lock))
            continue;
        fNumber = number;
        fServer.start("Xvfb", { display(), "-screen", "0", "1024x768x24", "-nolisten", "tcp" });
        if (!fServer.waitForStarted(10000))
            return false;
        QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired() && fServer.state() == QProcess::Running) {
            if (QFile::exists(socket))
                return true;
            QThread::msleep(50);
        }
        return false;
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
