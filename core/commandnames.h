#pragma once

#include <QString>

#include <optional>

// File and item names as words of the command lines the program builds
// (BASIC, CATALOG, CD, SELECT and the searches). A name made only of letters,
// digits and . _ $ % & - goes as it is; any other name is put in the first of
// ", ' and \ that it does not hold, which every family's command line reads
// back as one word, exactly. A name that holds all three quote characters, a
// mark or a control character cannot be written as one word: no answer.
std::optional<QString> QuotedCommandName(const QString& name);

// The same for a file name that may be a dictionary: "DICT " stays a
// keyword before the quoted name.
std::optional<QString> QuotedCommandFileName(const QString& fileName);

// Why QuotedCommandName has no answer for `name`, for a message.
QString UnquotableNameReason(const QString& name);
