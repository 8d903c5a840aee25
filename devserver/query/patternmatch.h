#pragma once

#include <QString>

#include <optional>

namespace devserver {

class CommandBudget;

// The MATCHES test. A pattern is a run of codes that must cover the whole
// value: nN is n digits, nA n letters, nX n characters of any kind (n = 0:
// any number of them, none included); text in single or double quotes, and
// any other character, stands for itself. Several patterns separated by
// value marks: any may match.

// Why a pattern cannot be used (an unterminated quote); nothing when it can.
std::optional<QString> patternProblem(const QString& pattern);

// True when the value matches one of the patterns. With noCase, quoted text
// is compared without regard to case. Each code is one linear pass over the
// value that looks at the command's budget every few thousand characters;
// raises CommandStopped.
bool patternMatches(const QString& value, const QString& patterns, bool noCase, CommandBudget& budget);

} // namespace devserver
