#pragma once

#include <QString>

namespace devserver {

class CommandBudget;

// A text that a query or expression takes as a number: an optional sign,
// digits with at most one decimal point (at least one digit). "0900" and
// "100.00" are numbers; the empty text is not.
bool isNumericText(const QString& text);

// Compares as numbers when both sides are numbers, else as text in byte
// order. Answers <0, 0 or >0.
int compareValues(const QString& left, const QString& right);

// The BETWEEN test, both ends included: as numbers when all three are
// numbers, else as text in byte order.
bool isBetween(const QString& value, const QString& low, const QString& high);

// The LIKE test: "..." in the pattern stands for any run of characters
// (at the start, the end, both or between); everything else matches itself.
// With a budget, each piece between wildcards is a checkpoint of it.
bool likeMatches(const QString& value, const QString& pattern, bool noCase, CommandBudget* budget = nullptr);

// Sort order of one key: left-justified keys in plain byte order;
// right-justified keys as numbers when both are numbers, else as text
// aligned to the right.
int compareSortKeys(const QString& left, const QString& right, bool rightJustified);

} // namespace devserver
