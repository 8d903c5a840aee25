#pragma once

#include <QString>

class TDevManager;

// Which files of an account hold programs. The family's list names the
// files with compiled code beside them (or what the account's own command
// selects); a file whose programs were never compiled is known by what it
// holds: a regular file counts when one of its first items reads as a
// program or an include.

// Whether a record reads as BASIC source: its first line that is not blank
// is a comment, a compiler directive or one of the statements a program or
// an include opens with (PROGRAM, SUBROUTINE, FUNCTION, EQUATE, COMMON, ...).
bool LooksLikeProgramSource(const QString& record);

// The source files as a field-mark list: the family's list in its order,
// then those of `regularFiles` (the account's regular files, as the caller
// listed them already) found by their items, in theirs. False when the
// family's list could not be made; a regular file that cannot be looked at
// is left out.
bool ListSourceFiles(TDevManager& manager, const QString& regularFiles, QString& list);
