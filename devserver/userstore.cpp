#include "userstore.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <sodium.h>

namespace devserver {

namespace {

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The users file as (name, hash) lines.
QList<QPair<QString, QByteArray>> readUsers(const QString& path)
{
    QList<QPair<QString, QByteArray>> users;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return users;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            users.append({QString::fromUtf8(line.left(colon)), line.mid(colon + 1).trimmed()});
    }
    return users;
}

} // namespace

UserStore::UserStore(const QString& root)
    : m_path(QDir(root).absoluteFilePath(QStringLiteral("users")))
{
}

bool UserStore::isValidUserName(const QString& user)
{
    if (user.isEmpty() || user.size() > 32)
        return false;
    for (QChar c : user) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7F || c == QLatin1Char(':'))
            return false;
    }
    return true;
}

bool UserStore::setPassword(const QString& user, const QByteArray& password, QString* error) const
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!isValidUserName(user))
        return fail(QStringLiteral("Invalid user name"));
    if (!sodiumReady())
        return fail(QStringLiteral("Cannot initialise the password library"));
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.constData(), static_cast<unsigned long long>(password.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return fail(QStringLiteral("Out of memory while hashing the password"));
    QByteArray content;
    bool replaced = false;
    for (const auto& [name, stored] : readUsers(m_path)) {
        const QByteArray value = name == user ? QByteArray(hash) : stored;
        replaced = replaced || name == user;
        content += name.toUtf8() + ':' + value + '\n';
    }
    if (!replaced)
        content += user.toUtf8() + ':' + QByteArray(hash) + '\n';
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) 
        return fail(QStringLiteral("Cannot write the users file ") + m_path);
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!file.commit())
        return fail(QStringLiteral("Cannot write the users file ") + m_path);
    return true;
}

bool UserStore::verify(const QString& user, const QByteArray& password) const
{
    if (!isValidUserName(user) || !sodiumReady())
        return false;
    for (const auto& [name, stored] : readUsers(m_path)) {
        if (name == user) {
            const QByteArray hash = stored + '\0';
            return crypto_pwhash_str_verify(hash.constData(), password.constData(),
                                            static_cast<unsigned long long>(password.size()))
                == 0;
        }
    }
    return false;
}

} // namespace devserver
