#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Names from the lists the server hands out (file lists, item lists, search
// results): one name per field of a field-mark-delimited text.

// Field after field from the start of the list until the scan has passed its
// end: an empty list gives no names, an empty field gives an empty name, a
// trailing field mark adds nothing.
QStringList listNames(const QString& list);

// The item ids of a search answer: every field counted by its field marks;
// empty fields are left out, an empty id names no record.
QStringList searchResultIds(const QString& list);

// One line of a record that holds a searched text: the field's number
// (from 1; 0 for an item whose lines do not show the text) and the line.
struct TLineMatch {
    int line = 0;
    QString text;
    bool operator==(const TLineMatch&) const = default;
};

// Every field of the record that holds `text`, compared in upper case unless
// `matchCase`; value and sub-value marks count as part of the line.
QList<TLineMatch> matchingLines(const QString& record, const QString& text, bool matchCase);

// A record as the preview boxes show it: every field mark becomes a line
// break, the other marks their labels.
QString recordPreviewText(const QString& record);
