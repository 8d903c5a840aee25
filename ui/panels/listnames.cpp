/*
 * Splits the server's field-mark-delimited lists into names, turns records into preview text and
 * finds the fields that contain a text.
 */
#include "listnames.h"

#include "dynarray.h"
#include "marklabels.h"

QStringList listNames(const QString& list)
{
    QStringList names;
    const QString delimiter(FieldMark);
    // Positions are 1-based; the loop ends only because ScanToken moves pos past each field and
    // its mark.
    int pos = 1;
    while (pos <= list.length())
        names.append(ScanToken(list, pos, delimiter));
    return names;
}

QStringList searchResultIds(const QString& list)
{
    QStringList ids;
    const QString delimiter(FieldMark);
    const int count = CountDelimited(list, FieldMark);
    // The count is fixed up front, so exactly that many tokens are scanned.
    int pos = 1;
    for (int i = 0; i < count; ++i) {
        const QString id = ScanToken(list, pos, delimiter);
        if (!id.isEmpty())
            ids.append(id);
    }
    return ids;
}

QString recordPreviewText(const QString& record)
{
    QString text = WithMarkLabels(record);
    text.replace(FieldMark, QLatin1Char('\n'));
    return text;
}

QList<TLineMatch> matchingLines(const QString& record, const QString& text, bool matchCase)
{
    QList<TLineMatch> found;
    if (text.isEmpty())
        return found;
    const Qt::CaseSensitivity rule = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QStringList lines = record.split(FieldMark);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(text, rule))
            found.append({ int(i + 1), lines[i] });
    }
    return found;
}
