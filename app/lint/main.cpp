// torvane-lint: checks BASIC items in folders or on a server, as the editor
// does while typing. See TLintOptions::usage() for the arguments.
#include "lintrun.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return runLint(arguments, out, err);
}
