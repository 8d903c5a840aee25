/*
 * Gives the feature tests a temporary root holding a copy of the shipped demo accounts, with the
 * DEMO account opened and every command registered. user() builds one command context per user
 * number on first use, with select lists of its own but the shared account, lock table and
 * registry, and execute runs a command line in that user's context.
 */
#include "demoaccount.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

// Copies files and folders, hidden ones too, keeping their relative paths; it stops with false at
// the first file that cannot be copied, leaving what was copied so far.
bool copyTree(const QString& from, const QString& to)
{
    const QDir source(from);
    if (!source.exists())
        return false;
    QDirIterator it(
        from, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QDir().mkpath(to);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + source.relativeFilePath(path);
        if (QFileInfo(path).isDir())
            QDir().mkpath(target);
        else if (!QFile::copy(path, target))
            return false;
    }
    return true;
}

DemoAccount::DemoAccount()
{
    m_rootPath = m_dir.path();
    const QString shipped = qEnvironmentVariable("TORVANE_SOURCE_DIR") + QStringLiteral("/demo/accounts");
    if (!copyTree(shipped, m_rootPath + QStringLiteral("/accounts")))
        throw std::runtime_error("demo account not found; is TORVANE_SOURCE_DIR set?");
    QString error;
    m_account = devserver::Account::open(m_rootPath, QStringLiteral("DEMO"), &error);
    if (!m_account)
        throw std::runtime_error(error.toStdString());
    devserver::registerAllCommands(m_registry);
}

devserver::CommandContext& DemoAccount::user(int userNumber)
{
    // std::map keeps references to its elements valid as users are added, so a returned context
    // stays usable; the select lists sit behind unique_ptr so their pointers stay fixed too.
    auto it = m_contexts.find(userNumber);
    if (it == m_contexts.end()) {
        m_lists[userNumber] = std::make_unique<devserver::SelectLists>();
        devserver::CommandContext context;
        context.account = &*m_account;
        context.userNumber = userNumber;
        context.userName = QStringLiteral("user%1").arg(userNumber);
        context.lists = m_lists[userNumber].get();
        context.locks = &m_locks;
        context.registry = &m_registry;
        it = m_contexts.emplace(userNumber, context).first;
    }
    return it->second;
}

devserver::CommandResult DemoAccount::execute(const QString& line, int userNumber)
{
    return m_registry.execute(user(userNumber), line);
}
