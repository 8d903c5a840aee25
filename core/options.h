#pragma once

#include <QString>

// Option strings hold pairs name=value separated by ";", with blanks allowed
// between the pairs ("Host=abc; Port=12").

// The pair at `pos` (1-based; 0 is taken as 1): false at the end of the text
// or when no "=" follows the name. `pos` is left after the pair's ";".
bool NextOption(const QString& text, int& pos, QString& name, QString& value);

// The value of the first pair whose name equals `name` ignoring case; empty
// when there is none.
QString OptionValue(const QString& text, const QString& name);
