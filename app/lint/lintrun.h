#pragma once

#include "lintoptions.h"

#include <QTextStream>

// Runs torvane-lint as the options ask: checks the items, prints the
// problems to `out` and what went wrong to `err`. Answers the exit code: 0
// when no error was found, 1 when one was, 2 when the arguments were wrong or
// something asked for could not be read.
int runLint(const QStringList& arguments, QTextStream& out, QTextStream& err);
