#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QString>

class QAbstractItemModel;
class QPrinter;

struct TTablePrintOptions {
    QString title; // at the top of every page
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins { 10, 10, 10, 10 }; // millimetres
    QString pagePrefix = QStringLiteral("Page Number");
};

// Prints every cell of a table model: the title and the column headings at
// the top of each page, the date at the bottom left and the page prefix with
// the page number at the bottom right. Cells too wide for their column are
// cut with an ellipsis. False when the printer could not be started.
bool PrintTable(QPrinter& printer, const QAbstractItemModel& model, const TTablePrintOptions& options);
