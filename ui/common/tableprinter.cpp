/*
 * Lays a table model out on printed pages. columnWidths measures every heading and cell once with
 * the printer's font, PrintTable walks the rows, and TablePage draws each page's title, headings
 * and footer as well as each boxed row. The same widths serve every page, and a new page starts
 * whenever the next row would reach the footer area.
 */
#include "tableprinter.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPrinter>

namespace {

QString cellText(const QAbstractItemModel& model, int row, int column)
{
    return model.data(model.index(row, column)).toString();
}

// Each column as wide as its widest text, then all scaled down to the page.
QList<int> columnWidths(const QAbstractItemModel& model, const QFontMetrics& metrics, int pageWidth)
{
    // One 'M' of padding is added to each column's widest text, giving the text room beside the
    // cell's borders.
    const int padding = metrics.horizontalAdvance(QLatin1Char('M'));
    QList<int> widths;
    int total = 0;
    for (int c = 0; c < model.columnCount(); ++c) {
        int width = metrics.horizontalAdvance(model.headerData(c, Qt::Horizontal).toString());
        for (int r = 0; r < model.rowCount(); ++r)
            width = qMax(width, metrics.horizontalAdvance(cellText(model, r, c)));
        widths << width + padding;
        total += width + padding;
    }
    // Scaling is proportional and truncates: widths 300 and 500 on a 400-wide page become 150 and
    // 250. The qint64 keeps width times pageWidth from overflowing int, and total > 0 rules out
    // dividing by zero.
    if (total > pageWidth && total > 0) {
        for (int& width : widths)
            width = int(qint64(width) * pageWidth / total);
    }
    return widths;
}

class TablePage {
public:
    TablePage(QPainter& painter, const QRect& page, const TTablePrintOptions& options)
        : fPainter(painter)
        , fPage(page)
        , fOptions(options)
        , fLine(painter.fontMetrics().height() + 4)
    {
    }

    int line() const { return fLine; }
    // The last two lines of the page are kept clear of rows; the footer sits in the bottom one.
    int bodyBottom() const { return fPage.bottom() - 2 * fLine; }

    // Title and headings; answers where the first row goes.
    int begin(int number, const QAbstractItemModel& model, const QList<int>& widths)
    {
        QFont bold = fPainter.font();
        bold.setBold(true);
        // The font as it was is kept, so the footer and every row after begin are drawn in it
        // again.
        const QFont normal = fPainter.font();
        fPainter.setFont(bold);
        fPainter.drawText(
            QRect(fPage.left(), fPage.top(), fPage.width(), fLine), Qt::AlignCenter, fOptions.title);
        // One blank line is left between the title and the headings; the first body row goes right
        // under the headings.
        int y = fPage.top() + 2 * fLine;
        drawRow(y, widths, [&](int c) { return model.headerData(c, Qt::Horizontal).toString(); });
        fPainter.setFont(normal);
        fPainter.drawText(QRect(fPage.left(), fPage.bottom() - fLine, fPage.width() / 2, fLine),
            Qt::AlignLeft | Qt::AlignVCenter, QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
        fPainter.drawText(QRect(fPage.center().x(), fPage.bottom() - fLine, fPage.width() / 2, fLine),
            Qt::AlignRight | Qt::AlignVCenter,
            fOptions.pagePrefix + QLatin1Char(' ') + QString::number(number));
        return y + fLine;
    }

    template <typename Text> void drawRow(int y, const QList<int>& widths, Text text)
    {
        int x = fPage.left();
        const QFontMetrics metrics = fPainter.fontMetrics();
        for (int c = 0; c < widths.size(); ++c) {
            const QRect cell(x, y, widths[c], fLine);
            fPainter.drawRect(cell);
            fPainter.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                metrics.elidedText(text(c), Qt::ElideRight, cell.width() - 6));
            x += widths[c];
        }
    }

private:
    QPainter& fPainter;
    QRect fPage;
    const TTablePrintOptions& fOptions;
    int fLine;
};

} // namespace

bool PrintTable(QPrinter& printer, const QAbstractItemModel& model, const TTablePrintOptions& options)
{
    printer.setPageOrientation(options.orientation);
    printer.setPageMargins(options.margins, QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The paintable rectangle in device pixels, shifted to start at (0,0) so that drawing
    // coordinates count from its corner.
    const QRect page = printer.pageLayout()
                           .paintRectPixels(printer.resolution())
                           .translated(-printer.pageLayout().paintRectPixels(printer.resolution()).topLeft());
    const QList<int> widths = columnWidths(model, painter.fontMetrics(), page.width());
    TablePage frame(painter, page, options);
    int number = 1;
    int y = frame.begin(number, model, widths);
    for (int row = 0; row < model.rowCount(); ++row) {
        // The check comes before each row, so first-page rows also stop at bodyBottom. A model
        // with no rows still prints one page with the title, headings and footer.
        if (y + frame.line() > frame.bodyBottom()) {
            printer.newPage();
            y = frame.begin(++number, model, widths);
        }
        frame.drawRow(y, widths, [&](int c) { return cellText(model, row, c); });
        y += frame.line();
    }
    // The result of end() is returned, so a failure while finishing the print job also gives
    // false.
    return painter.end();
}
