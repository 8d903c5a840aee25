#pragma once

#include <QStyledItemDelegate>

// Draws the marks of a dictionary row: an item that did not compile in dark
// red on pink, a modified row in navy on cream, either with a bold first
// cell.
class TDictRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
