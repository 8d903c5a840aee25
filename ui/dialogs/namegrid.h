#pragma once

#include <QTableWidget>

// A one-column grid of names that always ends with an empty row for a new
// entry. Loads from and gives back a list of names separated by single blanks.
class TNameGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TNameGrid(QWidget* parent = nullptr);

    void setNames(const QString& blankSeparated);
    // Every row but the last, joined with single blanks.
    QString names() const;

private:
    void cellEdited(int row, int column);
};
