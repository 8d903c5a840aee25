/*
 * Holds the console's command lines and walks them with Up and Down. fPosition is -1 outside a
 * walk, and add ends any walk.
 */
#include "consolehistory.h"

void TConsoleHistory::setEntries(const QStringList& entries)
{
    fEntries.clear();
    for (const QString& entry : entries)
        add(entry);
}

void TConsoleHistory::add(const QString& line)
{
    fPosition = -1;
    const QString entry = line.trimmed();
    if (entry.isEmpty())
        return;
    // Dropping earlier copies keeps each line once and moves a repeated line to the newest place.
    fEntries.removeAll(entry);
    fEntries.append(entry);
    while (fEntries.size() > kMaxEntries)
        fEntries.removeFirst();
}

QString TConsoleHistory::previous(const QString& typed)
{
    if (fEntries.isEmpty())
        return typed;
    if (fPosition < 0) {
        fTyped = typed;
        fPosition = int(fEntries.size());
    }
    // qMax holds the walk at the oldest entry.
    fPosition = qMax(0, fPosition - 1);
    return fEntries.at(fPosition);
}

QString TConsoleHistory::next(const QString& shown)
{
    if (fPosition < 0)
        return shown;
    // Going past the newest entry ends the walk and returns the line typed before it began.
    if (++fPosition >= fEntries.size()) {
        fPosition = -1;
        return fTyped;
    }
    return fEntries.at(fPosition);
}
