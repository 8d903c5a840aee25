#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace devserver {

class CommandBudget;
class IRecordSource;

// What a query command answers, the way the server's query processor does.
struct QueryOutcome {
    QStringList lines; // output lines
    int status = 0; // records selected, listed or counted; -1 on error
    std::optional<QStringList> list; // the select list made (SELECT, SSELECT)
    int listNumber = 0;
    bool aborted = false; // a run-time fault stopped the command
    QString abortMessage;
};

// Runs SELECT, SSELECT, LIST, SORT and COUNT command lines against a record
// source. A malformed query, a missing file or field, or a command stopped
// by its budget (time, memory, nesting, cancelled) answers status -1 and one
// error line; a fault while evaluating answers `aborted`.
QueryOutcome runQuery(
    const QString& commandLine, const IRecordSource& source, const QString& userName, CommandBudget& budget);

// The same without limits.
QueryOutcome runQuery(const QString& commandLine, const IRecordSource& source, const QString& userName = {});

} // namespace devserver
