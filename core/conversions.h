#pragma once

#include <QString>
#include <QStringView>

// Lenient readings of the numbers and truth words that arrive as text from
// the server. None of them raises.

// "YES", "TRUE", "ON" (any case), a text starting with upper-case "Y" or "T",
// or a whole number other than 0.
bool IsTrueText(const QString& text);

// A whole number as is; anything else the floor of LenientNumber. Empty and
// unreadable texts give 0.
int IntOf(const QString& text);

// A money-style amount: digits and the locale's decimal separator are kept,
// "(", "-", "<" or "DB"/"db" make it negative, everything else is ignored.
double LenientNumber(const QString& text);

// Only digits and at most one "."; the empty text counts as numeric.
bool IsNumericText(QStringView text);
