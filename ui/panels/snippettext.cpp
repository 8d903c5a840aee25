/*
 * Both conversions first turn each CR LF and each lone CR into LF, so snippetWithCrLf never
 * doubles a CR.
 */
#include "snippettext.h"

QString snippetDisplayText(const QString& text)
{
    QString display = text;
    display.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    display.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return display;
}

QString snippetWithCrLf(const QString& text)
{
    return snippetDisplayText(text).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}
