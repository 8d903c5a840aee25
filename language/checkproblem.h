#pragma once

#include <QList>
#include <QString>

// One problem the checker found in an item: where it is (line and columns
// from 0) and what is wrong, in the user's words.
struct TCheckProblem {
    enum Severity { Error, Warning };

    int line = 0;
    int column = 0;
    int length = 0;
    Severity severity = Error;
    QString message;

    bool isError() const { return severity == Error; }
    bool operator==(const TCheckProblem&) const = default;
};
using TCheckProblems = QList<TCheckProblem>;

// "error" or "warning", as listings and the command line spell them.
inline QString severityName(TCheckProblem::Severity severity)
{
    return severity == TCheckProblem::Error ? QStringLiteral("error") : QStringLiteral("warning");
}
