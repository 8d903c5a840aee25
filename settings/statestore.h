#pragma once

#include <QString>

// The user's store of what the program remembers between runs (the last
// connection, the connection history, the window's layout): the QSettings
// file of organisation "Ostrel" and the product name. QSettings writes the
// whole file back when anything is stored, without what it could not parse,
// so a file it cannot read whole is kept aside before the first write.

// Checks the store once per run: when it cannot be read whole, copies it
// aside (one copy per damaged content) and answers a message for the user
// naming both files; empty otherwise, and on every later call.
QString ProtectDamagedStateStore(const QString& productName = QStringLiteral("Torvane"));
