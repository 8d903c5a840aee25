/*
 * Lists check problems in a read-only table of line, severity and message, and turns activating a
 * row into a goToLine request.
 */
#include "problemslist.h"

#include <QHeaderView>

TProblemsList::TProblemsList(QWidget* parent)
    : QTableWidget(0, 3, parent)
{
    setAccessibleName(QStringLiteral("Problems"));
    setHorizontalHeaderLabels({ "Line", "Severity", "Message" });
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTableWidget::activated, this, [this](const QModelIndex& index) {
        const QTableWidgetItem* cell = item(index.row(), 0);
        // The line is read back from the first column's text, which already counts from 1.
        if (cell)
            emit goToLine(cell->text().toInt());
    });
}

void TProblemsList::showProblems(const TCheckProblems& problems)
{
    setRowCount(int(problems.size()));
    for (int row = 0; row < problems.size(); ++row) {
        const TCheckProblem& problem = problems[row];
        setItem(row, 0, new QTableWidgetItem(QString::number(problem.line + 1)));
        setItem(row, 1, new QTableWidgetItem(severityName(problem.severity)));
        setItem(row, 2, new QTableWidgetItem(problem.message));
    }
}
