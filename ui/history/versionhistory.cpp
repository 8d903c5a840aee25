/*
 * Each version entry pairs the values at the same position in fields 1, 2 and 3. Field 1's value
 * count sets the number of entries, so a shorter field 2 or 3 simply gives empty dates or details.
 */
#include "versionhistory.h"

#include "dynarray.h"

QList<TVersionEntry> ParseVersionHistory(const QString& history)
{
    const QString versions = ExtractDyn(history, 1);
    const QString times = ExtractDyn(history, 2);
    const QString details = ExtractDyn(history, 3);
    QList<TVersionEntry> entries;
    const int count = CountDelimited(versions, ValueMark);
    for (int value = 1; value <= count; ++value) {
        entries.append(
            { ExtractDyn(versions, 1, value), ExtractDyn(times, 1, value), ExtractDyn(details, 1, value) });
    }
    return entries;
}
