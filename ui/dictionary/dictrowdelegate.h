#pragma once

#include <QStyledItemDelegate>

// Draws the modified mark of a dictionary row: a cream background, navy
// text and a bold first cell.
class TDictRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
