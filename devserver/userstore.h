#pragma once

#include <QString>

namespace devserver {

// The users file ROOT/users: one line per user, "name:hash", the hash a
// salted password hash made by libsodium (crypto_pwhash_str). Passwords are
// never stored or logged in the clear. There is no built-in user.
class UserStore {
public:
    explicit UserStore(const QString& root);

    const QString& path() const { return m_path; }

    // Stores (or replaces) the password of `user`.
    bool setPassword(const QString& user, const QByteArray& password, QString* error = nullptr) const;

    // True when `user` exists and `password` matches its hash.
    bool verify(const QString& user, const QByteArray& password) const;

    // User names: 1-32 printable characters without ":" or blanks.
    static bool isValidUserName(const QString& user);

private:
    QString m_path;
};

} // namespace devserver
