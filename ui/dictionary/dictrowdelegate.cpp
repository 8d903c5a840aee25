/*
 * Colours a dictionary row from two roles of its model: a non-empty FaultRole text, or a true
 * MarkedRole.
 */
#include "dictrowdelegate.h"

#include "dictionarytable.h"

void TDictRowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Checked first, so a row that is both marked and faulty shows as faulty.
    if (!index.data(TDictTable::FaultRole).toString().isEmpty()) {
        // The item did not compile: a pink row, its name in dark red.
        option->backgroundBrush = QColor(255, 228, 228);
        option->palette.setColor(QPalette::Text, QColor(150, 0, 0));
        if (index.column() == 0)
            option->font.setBold(true);
        return;
    }
    // Unmarked rows keep the default style.
    if (!index.data(TDictTable::MarkedRole).toBool())
        return;
    option->backgroundBrush = QColor(255, 251, 240);
    option->palette.setColor(QPalette::Text, QColor(Qt::darkBlue));
    if (index.column() == 0)
        option->font.setBold(true);
}
