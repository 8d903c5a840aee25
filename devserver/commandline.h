#pragma once

#include <QString>
#include <QStringList>

namespace devserver {

// Splits a command line into words at blanks. Text in double quotes, single
// quotes or backslashes stays one word, without its quotes.
QStringList splitCommandLine(const QString& line);

} // namespace devserver
