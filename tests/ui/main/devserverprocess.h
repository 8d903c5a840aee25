#pragma once

#include <QProcess>
#include <QString>

// The development server as a child process on a free port, serving a copy
// of the shipped demo account, with one user whose password is set through
// --set-password.
class DevServerProcess {
public:
    static constexpr const char* kUser = "e2e";
    static constexpr const char* kPassword = "e2e-secret";

    ~DevServerProcess();
    // Prepares `root` and starts the server; false when any step fails.
    bool start(const QString& root);
    int port() const { return fPort; }
    QString host() const { return "127.0.0.1:" + QString::number(fPort); }

private:
    QProcess fServer;
    int fPort = 0;
};
