#pragma once

#include <QString>

#include <semaphore>

namespace devserver {

// The users file ROOT/users: one line per user, "name:hash", the hash a
// salted password hash made by libsodium (crypto_pwhash_str). Passwords are
// never stored or logged in the clear. There is no built-in user.
//
// A password check takes 64 MiB for a moment, so only
// `concurrentChecks` run at once and the others wait their turn. An unknown
// user name is checked against a hash of a random password, so that it
// answers no sooner than a known one.
class UserStore {
public:
    explicit UserStore(const QString& root, int concurrentChecks = 2);

    const QString& path() const { return m_path; }

    // Stores (or replaces) the password of `user`; an empty password is refused.
    bool setPassword(const QString& user, const QByteArray& password, QString* error = nullptr) const;

    // True when `user` exists and `password` matches its hash.
    bool verify(const QString& user, const QByteArray& password) const;

    // User names: 1-32 printable characters without ":" or blanks.
    static bool isValidUserName(const QString& user);

    // Makes the hash that unknown user names are checked against now rather
    // than at the first login for an unknown name (which would answer later
    // than one for a known name).
    static void prepareUnknownUserCheck();

private:
    bool checkPassword(const QByteArray& hash, const QByteArray& password) const;

    QString m_path;
    mutable std::counting_semaphore<> m_checkSlots;
};

} // namespace devserver
