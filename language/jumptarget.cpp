/*
 * Returns the caret token or, for a jump keyword, the label that follows it, using the host's
 * token queries.
 */
#include "jumptarget.h"

#include "languagehost.h"

QString jumpTargetAtCursor(TLanguageHost& h)
{
    const QString token = h.tokenAtCursor(1);
    const QString upper = token.toUpper();
    if (upper == QLatin1String("GOSUB") || upper == QLatin1String("GOTO") || upper == QLatin1String("GO"))
        return h.nextTokenAbove(0);
    return token;
}
