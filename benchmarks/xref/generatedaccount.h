#pragma once

// A generated account for the cross-reference benchmarks: BASIC items in BP
// (subroutines and programs) and include items in INCLUDES, each line of a
// realistic shape, with CALLs between the subroutines, includes of the EQU
// items and OPENs by literal name and through an EQU.
#include "generatedbasic.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

struct GeneratedItem {
    QString file;
    QString item;
    QString text; // lines separated by line breaks
};

inline QList<GeneratedItem> generateAccount(int items, int linesPerItem)
{
    const int includes = items / 5;
    const int programs = items - includes;
    const QStringList body = generateProgram(linesPerItem);
    QList<GeneratedItem> account;
    account.reserve(items);
    for (int i = 0; i < includes; ++i) {
        QStringList lines;
        lines << QStringLiteral("* Equates %1").arg(i);
        lines << QStringLiteral("EQU FILE.%1 TO \"DATA.%1\"").arg(i);
        for (int k = 2; k < linesPerItem; ++k)
            lines << QStringLiteral("EQU NAME.%1.%2 TO %2").arg(i).arg(k);
        account.append({ QStringLiteral("INCLUDES"), QStringLiteral("EQU.%1").arg(i), lines.join(u'\n') });
    }
    for (int i = 0; i < programs; ++i) {
        QStringList lines;
        lines << (i % 4 == 0 ? QStringLiteral("PROGRAM MAIN.%1") : QStringLiteral("SUBROUTINE SUB.%1(A, B)"))
                     .arg(i);
        lines << QStringLiteral("$INCLUDE INCLUDES EQU.%1").arg(i % includes);
        lines << QStringLiteral("$INCLUDE INCLUDES EQU.%1").arg((i * 7) % includes);
        lines << QStringLiteral("      OPEN FILE.%1 TO F.DATA ELSE STOP").arg(i % includes);
        for (int k = 0; k < 6; ++k)
            lines << QStringLiteral("      CALL SUB.%1(A, B)").arg((i * 31 + k * 97 + 1) % programs);
        lines << QStringLiteral("      CALL @HANDLER(A)");
        // The generated program opens a file every ten lines; a program
        // opens a few files, so most of those become reads.
        for (int k = int(lines.size()); k < linesPerItem; ++k)
            lines << (body[k].contains(QLatin1String("OPEN ")) && k % 50 != 0
                    ? QStringLiteral("      READ REC FROM F.CUST, ID%1 ELSE REC = ''").arg(k)
                    : body[k]);
        const QString name = (i % 4 == 0 ? QStringLiteral("MAIN.%1") : QStringLiteral("SUB.%1")).arg(i);
        account.append({ QStringLiteral("BP"), name, lines.join(u'\n') });
    }
    return account;
}

// Writes the items as the development server keeps them: a folder per file,
// a text file per item; BP.OUT makes BP a source file.
inline bool writeAccount(const QList<GeneratedItem>& items, const QString& folder)
{
    for (const char* file : { "BP", "BP.OUT", "INCLUDES", "VOC" })
        if (!QDir().mkpath(folder + u'/' + QLatin1String(file)))
            return false;
    for (const GeneratedItem& item : items) {
        QFile out(folder + u'/' + item.file + u'/' + item.item);
        if (!out.open(QIODevice::WriteOnly) || out.write(item.text.toUtf8() + '\n') < 0)
            return false;
    }
    return true;
}
