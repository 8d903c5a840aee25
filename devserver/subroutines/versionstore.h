#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace devserver {

class Account;

// One stored version of an item.
struct VersionInfo {
    int number = 0;
    QDateTime when;
    QString user;
    QString description;
    int size = 0;
};

// Every saved version of every item of an account, kept in the account's
// file $VERSIONS (made on the first save). Per item one index record
// (numbers, dates, times, users, descriptions, sizes, value by value) and
// one record per version. Safe to use from several connections at once.
class VersionStore {
public:
    explicit VersionStore(const Account& account)
        : m_account(account)
    {
    }

    static inline const QString kFileName = QStringLiteral("$VERSIONS");

    // Keeps `record` as the next version; answers its number, 0 on failure.
    int add(const QString& file, const QString& item, const QString& record, const QString& user,
        const QString& description, QString* error = nullptr) const;

    // Oldest first; empty when the item has no stored versions.
    QList<VersionInfo> history(const QString& file, const QString& item) const;

    std::optional<QString> version(const QString& file, const QString& item, int number) const;

private:
    const Account& m_account;
};

} // namespace devserver
