/*
 * Lists the database type texts offered for connections and maps a type text to a session family
 * code by case-insensitive substring tests.
 */
#include "databasetypes.h"

QStringList DatabaseTypeChoices(bool hasQM)
{
    QStringList choices { QStringLiteral("Rocket UniVerse"), QStringLiteral("Rocket UniData"),
        QStringLiteral("Rocket D3") };
    if (hasQM)
        choices.append(QStringLiteral("Ladybridge OpenQM"));
    return choices;
}

int DatabaseFamilyOf(const QString& typeText)
{
    const QString upper = typeText.toUpper();
    int family = 0;
    if (upper.contains(QLatin1String("UNIDATA")))
        family = 1;
    if (upper.contains(QLatin1String("JBASE")))
        family = 2;
    if (upper.contains(QLatin1String("QM")))
        family = 4;
    // D3 is tested last, so a text holding both "QM" and "D3" gives 3; a text matching none gives
    // 0.
    if (upper.contains(QLatin1String("D3")))
        family = 3;
    return family;
}
