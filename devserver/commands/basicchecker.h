#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace devserver {

// One fault found in a program, with its 1-based line number.
struct BasicDiagnostic {
    int line = 0;
    QString message;
};

// The check of a BASIC program, as far as it can go without a compiler: the
// editor's checker with the built-in OpenQM definition, so that a build here
// and the problems shown while typing agree. Its errors are the faults:
// blocks that do not close (IF/THEN ... END, FOR ... NEXT, LOOP ... REPEAT,
// BEGIN CASE ... END CASE), closings without an opening, unterminated
// strings, GOTO / GOSUB to labels the program does not have, and
// $INCLUDE / INCLUDE / $INSERT of items that do not exist.
class BasicChecker {
public:
    // (file, item) -> whether the included item exists.
    using IncludeExists = std::function<bool(const QString& file, const QString& item)>;

    // `file` is the program's own file, used for includes that name no file.
    BasicChecker(QString file, IncludeExists includeExists);

    // `lines`: the program, one line per field. Diagnostics in line order.
    QList<BasicDiagnostic> check(const QStringList& lines) const;

private:
    QString m_file;
    IncludeExists m_includeExists;
};

} // namespace devserver
