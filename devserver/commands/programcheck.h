#pragma once

#include <QString>
#include <QStringList>

namespace devserver {

class Account;

// The structural check of one stored program, as listing lines.
struct ProgramCheck {
    bool found = false; // the file and the item exist
    int errors = 0;
    QStringList lines; // "Compiling FILE ITEM", "N: message" per fault, "N error(s)"
};

// Checks `item` of `file` (a VOC file name) in `account`. Includes are
// looked up in the account.
ProgramCheck checkProgram(const Account& account, const QString& file, const QString& item);

// The note every check listing carries: this server checks, it does not compile.
QString noObjectCodeNote();

} // namespace devserver
