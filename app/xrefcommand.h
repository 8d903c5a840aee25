#pragma once

#include <QStringList>
#include <QTextStream>

// torvane-xref: the account's cross-reference on the command line, over a
// folder laid out as the development server keeps an account.
//
//   torvane-xref [--file NAME]... [--syntax DIR] [--language NAME] ACCOUNT-FOLDER QUESTION
//
// QUESTION is one of --where-used NAME, --call-tree NAME (what it calls and
// who calls it), --unused, --unresolved. Every use prints as
// "FILE ITEM:LINE: kind NAME". Exit code 0 when answered, 1 when the answer
// is empty, 2 for a usage error or an account that cannot be read.
int runXrefCommand(
    const QStringList& arguments, const QString& shippedFolder, QTextStream& out, QTextStream& err);
