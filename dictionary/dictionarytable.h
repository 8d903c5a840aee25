#pragma once

#include "dictionarypages.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMap>
#include <QStringList>

// The rows of one page of the dictionary editor: one row of cells per item,
// each with a modified mark. Editing a cell marks its row; the save clears
// the mark of each row it wrote.
class TDictTable : public QAbstractTableModel {
    Q_OBJECT
public:
    // data() answers true under this role for a marked row.
    static constexpr int MarkedRole = Qt::UserRole + 1;
    // data() answers the compiler's complaint about the row's item under
    // this role (and as its tooltip); empty when it has none.
    static constexpr int FaultRole = Qt::UserRole + 2;

    explicit TDictTable(TDictPage page, QObject* parent = nullptr);

    TDictPage page() const { return fPage; }

    void clear();
    // Appends a row; answers its number.
    int appendRow(const QStringList& cells);
    void setRowCells(int row, const QStringList& cells);
    QStringList rowCells(int row) const;
    QString rowId(int row) const;
    // Every row whose first cell is that id.
    QList<int> rowsWithId(const QString& id) const;
    // Orders the rows by their first cell.
    void sortById();

    bool isMarked(int row) const;
    void setMarked(int row, bool marked);
    bool anyMarked() const;

    // The last compile's complaint about the row's item; rows keep theirs
    // through sorting and lose them with setFaults.
    QString fault(int row) const;
    // Every row takes the complaint about its id (or its record key) from
    // `faults`, and loses the one it had when there is none.
    void setFaults(const QMap<QString, QString>& faults);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        QStringList cells;
        bool marked = false;
        QString fault;
    };
    void rowChanged(int row);

    TDictPage fPage;
    QStringList fHeadings;
    QList<Row> fRows;
};
