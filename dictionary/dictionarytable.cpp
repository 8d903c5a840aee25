/*
 * Holds the rows of one dictionary page (each a list of cells, a modified mark and the last
 * compile's complaint) and shows them to Qt views as a table model. Every row is kept exactly as
 * wide as the page's headings, so setData can index a cell directly. An edit through setData marks
 * its row; the saver reads the marked rows and clears each mark it wrote through setMarked, and
 * compile results arrive through setFaults. Every change to a row goes through rowChanged, so
 * views repaint the whole row.
 */
#include "dictionarytable.h"

#include "dictionarysaver.h"

#include <algorithm>

TDictTable::TDictTable(TDictPage page, QObject* parent)
    : QAbstractTableModel(parent)
    , fPage(page)
    , fHeadings(DictPageHeadings(page))
{
}

void TDictTable::clear()
{
    beginResetModel();
    fRows.clear();
    endResetModel();
}

int TDictTable::appendRow(const QStringList& cells)
{
    const int row = int(fRows.size());
    beginInsertRows(QModelIndex(), row, row);
    // Extra cells are dropped and short rows padded with empty ones; with three headings, cells
    // {"A"} become {"A", "", ""}.
    fRows.append(Row { cells.mid(0, fHeadings.size()), false, QString() });
    while (fRows.last().cells.size() < fHeadings.size())
        fRows.last().cells << QString();
    endInsertRows();
    return row;
}

void TDictTable::setRowCells(int row, const QStringList& cells)
{
    if (row < 0 || row >= fRows.size())
        return;
    QStringList padded = cells.mid(0, fHeadings.size());
    while (padded.size() < fHeadings.size())
        padded << QString();
    fRows[row].cells = padded;
    // Emits even when the new cells equal the old, and leaves the mark as it was.
    rowChanged(row);
}

QStringList TDictTable::rowCells(int row) const
{
    return row >= 0 && row < fRows.size() ? fRows[row].cells : QStringList();
}

// An out-of-range row gives an empty list, so its id is empty, the same as for a row whose first
// cell is blank.
QString TDictTable::rowId(int row) const { return rowCells(row).value(0); }

QList<int> TDictTable::rowsWithId(const QString& id) const
{
    QList<int> rows;
    for (int row = 0; row < fRows.size(); ++row) {
        if (fRows[row].cells.value(0) == id)
            rows << row;
    }
    return rows;
}

void TDictTable::sortById()
{
    beginResetModel();
    // Whole rows move, so marks and faults stay with their cells; the stable sort keeps rows with
    // equal ids, such as several blank ones, in their present order. Ids are compared as plain
    // strings, not in natural order.
    std::stable_sort(fRows.begin(), fRows.end(),
        [](const Row& a, const Row& b) { return a.cells.value(0) < b.cells.value(0); });
    endResetModel();
}

bool TDictTable::isMarked(int row) const { return row >= 0 && row < fRows.size() && fRows[row].marked; }

void TDictTable::setMarked(int row, bool marked)
{
    // Returns early when nothing changes, so no dataChanged is emitted.
    if (row < 0 || row >= fRows.size() || fRows[row].marked == marked)
        return;
    fRows[row].marked = marked;
    rowChanged(row);
}

bool TDictTable::anyMarked() const
{
    return std::any_of(fRows.begin(), fRows.end(), [](const Row& row) { return row.marked; });
}

QString TDictTable::fault(int row) const
{
    return row >= 0 && row < fRows.size() ? fRows[row].fault : QString();
}

void TDictTable::setFaults(const QMap<QString, QString>& faults)
{
    for (int row = 0; row < fRows.size(); ++row) {
        const QString id = fRows[row].cells.value(0);
        // The exact id is tried first, then its record key; a fault stored under "A_B" reaches the
        // row "A B". A blank id never gets a fault.
        const QString fault
            = id.isEmpty() ? QString() : faults.value(id, faults.value(DictionaryRecordKey(id)));
        // Only rows whose complaint changed are repainted.
        if (fRows[row].fault == fault)
            continue;
        fRows[row].fault = fault;
        rowChanged(row);
    }
}

int TDictTable::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(fRows.size()); }

int TDictTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fHeadings.size());
}

QVariant TDictTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= fRows.size())
        return QVariant();
    if (role == MarkedRole)
        return fRows[index.row()].marked;
    if (role == FaultRole)
        return fRows[index.row()].fault;
    // A row with no complaint falls through and gets no tooltip.
    if (role == Qt::ToolTipRole && !fRows[index.row()].fault.isEmpty())
        return fRows[index.row()].fault;
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return fRows[index.row()].cells.value(index.column());
    return QVariant();
}

bool TDictTable::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= fRows.size())
        return false;
    Row& row = fRows[index.row()];
    const QString text = value.toString();
    // Re-entering the same text reports success but does not mark the row.
    if (row.cells.value(index.column()) == text)
        return true;
    row.cells[index.column()] = text;
    row.marked = true;
    rowChanged(index.row());
    return true;
}

Qt::ItemFlags TDictTable::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant TDictTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return fHeadings.value(section);
    // Vertical headings count rows from 1.
    return QString::number(section + 1);
}

void TDictTable::rowChanged(int row)
{
    // Covers columns 0 to the last heading, so the mark and tooltip roles repaint too.
    emit dataChanged(index(row, 0), index(row, int(fHeadings.size()) - 1));
}
