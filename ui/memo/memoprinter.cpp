/*
 * Adds a title header and a page-number footer to each printed page; formatPage hands the work to
 * the static drawPageFrame, which also takes the options from its caller.
 */
#include "memoprinter.h"

#include <QFontMetrics>
#include <QPainter>

TMemoPrinter::TMemoPrinter(const TMemoPrintOptions& options)
    : fOptions(options)
{
    setDocName(options.jobName);
}

void TMemoPrinter::formatPage(QPainter& painter, bool drawing, QRect& area, int pagenr)
{
    drawPageFrame(painter, drawing, area, pagenr, fOptions);
}

void TMemoPrinter::drawPageFrame(
    QPainter& painter, bool drawing, QRect& area, int pageNumber, const TMemoPrintOptions& options)
{
    // Margins come off first; header and footer then sit inside them, each one font line high.
    area.adjust(options.marginLeft, options.marginTop, -options.marginRight, -options.marginBottom);
    const int lineHeight = QFontMetrics(painter.font()).height();
    const QRect header(area.left(), area.top(), area.width(), lineHeight);
    const QRect footer(area.left(), area.bottom() - lineHeight, area.width(), lineHeight);
    // When only measuring, nothing is drawn but the area still shrinks, so the layout stays the
    // same as when drawing.
    if (drawing) {
        painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, options.title);
        // pageNumber counts from 1, so with firstPageNumber 5 the first page prints 5.
        const QString number = options.pagePrefix + QLatin1Char(' ')
            + QString::number(options.firstPageNumber + pageNumber - 1);
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, number);
    }
    // Header and footer each take two line heights, leaving a blank line between them and the
    // text.
    area.adjust(0, 2 * lineHeight, 0, -2 * lineHeight);
}
