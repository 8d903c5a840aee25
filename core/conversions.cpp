/*
 * Reads loosely written texts as truth values and numbers: IsTrueText accepts words and non-zero
 * whole numbers, IntOf tries a strict whole number before LenientNumber and clamps into int range,
 * and IsNumericText checks for digits with at most one point.
 */
#include "conversions.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {

// A decimal whole number with an optional sign, as the platform's strict
// integer conversion accepts it.
bool wholeNumber(const QString& text, qint64& value)
{
    bool ok = false;
    value = text.toLongLong(&ok, 10);
    return ok;
}

int clampToInt(double value)
{
    // NaN gives 0 and anything beyond int's range gives the nearer end, so "99999999999" reads as
    // the largest int.
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

} // namespace

bool IsTrueText(const QString& text)
{
    const QString eightBit = QString::fromLatin1(text.toLatin1());
    if (eightBit.isEmpty())
        return false;
    const QString upper = eightBit.toUpper();
    // Whole words match in any case, but the one-letter test is case-sensitive: "yes" and "Yep"
    // are true, "yep" is false; "2" is true, "0" and "1.5" are not.
    if (upper == QLatin1String("YES") || upper == QLatin1String("TRUE") || upper == QLatin1String("ON"))
        return true;
    if (eightBit.at(0) == QLatin1Char('Y') || eightBit.at(0) == QLatin1Char('T'))
        return true;
    qint64 value = 0;
    return wholeNumber(eightBit, value) && value != 0;
}

int IntOf(const QString& text)
{
    if (text.isEmpty())
        return 0;
    qint64 value = 0;
    if (wholeNumber(text, value))
        return clampToInt(double(value));
    // A text that is not a strict whole number is floored, so "-3.7" in a locale with a '.' point
    // reads as -4.
    return clampToInt(std::floor(LenientNumber(text)));
}

double LenientNumber(const QString& text)
{
    const QLocale locale;
    const QString separator = locale.decimalPoint();
    QString collected;
    bool negative = false;
    for (qsizetype i = 0; i < text.length(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.length() ? text.at(i + 1) : QChar();
        // Only digits and the locale's decimal point are kept; '(', '-', '<' or DB anywhere make
        // the result negative, so "(1,234.50)" in a '.' locale gives -1234.5.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            collected += c;
        else if (!separator.isEmpty() && c == separator.at(0))
            collected += c;
        else if (c == QLatin1Char('(') || c == QLatin1Char('-') || c == QLatin1Char('<'))
            negative = true;
        else if ((c == QLatin1Char('D') && next == QLatin1Char('B')) || (c == QLatin1Char('d') && next == QLatin1Char('b')))
            negative = true;
    }
    if (collected.isEmpty())
        return 0;
    bool ok = false;
    double value = locale.toDouble(collected, &ok);
    if (!ok)
        return 0;
    return negative ? -value : value;
}

bool IsNumericText(QStringView text)
{
    int dots = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.')) {
            if (++dots > 1)
                return false;
        } else if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}
