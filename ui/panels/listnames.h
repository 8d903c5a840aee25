#pragma once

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

// A record as the preview boxes show it: every field mark becomes a line
// break, the other marks their labels.
QString recordPreviewText(const QString& record);
