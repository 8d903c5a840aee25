#pragma once

// What the benchmarks that work on BASIC source share: a generated program of
// any length whose lines mix the common statement shapes, and an interaction
// that answers nothing (the language registry reports definition problems
// through one).
#include "interaction.h"

#include <QString>
#include <QStringList>

class SilentInteraction : public IInteraction {
public:
    void showMessage(const QString&) override { }
    Answer askQuestion(const QString&, Buttons) override { return Answer::Ok; }
    bool inputQuery(const QString&, const QString&, QString&) override { return false; }
    bool showPrompts(const QList<TPromptEntry*>&, QStringList&) override { return false; }
};

inline QStringList generateProgram(int lines)
{
    static const QStringList shapes = {
        QStringLiteral("      OPEN 'CUSTOMERS' TO F.CUST ELSE STOP 201, \"CUSTOMERS\""),
        QStringLiteral("* Comment line %1 about the balances"),
        QStringLiteral("L%1:"),
        QStringLiteral("      READU REC FROM F.CUST, ID%1 LOCKED CRT 'locked' ; * note"),
        QStringLiteral("         TOTAL = TOTAL + REC<3,%1> * 1.05 - DCOUNT(REC<4>, @VM)"),
        QStringLiteral("         IF REC<4,I> # '' AND TOTAL >= %1 THEN GOSUB L%1"),
        QStringLiteral("      FOR I = 1 TO %1 STEP 2"),
        QStringLiteral("         CRT OCONV(DATE(), 'D4/') : \\ text \\ : I"),
        QStringLiteral("      NEXT I"),
        QStringLiteral("%1    X.VALUE = TRIM(FIELD(LINE, ',', 2)) ; RETURN"),
    };
    QStringList program;
    program.reserve(lines);
    for (int i = 0; i < lines; ++i)
        program << QString(shapes[i % shapes.size()]).replace(QStringLiteral("%1"), QString::number(i));
    return program;
}
