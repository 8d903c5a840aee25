#pragma once

#include "sourcetokens.h"

#include <QList>

// Counting the arguments of CALL statements and the parameters of a
// SUBROUTINE line, from tokens.
namespace callarguments {

// The number of arguments in the parenthesised list that starts at token
// `open` ("(") of `tokens`, 0 when there is no list there; -1 when the list
// does not close on the tokens given.
int countList(const TLineTokens& tokens, int open);

// The parameters of the item's SUBROUTINE line (its list may run over a few
// lines); -1 when the item has no such line or takes a varying number of
// arguments (VAR.ARGS, default values).
int subroutineParameters(const QList<TLineTokens>& lines);

} // namespace callarguments
