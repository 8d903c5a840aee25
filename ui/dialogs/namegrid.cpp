/*
 * Loads a blank-separated name list into a one-column table with a trailing empty row, and joins
 * the rows back. Whenever the last row gets text, a fresh empty row is appended.
 */
#include "namegrid.h"

#include "dynarray.h"

#include <QHeaderView>

TNameGrid::TNameGrid(QWidget* parent)
    : QTableWidget(0, 1, parent)
{
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    connect(this, &QTableWidget::cellChanged, this, &TNameGrid::cellEdited);
}

void TNameGrid::setNames(const QString& blankSeparated)
{
    // Signals are blocked so that filling rows does not reach cellEdited.
    const QSignalBlocker quiet(this);
    clearContents();
    const int count = CountDelimited(blankSeparated, ' ');
    setRowCount(count + 1);
    int pos = 1;
    for (int row = 0; row < count; ++row)
        setItem(row, 0, new QTableWidgetItem(ScanToken(blankSeparated, pos, " ")));
    setItem(count, 0, new QTableWidgetItem());
}

QString TNameGrid::names() const
{
    QStringList rows;
    for (int row = 0; row + 1 < rowCount(); ++row) {
        const QTableWidgetItem* cell = item(row, 0);
        rows << (cell ? cell->text() : QString());
    }
    return rows.join(' ');
}

void TNameGrid::cellEdited(int row, int)
{
    const QTableWidgetItem* cell = item(row, 0);
    if (row == rowCount() - 1 && cell && !cell->text().isEmpty()) {
        // Blocked so that setting the new row's item does not emit cellChanged and re-enter this
        // method.
        const QSignalBlocker quiet(this);
        insertRow(rowCount());
        setItem(rowCount() - 1, 0, new QTableWidgetItem());
    }
}
