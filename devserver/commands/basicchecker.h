#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace devserver {

// One fault found in a program, with its 1-based line number. A fault inside
// an included item has the line of the include in `line` and its line in
// the included item in `subLine` (0 for the program's own faults), and is
// listed as "LINE.SUBLINE: message", as a compiler does.
struct BasicDiagnostic {
    int line = 0;
    QString message;
    int subLine = 0;

    QString listingLine() const;
};

// The check of a BASIC program, as far as it can go without a compiler: the
// editor's checker with the built-in OpenQM definition, so that a build here
// and the problems shown while typing agree. Its errors are the faults:
// blocks that do not close (IF/THEN ... END, FOR ... NEXT, LOOP ... REPEAT,
// BEGIN CASE ... END CASE), closings without an opening, unterminated
// strings, GOTO / GOSUB to labels the program does not have, and
// $INCLUDE / INCLUDE / $INSERT of items that do not exist; besides them,
// EQUATEs that name no value. The lines of an included item are checked on
// their own for the faults of one line (strings, EQUATEs).
class BasicChecker {
public:
    // (file, item) -> whether the included item exists.
    using IncludeExists = std::function<bool(const QString& file, const QString& item)>;
    // (file, item) -> the included item's lines, none when it cannot be read.
    using IncludeReader = std::function<std::optional<QStringList>(const QString& file, const QString& item)>;

    // `file` is the program's own file, used for includes that name no file.
    BasicChecker(QString file, IncludeExists includeExists);
    // Included items that can be read are checked too.
    BasicChecker(QString file, IncludeReader includeReader);

    // `lines`: the program, one line per field. Diagnostics in line order.
    QList<BasicDiagnostic> check(const QStringList& lines) const;

private:
    std::optional<QStringList> readInclude(const QString& file, const QString& item) const;

    QString m_file;
    IncludeExists m_includeExists;
    IncludeReader m_includeReader;
};

} // namespace devserver
