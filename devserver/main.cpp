// torvane-devserver --root DIR [--listen ADDR] [--port N] [--time-limit SECONDS] [--memory-limit MB]
// torvane-devserver --root DIR --set-password USER   (password on standard input)
#include "devserver.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

struct Options {
    QString root;
    QString address = QStringLiteral("127.0.0.1");
    int port = 4243;
    QString setPasswordUser;
    devserver::CommandLimits limits;
};

int usage()
{
    std::fprintf(stderr, "usage: torvane-devserver --root DIR [--listen ADDR] [--port N]\n"
                         "                         [--time-limit SECONDS] [--memory-limit MB]\n"
                         "       torvane-devserver --root DIR --set-password USER\n");
    return 2;
}

// A whole number from 1 to a million (a limit in seconds or megabytes).
qint64 positiveNumber(const QString& text, bool* ok)
{
    const qint64 value = text.toLongLong(ok);
    *ok = *ok && value >= 1 && value <= 1000000;
    return value;
}

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (i + 1 >= argc)
            return false;
        const QString value = QString::fromLocal8Bit(argv[++i]);
        bool ok = true;
        if (arg == QLatin1String("--root"))
            options.root = value;
        else if (arg == QLatin1String("--listen"))
            options.address = value;
        else if (arg == QLatin1String("--port"))
            options.port = value.toInt(&ok);
        else if (arg == QLatin1String("--set-password"))
            options.setPasswordUser = value;
        else if (arg == QLatin1String("--time-limit"))
            options.limits.time = std::chrono::seconds(positiveNumber(value, &ok));
        else if (arg == QLatin1String("--memory-limit"))
            options.limits.stringBytes = positiveNumber(value, &ok) << 20;
        else
            return false;
        if (!ok)
            return false;
    }
    return !options.root.isEmpty();
}

int setPassword(const Options& options)
{
    std::string password;
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    QString error;
    devserver::UserStore users(options.root);
    if (!users.setPassword(options.setPasswordUser, QByteArray::fromStdString(password), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::fprintf(stderr, "Password stored for %s\n", qPrintable(options.setPasswordUser));
    return 0;
}

int serve(const Options& options)
{
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr); // every thread inherits this
    std::signal(SIGPIPE, SIG_IGN);

    devserver::DevServer server(options.root);
    devserver::registerAllCommands(server.registry());
    server.shared().commandLimits = options.limits;
    QString error;
    if (!server.listen(options.address, options.port, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    server.start();
    std::fprintf(stderr, "torvane-devserver listening on %s:%d\n", qPrintable(options.address), server.port());
    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    std::fprintf(stderr, "torvane-devserver stopped\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options))
        return usage();
    if (!QFileInfo(options.root).isDir()) {
        std::fprintf(stderr, "Root folder not found: %s\n", qPrintable(options.root));
        return 1;
    }
    options.root = QFileInfo(options.root).absoluteFilePath();
    return options.setPasswordUser.isEmpty() ? serve(options) : setPassword(options);
}
