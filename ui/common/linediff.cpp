/*
 * Computes per-line changed flags for two line lists. Every line starts marked changed, and the
 * common head and tail runs are cleared by direct comparison. Only the remaining middle goes
 * through a quadratic longest-common-subsequence table, and that step is skipped when the middle
 * exceeds maxCells.
 */
#include "linediff.h"

#include <vector>

namespace {

// Marks the matched lines of left[from, from+n) and right[from, from+m)
// through a table of common-subsequence lengths of the suffixes.
void matchMiddle(const QStringList& left, const QStringList& right, qsizetype leftFrom, qsizetype n,
    qsizetype rightFrom, qsizetype m, TLineDiff& diff)
{
    // The extra row and column of zeros keep at(i+1, j) and at(i, j+1) valid at the edges; at(i,
    // j) is the LCS length of the suffixes starting at i and j.
    std::vector<int> table(size_t((n + 1) * (m + 1)), 0);
    const auto at = [&](qsizetype i, qsizetype j) -> int& { return table[size_t(i * (m + 1) + j)]; };
    for (qsizetype i = n - 1; i >= 0; --i) {
        for (qsizetype j = m - 1; j >= 0; --j) {
            at(i, j) = left[leftFrom + i] == right[rightFrom + j] ? at(i + 1, j + 1) + 1
                                                                  : std::max(at(i + 1, j), at(i, j + 1));
        }
    }
    // Walks forward, taking equal lines as matches and otherwise stepping on the side whose
    // remaining suffix keeps the longer LCS; ties advance the left side.
    qsizetype i = 0, j = 0;
    while (i < n && j < m) {
        if (left[leftFrom + i] == right[rightFrom + j]) {
            diff.leftChanged[leftFrom + i++] = false;
            diff.rightChanged[rightFrom + j++] = false;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
}

} // namespace

TLineDiff DiffLines(const QStringList& left, const QStringList& right, qsizetype maxCells)
{
    TLineDiff diff;
    diff.leftChanged = QList<bool>(left.size(), true);
    diff.rightChanged = QList<bool>(right.size(), true);
    qsizetype head = 0;
    while (head < left.size() && head < right.size() && left[head] == right[head]) {
        diff.leftChanged[head] = diff.rightChanged[head] = false;
        ++head;
    }
    qsizetype tail = 0;
    // Bounded by the lines the head has not taken, so no line counts in both runs. For example,
    // left a,b and right a,b,b give head 2 and tail 0, leaving the right side's third line
    // changed.
    while (tail < left.size() - head && tail < right.size() - head
        && left[left.size() - 1 - tail] == right[right.size() - 1 - tail]) {
        diff.leftChanged[left.size() - 1 - tail] = diff.rightChanged[right.size() - 1 - tail] = false;
        ++tail;
    }
    const qsizetype n = left.size() - head - tail;
    const qsizetype m = right.size() - head - tail;
    // When either side of the middle is empty no table is needed, and the other side's lines
    // simply stay changed.
    if (n > 0 && m > 0 && n * m <= maxCells)
        matchMiddle(left, right, head, n, head, m, diff);
    return diff;
}
