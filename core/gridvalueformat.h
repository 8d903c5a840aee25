#pragma once

#include <QString>

// How the record grid shows one value beside the grid, and how a typed value
// goes back into the cell.
enum class TShowAs { Text, Date, Time };

// A date or time shows its external form when the stored text is a number
// above 0; anything else shows as stored.
QString ShowValueAs(const QString& stored, TShowAs as);

// The value to store for a typed one: a date or time is converted to its
// internal form, an empty text stays empty. False (and `stored` untouched)
// when a date or time does not convert.
bool StoredValueOf(const QString& typed, TShowAs as, QString& stored);
