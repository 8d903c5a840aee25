#pragma once

#include <QList>
#include <QStringList>

// Which lines of two versions of a text differ: a line is unchanged when it
// belongs to a longest common sequence of lines of both sides.
struct TLineDiff {
    QList<bool> leftChanged; // one flag per line of the left side
    QList<bool> rightChanged; // one flag per line of the right side
};

// Lines common to the start and to the end are matched first; the middle is
// matched by a longest common subsequence. A middle larger than
// `maxCells` (its line count on one side times the other) is marked changed
// as a whole rather than compared.
TLineDiff DiffLines(const QStringList& left, const QStringList& right, qsizetype maxCells = 4'000'000);
