#pragma once

#include "dictionaryitem.h"

#include <QMap>
#include <QString>

// The name to show over each field of a data record, from its file's
// dictionary: the ids of the items that read a stored field (D, and Pick-style
// A and S), keyed by field number. Where several name one field the first in
// natural order wins; names starting with "@" are taken only when nothing
// else names the field. The record id (field 0) and computed items name no
// column.
QMap<int, QString> FieldNamesOf(const QMap<QString, TDictionaryItem>& dictionary);
