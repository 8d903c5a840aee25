/*
 * Counts the items, errors and warnings of every add. In text mode each problem is written at
 * once; in JSON mode problems are gathered and written as one object by finish, so finish must
 * follow the last add.
 */
#include "lintreport.h"

#include <QJsonDocument>
#include <QJsonObject>

TLintReport::TLintReport(QTextStream& out, bool json)
    : fOut(out)
    , fJson(json)
{
}

void TLintReport::add(const QString& file, const QString& item, const TCheckProblems& problems)
{
    // Every item counts, even one with no problems.
    ++fItems;
    for (const TCheckProblem& problem : problems) {
        (problem.isError() ? fErrors : fWarnings) += 1;
        if (fJson) {
            fProblems.append(QJsonObject { { "file", file }, { "item", item }, { "line", problem.line + 1 },
                { "column", problem.column + 1 }, { "length", problem.length },
                { "severity", severityName(problem.severity) }, { "message", problem.message } });
            continue;
        }
        fOut << file << ' ' << item << ':' << problem.line + 1 << ':' << problem.column + 1 << ": "
             << severityName(problem.severity) << ": " << problem.message << '\n';
    }
}

void TLintReport::finish()
{
    if (fJson) {
        const QJsonObject all { { "items", fItems }, { "errors", fErrors }, { "warnings", fWarnings },
            { "problems", fProblems } };
        fOut << QJsonDocument(all).toJson(QJsonDocument::Indented);
    } else {
        fOut << QStringLiteral("%1 item(s) checked: %2 error(s), %3 warning(s)\n")
                    .arg(fItems)
                    .arg(fErrors)
                    .arg(fWarnings);
    }
    fOut.flush();
}
