/*
 * Orders names by splitting each into alternating runs of digits and non-digits and comparing them
 * run by run. NaturalLess breaks ties by plain text, and NaturallySorted applies it with a stable
 * sort.
 */
#include "naturalorder.h"

#include <algorithm>

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int runEnd(const QString& text, int from)
{
    const bool digits = isDigit(text[from]);
    int end = from;
    while (end < text.size() && isDigit(text[end]) == digits)
        ++end;
    return end;
}

// Two runs of digits by their value: leading zeros dropped, then the longer
// is the larger, then digit by digit.
int compareNumbers(QStringView a, QStringView b)
{
    // The last zero is kept, so "000" compares as "0", and "007" against "7" is then equal.
    while (a.size() > 1 && a.front() == u'0')
        a = a.mid(1);
    while (b.size() > 1 && b.front() == u'0')
        b = b.mid(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

int compareNaturally(const QString& a, const QString& b)
{
    int i = 0;
    int j = 0;
    while (i < a.size() && j < b.size()) {
        const int endA = runEnd(a, i);
        const int endB = runEnd(b, j);
        const QStringView runA = QStringView(a).mid(i, endA - i);
        const QStringView runB = QStringView(b).mid(j, endB - j);
        // A digit run against a text run compares as text.
        const bool numbers = isDigit(a[i]) && isDigit(b[j]);
        const int order = numbers ? compareNumbers(runA, runB) : runA.compare(runB);
        if (order != 0)
            return order;
        i = endA;
        j = endB;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return 0;
}

} // namespace

bool NaturalLess(const QString& a, const QString& b)
{
    const int order = compareNaturally(a, b);
    // Plain text decides ids of equal value, so "007" sorts before "7".
    return order != 0 ? order < 0 : a < b;
}

QStringList NaturallySorted(QStringList names)
{
    std::stable_sort(names.begin(), names.end(), NaturalLess);
    return names;
}
