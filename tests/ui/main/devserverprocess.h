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
    // Stops the server (its clients lose their connections).
    void stop();
    // Starts it again on the same root and the same port.
    bool restart();
    int port() const { return fPort; }
    QString host() const { return "127.0.0.1:" + QString::number(fPort); }

private:
    bool launch(int port);

    QProcess fServer;
    QString fRoot;
    int fPort = 0;
};
