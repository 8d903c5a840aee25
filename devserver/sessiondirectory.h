#pragma once

#include <QMap>
#include <QString>

#include <mutex>

namespace devserver {

// Who is connected: the login name and the client's address of every
// logged-in connection, by user number. Shared by all connections (safe
// from every connection thread); LISTU lists it and lock messages name the
// holder of a lock from it.
class SessionDirectory {
public:
    struct Entry {
        QString userName;
        QString origin; // the client's address
    };

    void add(int userNumber, const QString& userName, const QString& origin);
    void remove(int userNumber);
    QMap<int, Entry> entries() const;

    // "name from origin (user number n)", or "n" when the number is not
    // connected (any more).
    QString describe(int userNumber) const;

private:
    mutable std::mutex m_mutex;
    QMap<int, Entry> m_entries;
};

} // namespace devserver
