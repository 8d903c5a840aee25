// torvane-xref: where a subroutine, include or file is used, and the call
// tree of an item, over an account folder.
#include "programplaces.h"
#include "xrefcommand.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    const int code
        = runXrefCommand(arguments, ShippedFolderFor(QCoreApplication::applicationDirPath()), out, err);
    out.flush();
    err.flush();
    return code;
}
