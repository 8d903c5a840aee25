/*
 * Builds a display copy of the text in which each value, sub-value and text mark becomes its
 * label. Field marks and all other characters pass through.
 */
#include "marklabels.h"

#include "dynarray.h"

QString WithMarkLabels(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c == ValueMark)
            shown += QStringLiteral("\u2039VM\u203A");
        else if (c == SubValueMark)
            shown += QStringLiteral("\u2039SM\u203A");
        else if (c == TextMark)
            shown += QStringLiteral("\u2039TM\u203A");
        else
            shown += c;
    }
    return shown;
}
