#pragma once

#include "checkproblem.h"

#include <QJsonArray>
#include <QTextStream>

// What torvane-lint prints: a line per problem as
// "FILE ITEM:LINE:COLUMN: error|warning: message" (line and column from 1)
// and a summary line, or all of it as one JSON object.
class TLintReport {
public:
    TLintReport(QTextStream& out, bool json);

    void add(const QString& file, const QString& item, const TCheckProblems& problems);
    // Prints the summary (text) or the whole object (JSON).
    void finish();

    int errors() const { return fErrors; }

private:
    QTextStream& fOut;
    bool fJson;
    int fItems = 0;
    int fErrors = 0;
    int fWarnings = 0;
    QJsonArray fProblems;
};
