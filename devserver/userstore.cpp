/*
 * Stores user passwords as salted libsodium hashes in a "name:hash" file named users under the
 * root, and checks logins against it. setPassword rewrites the whole file through QSaveFile. Once
 * the library is ready, verify looks the name up and runs one hash verification, against a random
 * hash when the name is unknown, so an unknown name takes a full check like a known one. A
 * counting semaphore caps how many of these memory-heavy verifications run at once.
 */
#include "userstore.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <sodium.h>

#include <algorithm>

namespace devserver {

namespace {

bool sodiumReady()
{
    // sodium_init runs once per process; a negative result makes every later hash and check
    // refuse.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// A salted hash made with the parameters of every stored password, or an
// empty array when memory runs out.
QByteArray hashPassword(const QByteArray& password)
{
    char hash[crypto_pwhash_STRBYTES];
    // The stored string holds algorithm, parameters and salt together, so verification needs
    // nothing else.
    if (crypto_pwhash_str(hash, password.constData(), static_cast<unsigned long long>(password.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    return QByteArray(hash);
}

// The hash unknown user names are checked against: of a random password
// nobody knows, made once per process.
const QByteArray& unknownUserHash()
{
    // The random password is hashed on first use; prepareUnknownUserCheck can trigger this early
    // so the first unknown login does not pay for it.
    static const QByteArray hash = [] {
        char password[32];
        randombytes_buf(password, sizeof password);
        return hashPassword(QByteArray(password, sizeof password));
    }();
    return hash;
}

// Holds one of the password-check slots while it lives.
class CheckSlot {
public:
    explicit CheckSlot(std::counting_semaphore<>& available)
        : m_available(available)
    {
        // Blocks until a slot is free; the destructor returns it on every exit from the holder's
        // scope.
        m_available.acquire();
    }
    ~CheckSlot() { m_available.release(); }
    CheckSlot(const CheckSlot&) = delete;
    CheckSlot& operator=(const CheckSlot&) = delete;

private:
    std::counting_semaphore<>& m_available;
};

// The users file as (name, hash) lines.
QList<QPair<QString, QByteArray>> readUsers(const QString& path)
{
    QList<QPair<QString, QByteArray>> users;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return users;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // Lines without a colon or with an empty name are skipped; trimming the hash also removes
        // a carriage return.
        if (colon > 0)
            users.append({QString::fromUtf8(line.left(colon)), line.mid(colon + 1).trimmed()});
    }
    return users;
}

} // namespace

UserStore::UserStore(const QString& root, int concurrentChecks)
    : m_path(QDir(root).absoluteFilePath(QStringLiteral("users")))
    , m_checkSlots(std::max(concurrentChecks, 1))
{
}

void UserStore::prepareUnknownUserCheck()
{
    if (sodiumReady())
        unknownUserHash();
}

bool UserStore::isValidUserName(const QString& user)
{
    if (user.isEmpty() || user.size() > 32)
        return false;
    for (QChar c : user) {
        // Blanks, control characters, DEL and the colon are refused because the colon separates
        // name from hash and a line break would split a line.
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
    if (password.isEmpty())
        return fail(QStringLiteral("The password is empty; a user needs a password"));
    if (password.trimmed().isEmpty())
        return fail(QStringLiteral("The password is only blanks; a user needs a password"));
    if (!sodiumReady())
        return fail(QStringLiteral("Cannot initialise the password library"));
    const QByteArray hash = hashPassword(password);
    if (hash.isEmpty())
        return fail(QStringLiteral("Out of memory while hashing the password"));
    QByteArray content;
    bool replaced = false;
    // Existing lines keep their order; every line with this name gets the new hash, and a new name
    // is appended at the end.
    for (const auto& [name, stored] : readUsers(m_path)) {
        const QByteArray value = name == user ? hash : stored;
        replaced = replaced || name == user;
        content += name.toUtf8() + ':' + value + '\n';
    }
    if (!replaced)
        content += user.toUtf8() + ':' + hash + '\n';
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) 
        return fail(QStringLiteral("Cannot write the users file ") + m_path);
    // The owner-only permissions are set on the temporary file, so the new users file carries them
    // as it replaces the old one.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!file.commit())
        return fail(QStringLiteral("Cannot write the users file ") + m_path);
    return true;
}

bool UserStore::verify(const QString& user, const QByteArray& password) const
{
    if (!sodiumReady())
        return false;
    QByteArray hash;
    if (isValidUserName(user)) {
        for (const auto& [name, stored] : readUsers(m_path)) {
            if (name == user) {
                hash = stored;
                break;
            }
        }
    }
    // An empty stored hash counts as unknown, so such a line never admits anyone.
    const bool known = !hash.isEmpty();
    const bool matches = checkPassword(known ? hash : unknownUserHash(), password);
    return known && matches;
}

bool UserStore::checkPassword(const QByteArray& hash, const QByteArray& password) const
{
    // The verifier reads the hash as a zero-terminated string, so a terminator is appended
    // explicitly.
    const QByteArray terminated = hash + '\0';
    CheckSlot slot(m_checkSlots);
    return crypto_pwhash_str_verify(terminated.constData(), password.constData(),
                                    static_cast<unsigned long long>(password.size()))
        == 0;
}

} // namespace devserver
