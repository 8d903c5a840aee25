#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// One record laid out as a table: column c is field c, row r is value r of
// that field. Sub-values stay inside the cell text with their marks.
//
// Loading and rebuilding agree: every column gives one field, so trailing
// empty fields are kept; within a column the values after the last
// non-empty cell are dropped, so trailing empty values go. The table always
// has at least one column and one row, so that there is a cell to type into;
// an empty table rebuilds to the empty record.
//
// Every change made through setData or the structure operations can be
// undone and redone; each raises edited().
class TRecordGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TRecordGridModel(QObject* parent = nullptr);

    // Lays the record out; forgets the undo history.
    void setRecord(const QString& record);
    // The record rebuilt from the cells.
    QString record() const;

    QString cell(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Over the columns the field's name where one is known, else "Field n"
    // (always the tooltip); the value numbers beside the rows.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Names for the columns by field number (from 1), such as the file's
    // dictionary gives them.
    void setFieldNames(const QMap<int, QString>& names);

    // Structure: a field (column) or a value row before the given one, or at
    // the end. Deleting keeps at least one column and one row; false when
    // nothing was deleted.
    void insertField(int before);
    void appendField();
    bool deleteField(int column);
    void insertValueRow(int before);
    void appendValueRow();
    bool deleteValueRow(int row);
    // Appends rows until row `row` (0-based) exists.
    void ensureRow(int row);

    bool canUndo() const { return !fUndo.isEmpty(); }
    bool canRedo() const { return !fRedo.isEmpty(); }
    bool undo();
    bool redo();

signals:
    void edited();

private:
    using Cells = QList<QStringList>; // one list of values per column
    QMap<int, QString> fFieldNames;

    void replaceCells(const Cells& cells);
    void remember();
    void changed();

    Cells fColumns;
    QList<Cells> fUndo;
    QList<Cells> fRedo;
};
