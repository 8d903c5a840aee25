#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace devserver {

// One word of a command line; `quoted` when any of it was in quotes, so that
// a quoted "*" or "LOCAL" is a name and no keyword.
struct CommandWord {
    QString text;
    bool quoted = false;
};

// Splits a command line into words at blanks. Text in double quotes, single
// quotes or backslashes stays one word, without its quotes.
QList<CommandWord> commandWords(const QString& line);

// The first word alone (the verb), read without splitting the rest: a long
// command's words are the verb's to count against the command's budget.
std::optional<CommandWord> firstCommandWord(const QString& line);

// The texts of the words.
QStringList wordTexts(const QList<CommandWord>& words);
QStringList splitCommandLine(const QString& line);

// The item list is the one unquoted word "*": every item of the file. A
// quoted "*" is the item of that name.
bool namesEveryItem(const QList<CommandWord>& items);

} // namespace devserver
