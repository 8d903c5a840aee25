/*
 * Gives each test a private server: it copies the demo accounts from the source tree named by
 * TORVANE_SOURCE_DIR into a temporary root, writes a users file holding the one test user, then
 * builds the development server over that root, registers every command and listens on a loopback
 * port. The users file is built once per process and then reused. port answers 0 until start has
 * made the server, and stop does nothing before then.
 */
#include "demoserver.h"

#include "commandregistry.h"
#include "userstore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <csignal>

namespace {

// Password hashing is slow on purpose: one users file for the whole program.
QByteArray usersFile()
{
    // The lambda runs on the first call only. Its TempDir and UserStore are gone afterwards, but
    // the bytes read from the file stay in content.
    static const QByteArray content = [] {
        TempDir dir;
        devserver::UserStore users(dir.path());
        users.setPassword(QString::fromLatin1(DemoServer::kUser), DemoServer::kPassword);
        QFile file(users.path());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    return content;
}

bool copyFiles(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // Keeps the path relative to from. For example, from /s/accounts and source
        // /s/accounts/DEV/x give to + /DEV/x.
        const QString target = to + source.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

} // namespace

DemoServer::DemoServer() = default;

DemoServer::~DemoServer() { stop(); }

void DemoServer::stop()
{
    if (m_server)
        m_server->stop();
}

bool DemoServer::start(QString& error)
{
    // Writing to a client that has already hung up would otherwise raise SIGPIPE, and its default
    // action ends the test process.
    std::signal(SIGPIPE, SIG_IGN);
    const QString shipped = qEnvironmentVariable("TORVANE_SOURCE_DIR") + QStringLiteral("/demo/accounts");
    if (!copyFiles(shipped, m_root.file(QStringLiteral("accounts")))) {
        error = QStringLiteral("Cannot copy the demo accounts from ") + shipped;
        return false;
    }
    // The users file lands where a UserStore over this root expects it, so the server finds the
    // cached user.
    QFile users(devserver::UserStore(m_root.path()).path());
    if (!users.open(QIODevice::WriteOnly) || users.write(usersFile()) < 0) {
        error = QStringLiteral("Cannot write the users file");
        return false;
    }
    users.close();
    m_server = std::make_unique<devserver::DevServer>(m_root.path());
    devserver::registerAllCommands(m_server->registry());
    // Port 0 lets the system choose a free port, which port() then reports.
    if (!m_server->listen(QStringLiteral("127.0.0.1"), 0, &error))
        return false;
    m_server->start();
    return true;
}
