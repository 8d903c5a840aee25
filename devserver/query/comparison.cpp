#include "comparison.h"

#include "commandbudget.h"
#include "conversioncodes.h"

#include <QStringList>

namespace devserver {

namespace {

    int sign(int value) { return (value > 0) - (value < 0); }

    int compareText(const QString& left, const QString& right)
    {
        // One character per byte: code unit order is byte order.
        return sign(QString::compare(left, right, Qt::CaseSensitive));
    }

    int compareNumbers(const QString& left, const QString& right)
    {
        const double a = left.toDouble();
        const double b = right.toDouble();
        return (a > b) - (a < b);
    }

    // pieces[0] is anchored at the start and was checked by the caller. Each
    // piece is taken at its first place after the one before (the first
    // place leaves the most room for the rest, so no other is ever needed),
    // one piece after the other: no recursion however many there are.
    bool piecesMatchFrom(const QString& value, qsizetype valuePos, const QStringList& pieces,
        bool anchoredEnd, Qt::CaseSensitivity cs, CommandBudget* budget)
    {
        for (qsizetype piece = 1; piece < pieces.size(); ++piece) {
            if (budget)
                budget->checkpoint();
            const QString& part = pieces[piece];
            if (piece == pieces.size() - 1 && anchoredEnd) {
                if (value.size() - valuePos < part.size())
                    return false;
                return QStringView(value).sliced(value.size() - part.size()).compare(part, cs) == 0;
            }
            const qsizetype found = value.indexOf(part, valuePos, cs);
            if (found < 0)
                return false;
            valuePos = found + part.size();
        }
        return !anchoredEnd || valuePos == value.size();
    }

} // namespace

bool isNumericText(const QString& text)
{
    return IsNumericText(text);
}

int compareValues(const QString& left, const QString& right)
{
    if (isNumericText(left) && isNumericText(right))
        return compareNumbers(left, right);
    return compareText(left, right);
}

bool isBetween(const QString& value, const QString& low, const QString& high)
{
    if (isNumericText(value) && isNumericText(low) && isNumericText(high))
        return compareNumbers(low, value) <= 0 && compareNumbers(value, high) <= 0;
    return compareText(low, value) <= 0 && compareText(value, high) <= 0;
}

bool likeMatches(const QString& value, const QString& pattern, bool noCase, CommandBudget* budget)
{
    const Qt::CaseSensitivity cs = noCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QStringList pieces = pattern.split(QStringLiteral("..."));
    if (pieces.size() == 1)
        return value.compare(pattern, cs) == 0;
    // Leading fixed text must start the value; trailing fixed text must end it.
    if (!value.startsWith(pieces.first(), cs))
        return false;
    const bool anchoredEnd = !pieces.last().isEmpty();
    if (pieces.size() == 2 && anchoredEnd)
        return value.size() >= pieces[0].size() + pieces[1].size() && value.endsWith(pieces[1], cs);
    return piecesMatchFrom(value, pieces.first().size(), pieces, anchoredEnd, cs, budget);
}

int compareSortKeys(const QString& left, const QString& right, bool rightJustified)
{
    if (!rightJustified)
        return compareText(left, right);
    if (isNumericText(left) && isNumericText(right))
        return compareNumbers(left, right);
    const qsizetype width = qMax(left.size(), right.size());
    return compareText(left.rightJustified(width, u' '), right.rightJustified(width, u' '));
}

} // namespace devserver
