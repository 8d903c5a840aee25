// torvane-devserver --root DIR [--listen ADDR] [--port N] [limits, see usage()]
// torvane-devserver --root DIR --set-password USER   (password on standard input)
// torvane-devserver --root DIR --create-account NAME
#include "account.h"
#include "devserver.h"
#include "newaccount.h"
#include "programoptions.h"
#include "repeatedlines.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

using Options = devserver::ProgramOptions;

void printUsage(FILE* to)
{
    // The limits part of the text comes from ServerSettings::optionsHelp(), so the usage always
    // lists the limits that setOption accepts.
    std::fprintf(to,
        "usage: torvane-devserver --root DIR [--listen ADDR] [--port N] [LIMITS]\n"
        "       torvane-devserver --root DIR --set-password USER\n"
        "       torvane-devserver --root DIR --create-account NAME\n"
        "       torvane-devserver --help\n"
        "options:\n"
        "  --root DIR                        the server root; its accounts are the folders of DIR/accounts\n"
        "  --listen ADDR                     the address to listen on (default 127.0.0.1)\n"
        "  --port N                          the port to listen on (default 4243; 0 takes a free one)\n"
        "  --set-password USER               stores USER's password, read from standard input, and exits\n"
        "  --create-account NAME             makes the empty account NAME with the standard VOC, and exits\n"
        "  --help                            prints this text\n"
        "limits:\n%s",
        qPrintable(devserver::ServerSettings::optionsHelp()));
}

int usage()
{
    printUsage(stderr);
    // Status 2 marks wrong arguments, apart from status 1 for a failure while running.
    return 2;
}

int setPassword(const Options& options)
{
    std::string password;
    // Only the first line of standard input is read. A trailing carriage return from a CRLF line
    // end is dropped so that it is not stored as part of the password.
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    QString error;
    devserver::UserStore users(options.root);
    // The bytes go to the user store as they were read, with no decoding.
    if (!users.setPassword(options.setPasswordUser, QByteArray::fromStdString(password), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::fprintf(stderr, "Password stored for %s\n", qPrintable(options.setPasswordUser));
    return 0;
}

int createAccount(const Options& options)
{
    // A full registry is built only to give the new VOC its verbs and the interface subroutine; no
    // server is started in this mode.
    devserver::CommandRegistry registry;
    devserver::registerAllCommands(registry);
    QString error;
    if (!devserver::createStandardAccount(options.root, options.createAccountName, registry, &error)) {
        std::fprintf(stderr, "Account not created: %s\n", qPrintable(error));
        return 1;
    }
    std::fprintf(stderr, "Account %s created in %s\n", qPrintable(options.createAccountName),
        qPrintable(QDir(devserver::Account::accountsFolder(options.root))
                       .absoluteFilePath(options.createAccountName)));
    return 0;
}

int serve(const Options& options)
{
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // The mask is set before the server makes any thread. SIGTERM and SIGINT then stay pending for
    // the sigwait below rather than landing on a connection thread.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr); // every thread inherits this
    // Ignored, a write to a client that has closed its socket fails with an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    // Runs before the server starts, so no write of this process can be under way while leftovers
    // are removed.
    if (const int removed = devserver::Account::removeStaleTemporaryFiles(options.root))
        std::fprintf(stderr, "Removed %d temporary file(s) left by interrupted writes\n", removed);
    devserver::installRepeatLimitedLog();
    devserver::DevServer server(options.root, options.settings);
    devserver::registerAllCommands(server.registry());
    QString error;
    // On failure the server was never started, so there is nothing to stop.
    if (!server.listen(options.address, options.port, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    server.start();
    std::fprintf(
        stderr, "torvane-devserver listening on %s:%d\n", qPrintable(options.address), server.port());
    int received = 0;
    // The main thread sleeps here until SIGTERM or SIGINT arrives; stop() then runs before the
    // program exits.
    sigwait(&stopSignals, &received);
    server.stop();
    std::fprintf(stderr, "torvane-devserver stopped\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    // An empty error means the usage text alone explains the fault, so only that is printed.
    if (QString error; !devserver::parseProgramOptions(argc, argv, options, &error)) {
        if (!error.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(error));
        return usage();
    }
    // --help is honoured before the root is checked, and its text goes to standard output with
    // status 0.
    if (options.help) {
        printUsage(stdout);
        return 0;
    }
    if (!QFileInfo(options.root).isDir()) {
        std::fprintf(stderr, "Root folder not found: %s\n", qPrintable(options.root));
        return 1;
    }
    // Made absolute once, so each mode below works with the same full path.
    options.root = QFileInfo(options.root).absoluteFilePath();
    if (!options.createAccountName.isEmpty())
        return createAccount(options);
    // With neither --create-account nor --set-password the program runs the server; the parser
    // refuses both together.
    return options.setPasswordUser.isEmpty() ? serve(options) : setPassword(options);
}
