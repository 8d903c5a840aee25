#pragma once

#include <QString>

namespace devserver {

class QueryDictionary;

// Checks, without evaluating anything, that a calculated dictionary item
// stays within the nesting a query allows once the calculated items it
// reads are followed: no item reads itself, directly or through others,
// items read each other at most RecordScope::kMaxItemNesting deep, and the
// evaluation nests at most CommandBudget::kMaxNesting levels. Answers the
// fault, or nothing when the item is within the limits (or is no
// calculated item).
QString itemNestingFault(const QString& name, const QueryDictionary& dictionary);

} // namespace devserver
