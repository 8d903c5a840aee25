#pragma once

#include <QList>
#include <QString>

// One stored version of an item as the history lists it.
struct TVersionEntry {
    QString version;
    QString when;
    QString details;
};

// The history the development interface hands out: field 1 the version
// identifiers, field 2 the date and time of each, field 3 a description of
// each, value by value. There is one entry per value of field 1; a date or
// description that is missing is empty. An empty history has no entries.
QList<TVersionEntry> ParseVersionHistory(const QString& history);
