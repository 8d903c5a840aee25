/*
 * Shows search results as a two-column, read-only table of line number and text; clicking any cell
 * of a row emits goToLine() with that row's number.
 */
#include "searchresults.h"

#include <QHeaderView>

TSearchResults::TSearchResults(QWidget* parent)
    : QTableWidget(0, 2, parent)
{
    setHorizontalHeaderLabels({ "Line", "Text" });
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int) {
        const QTableWidgetItem* cell = item(row, 0);
        // The number is trimmed and parsed; empty cells, non-numbers and zero yield no signal.
        const int line = cell ? cell->text().trimmed().toInt() : 0;
        if (line > 0)
            emit goToLine(line);
    });
}

void TSearchResults::showReferences(const QStringList& lines)
{
    setRowCount(lines.size());
    for (int row = 0; row < lines.size(); ++row) {
        const QString& line = lines[row];
        // Only the first colon splits, so "12: a:b" gives number "12" and text " a:b", leading
        // space kept; a line without a colon fills only the number column.
        const int colon = line.indexOf(':');
        const QString number = colon < 0 ? line : line.left(colon);
        const QString text = colon < 0 ? QString() : line.mid(colon + 1);
        setItem(row, 0, new QTableWidgetItem(number));
        setItem(row, 1, new QTableWidgetItem(text));
    }
}
