#pragma once

#include <QString>
#include <QStringList>

// Word splitting and the file / item reading that the include commands of the
// BASIC and PROC languages share.
namespace includewords {

// Words separated by blanks and TABs. A word that starts with a quote (' or ")
// runs to the same quote and keeps both quotes; a quote inside a word starts
// a new word.
QStringList basicWords(const QString& line);

// As basicWords, but only letters, digits, "$", "." and "_" build words;
// every other character is a word of its own.
QStringList procWords(const QString& line);

// The words after an include keyword (from `from` on) name the item:
// "ITEM", "FILE ITEM" or "DICT FILE ITEM" (fn then "DICT FILE"). False when
// no word follows the keyword.
bool readTarget(const QStringList& words, int from, QString& fn, QString& id);

}  // namespace includewords
