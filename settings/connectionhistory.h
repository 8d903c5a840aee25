#pragma once

#include <QList>
#include <QString>
#include <optional>

// One remembered connection. DBType is the database type text as the
// connection dialog shows it ("Rocket UniVerse"); Port is empty for the
// family's own port; the password is never kept.
struct TConnectionEntry {
    QString Host;
    QString Account;
    QString User;
    QString DBType;
    QString Port;

    bool operator==(const TConnectionEntry&) const = default;
};

// The last connection and the history of connections, kept in the user's
// settings store (organisation "Ostrel", application = product name) under
// "Last/Host" ... and "History/1/Host" ..., numbered 1, 2, ... without gaps.
// Reading turns every "IBM" in a DBType into "Rocket", and splits a port
// kept inside an older entry's host ("db1:4244") into its own field.
class TConnectionHistory {
public:
    explicit TConnectionHistory(const QString& productName = QStringLiteral("Torvane"));

    // "IBM UniVerse" -> "Rocket UniVerse".
    static QString CurrentTypeName(const QString& dbType);

    // The remembered connections in number order; entries with an empty Host
    // are skipped.
    QList<TConnectionEntry> entries() const;
    // The last connection; nothing when none was stored or its Host is empty.
    std::optional<TConnectionEntry> last() const;

    // After a successful connection: appends the entry to the history unless
    // an equal one (compared exactly) is listed already, and stores it as the
    // last connection.
    void recordConnection(const TConnectionEntry& entry);

    // Writes `rows` as the whole history, numbered 1, 2, ... in the given
    // order, and deletes the numbers beyond them.
    void replaceAll(const QList<TConnectionEntry>& rows);
    // Removes the row-th entry of entries() (0-based) and renumbers the rest.
    bool remove(int row);

private:
    int storedCount() const;  // numbers 1..n present in the store

    QString fProductName;
};
