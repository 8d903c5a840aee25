#pragma once

#include <QString>
#include <QStringList>

// The command lines typed in the console of one account, oldest first, and
// the walk through them with Up and Down. A line typed again moves to the
// end; the oldest go once there are more than kMaxEntries.
class TConsoleHistory {
public:
    static constexpr int kMaxEntries = 200;

    void setEntries(const QStringList& entries);
    const QStringList& entries() const { return fEntries; }

    // Adds a line that was run (blank lines are not kept) and ends the walk.
    void add(const QString& line);

    // Up: the entry before the one shown, starting from the newest; the
    // oldest stays. `typed` is the line being edited when the walk starts,
    // which Down gives back after the newest entry. Down while not walking
    // leaves the line `shown` as it is.
    QString previous(const QString& typed);
    QString next(const QString& shown);

private:
    QStringList fEntries;
    int fPosition = -1; // the entry shown; -1 while not walking
    QString fTyped;
};
