#pragma once

#include "lexem.h"

#include <QString>

#include <memory>

// Compiles the text of one pattern into its elements:
//   "^" first          the pattern only matches at the start of a statement
//   "!c"               the next character must not be c (consumes nothing)
//   ".c"               consume up to and including the first c
//   ".$"               consume the rest of the text
//   "[set]" / "[set]+" one character / one or more characters of the set;
//                      \e \n \r \t \w escapes, x-y ranges
//   anything else      a literal run; a backslash takes the next character
// A "!" or "." that ends the pattern has nothing to act on and is literal.
// Answers null for an empty pattern and for one that begins with ".$" (it
// has no first character to be filed under).
std::unique_ptr<TLexem> compileLexPattern(const QString& patternText, int value, int tokClass);
