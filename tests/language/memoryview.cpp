/*
 * Gives the in-memory view its line replacement and its simulated painting, which pulls tokens
 * from the installed callbacks until the line is covered or a callback stops.
 */
#include "memoryview.h"

void MemoryView::replaceLines(int first, int last, const QStringList& with)
{
    if (last >= first)
        lines.remove(first, last - first + 1);
    for (int k = 0; k < with.size(); ++k)
        lines.insert(first + k, with[k]);
    // An emptied view keeps one empty line, as the constructor ensures.
    if (lines.isEmpty())
        lines << QString();
}

QList<MemoryView::Piece> MemoryView::paintLine(const QString& text, QString* rest) const
{
    QList<Piece> pieces;
    qsizetype painted = 0;
    if (initLine && !text.isEmpty()) {
        initLine(text);
        QString value;
        TColor fore = clBlack;
        TColor back = clWhite;
        TFontStyles style;
        while (painted < text.size() && nextToken && nextToken(value, fore, back, style)) {
            pieces.append({value, fore});
            painted += value.size();
        }
    }
    if (rest)
        *rest = text.mid(painted);
    return pieces;
}
