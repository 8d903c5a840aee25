/*
 * Holds one record as a table for editing: each column is a field and each row a value position,
 * so a cell holds one value of one field. setRecord splits the text into columns padded to equal
 * length, and record joins them back. Each edit first snapshots the whole table onto the undo
 * stack with remember. It then installs the new table through replaceCells, which resets the
 * model, and emits edited. Undo and redo swap whole snapshots the same way.
 */
#include "recordgridmodel.h"

#include "marklabels.h"

#include "dynarray.h"

namespace {

// Once more than 200 snapshots are kept, the oldest is dropped.
constexpr int kUndoLimit = 200;

int rowsOf(const QList<QStringList>& columns) { return columns.isEmpty() ? 0 : columns.first().size(); }

} // namespace

TRecordGridModel::TRecordGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    // The empty record yields one column of one empty cell, so the grid never starts without a
    // cell.
    setRecord(QString());
}

void TRecordGridModel::setRecord(const QString& record)
{
    const QString fm(FieldMark);
    const QString vm(ValueMark);
    Cells columns;
    int rows = 1;
    const int fields = CountDelimited(record, FieldMark);
    int pos = 1;
    for (int c = 0; c < fields; ++c) {
        const QString field = ScanToken(record, pos, fm);
        QStringList values;
        const int count = CountDelimited(field, ValueMark);
        int vpos = 1;
        for (int v = 0; v < count; ++v)
            values << ScanToken(field, vpos, vm);
        // rows starts at 1 and grows to the longest field, and shorter fields are padded below
        // with empty values. Example: a ValueMark b FieldMark c gives columns [a, b] and [c, ""].
        rows = qMax(rows, count);
        columns << values;
    }
    if (columns.isEmpty())
        columns << QStringList();
    for (QStringList& values : columns) {
        while (values.size() < rows)
            values << QString();
    }
    // A new record starts a fresh history.
    fUndo.clear();
    fRedo.clear();
    replaceCells(columns);
}

QString TRecordGridModel::record() const
{
    QStringList fields;
    for (const QStringList& values : fColumns) {
        int last = values.size() - 1;
        // Trailing empty values are dropped, so padding added by setRecord does not reach the
        // text: [c, ""] gives "c". Empty fields between or after others stay as empty fields.
        while (last >= 0 && values[last].isEmpty())
            --last;
        fields << values.mid(0, last + 1).join(ValueMark);
    }
    return fields.join(FieldMark);
}

QString TRecordGridModel::cell(int row, int column) const
{
    if (column < 0 || column >= fColumns.size() || row < 0 || row >= fColumns[column].size())
        return QString();
    return fColumns[column][row];
}

int TRecordGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rowsOf(fColumns);
}

int TRecordGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fColumns.size());
}

QVariant TRecordGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    // Editing works on the marks themselves; the cell shows their labels.
    const QString text = cell(index.row(), index.column());
    return role == Qt::DisplayRole ? WithMarkLabels(text) : text;
}

bool TRecordGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    // An unchanged text is accepted without adding an undo step.
    if (text == cell(index.row(), index.column()))
        return true;
    remember();
    fColumns[index.column()][index.row()] = text;
    emit dataChanged(index, index, { Qt::DisplayRole, Qt::EditRole });
    changed();
    return true;
}

Qt::ItemFlags TRecordGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant TRecordGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const QString fieldCaption = QStringLiteral("Field ") + QString::number(section + 1);
    // The tooltip keeps the field number visible when a name is shown instead.
    if (role == Qt::ToolTipRole && orientation == Qt::Horizontal)
        return fieldCaption;
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return fFieldNames.value(section + 1, fieldCaption);
    return QString::number(section + 1);
}

void TRecordGridModel::setFieldNames(const QMap<int, QString>& names)
{
    fFieldNames = names;
    if (!fColumns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(fColumns.size()) - 1);
}

void TRecordGridModel::insertField(int before)
{
    Cells cells = fColumns;
    cells.insert(qBound(0, before, int(cells.size())), QList<QString>(rowsOf(cells)));
    remember();
    replaceCells(cells);
    changed();
}

void TRecordGridModel::appendField() { insertField(int(fColumns.size())); }

bool TRecordGridModel::deleteField(int column)
{
    // Refuses to remove the only column.
    if (fColumns.size() < 2 || column < 0 || column >= fColumns.size())
        return false;
    Cells cells = fColumns;
    cells.removeAt(column);
    remember();
    replaceCells(cells);
    changed();
    return true;
}

void TRecordGridModel::insertValueRow(int before)
{
    Cells cells = fColumns;
    const int at = qBound(0, before, rowsOf(cells));
    for (QStringList& values : cells)
        values.insert(at, QString());
    remember();
    replaceCells(cells);
    changed();
}

void TRecordGridModel::appendValueRow() { insertValueRow(rowsOf(fColumns)); }

bool TRecordGridModel::deleteValueRow(int row)
{
    // Refuses to remove the only row.
    if (rowsOf(fColumns) < 2 || row < 0 || row >= rowsOf(fColumns))
        return false;
    Cells cells = fColumns;
    for (QStringList& values : cells)
        values.removeAt(row);
    remember();
    replaceCells(cells);
    changed();
    return true;
}

void TRecordGridModel::ensureRow(int row)
{
    // Grows every column to row + 1 values in one undoable step. A row that already exists changes
    // nothing.
    if (row < rowsOf(fColumns))
        return;
    Cells cells = fColumns;
    for (QStringList& values : cells) {
        while (values.size() <= row)
            values << QString();
    }
    remember();
    replaceCells(cells);
    changed();
}

bool TRecordGridModel::undo()
{
    if (fUndo.isEmpty())
        return false;
    // The current table goes onto the redo stack before the undone one replaces it; redo mirrors
    // this.
    fRedo << fColumns;
    replaceCells(fUndo.takeLast());
    changed();
    return true;
}

bool TRecordGridModel::redo()
{
    if (fRedo.isEmpty())
        return false;
    fUndo << fColumns;
    replaceCells(fRedo.takeLast());
    changed();
    return true;
}

void TRecordGridModel::replaceCells(const Cells& cells)
{
    // A full reset is used rather than finer signals, because an edit may change both the number
    // of rows and the number of columns.
    beginResetModel();
    fColumns = cells;
    endResetModel();
}

void TRecordGridModel::remember()
{
    fUndo << fColumns;
    if (fUndo.size() > kUndoLimit)
        fUndo.removeFirst();
    // A new edit discards whatever could have been redone.
    fRedo.clear();
}

void TRecordGridModel::changed() { emit edited(); }
