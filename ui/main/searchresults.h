#pragma once

#include <QStringList>
#include <QTableWidget>

// The "Search Results" page: one row per result line "number: text".
// Clicking a row asks to go to that line.
class TSearchResults : public QTableWidget {
    Q_OBJECT
public:
    explicit TSearchResults(QWidget* parent = nullptr);

    void showReferences(const QStringList& lines);

signals:
    void goToLine(int line);
};
