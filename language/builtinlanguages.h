#pragma once

#include <QString>
#include <QStringList>

class TCustomLanguage;

// The shipped language definitions built into the program, for the parts
// that check code without a settings folder to load them from (the
// development server, the command-line checker). Loaded once, on first use,
// and read-only after that, so threads may share them.
namespace builtinlanguages {

// The language of that name ("OpenQM Basic"), or null.
const TCustomLanguage* byName(const QString& name);
QStringList names();

// The language a BASIC program is checked with when none is named.
inline QString defaultBasic() { return QStringLiteral("OpenQM Basic"); }

} // namespace builtinlanguages
