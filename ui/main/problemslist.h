#pragma once

#include "checkproblem.h"

#include <QTableWidget>

// The "Problems" page beside the output: the checker's problems of the
// active source window, one row each with its line (from 1), severity and
// message. A double-click (or Enter) on a row asks to go to its line.
class TProblemsList : public QTableWidget {
    Q_OBJECT
public:
    explicit TProblemsList(QWidget* parent = nullptr);

    void showProblems(const TCheckProblems& problems);

signals:
    void goToLine(int line);
};
