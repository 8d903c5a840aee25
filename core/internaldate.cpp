/*
 * Converts between texts, Qt dates and times, and the server's day and second counts. ParseDate
 * tries the "day month-name year" form first and the locale's short date second. Each helper
 * answers nothing instead of raising, so ParseDate raises only when both fail. Years written with
 * fewer than four digits go through FourDigitYear on both paths.
 */
#include "internaldate.h"

#include "conversionerror.h"
#include "dynarray.h"
#include "stringutils.h"

#include <QLocale>
#include <optional>

namespace {

// Day 0 of the internal count, so 1 January 1968 is day 1 and earlier dates are negative.
const QDate InternalDayZero(1967, 12, 31);

int wholeNumberOrThrow(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw TConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

int monthOfName(const QString& upperName)
{
    static const char* const names[] = { "JAN", "FEB", "MAR", "APR", "MAY", "JUN",
        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC" };
    const QString prefix = upperName.left(3);
    for (int i = 0; i < 12; ++i) {
        // Only the first three letters count, so "JANUARY" and "JAN" both give 1. A shorter or
        // unknown name gives 0.
        if (prefix == QLatin1String(names[i]))
            return i + 1;
    }
    return 0;
}

// The "day month-name year" form; nothing when the text is not in it or the
// date does not exist.
std::optional<QDate> monthNameDate(const QString& text)
{
    const QString upper = text.toUpper();
    if (!upper.contains(QLatin1Char(' ')))
        return std::nullopt;
    try {
        int pos = 1;
        const QString blank = QStringLiteral(" ");
        // Tokens are split at single blanks. A doubled blank gives an empty token, which fails one
        // of the reads and so yields nothing.
        const int day = wholeNumberOrThrow(ScanToken(upper, pos, blank));
        const int month = monthOfName(ScanToken(upper, pos, blank));
        const int year = FourDigitYear(ScanToken(upper, pos, blank));
        if (month == 0)
            return std::nullopt;
        const QDate date(year, month, day);
        if (!date.isValid())
            return std::nullopt;
        return date;
    } catch (const TConversionError&) {
        return std::nullopt;
    }
}

// The locale's short date form; a two-digit year is widened as
// FourDigitYear does, and a four-digit year is accepted where the form has
// two.
std::optional<QDate> localeShortDate(const QString& text)
{
    const QLocale locale;
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    QDate date = locale.toDate(text, shortFormat);
    if (date.isValid() && !shortFormat.contains(QLatin1String("yyyy")) && shortFormat.contains(QLatin1String("yy")))
        date = date.addYears(FourDigitYear(QString::number(date.year() % 100)) - date.year());
    if (!date.isValid() && !shortFormat.contains(QLatin1String("yyyy"))) {
        QString longYear = shortFormat;
        // A short format with only "yy" also accepts a four-digit year: "dd/MM/yy" is retried as
        // "dd/MM/yyyy".
        date = locale.toDate(text, longYear.replace(QLatin1String("yy"), QLatin1String("yyyy")));
    }
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

int FourDigitYear(const QString& text)
{
    return FourDigitYear(text, QDate::currentDate().year());
}

int FourDigitYear(const QString& text, int currentYear)
{
    const int n = wholeNumberOrThrow(text);
    if (n >= 1000)
        return n;
    if (n < 100)
        return n + 2000 > currentYear + 50 ? n + 1900 : n + 2000;
    if (n <= 500)
        return n + 2000;
    return n + 1000;
}

QDate ParseDate(const QString& text)
{
    if (text.isEmpty())
        throw TConversionError(QStringLiteral("Not a valid date"));
    if (const auto date = monthNameDate(text))
        return *date;
    if (const auto date = localeShortDate(text))
        return *date;
    throw TConversionError(QStringLiteral("'%1' is not a valid date").arg(text));
}

int DateToInternal(const QDate& date)
{
    return int(InternalDayZero.daysTo(date));
}

int DateToInternal(const QDateTime& dateTime)
{
    return DateToInternal(dateTime.date());
}

int TimeToInternal(const QTime& time)
{
    // The integer division drops milliseconds.
    return time.isValid() ? time.msecsSinceStartOfDay() / 1000 : 0;
}

int TimeToInternal(const QDateTime& dateTime)
{
    return TimeToInternal(dateTime.time());
}

QDate InternalToDate(int internalDate)
{
    return InternalDayZero.addDays(internalDate);
}

QTime InternalToTime(int internalTime)
{
    // Wraps into 0..86399, also for negative input: -1 gives 86399 (23:59:59) and 86400 gives 0.
    const int seconds = ((internalTime % 86400) + 86400) % 86400;
    return QTime(0, 0).addSecs(seconds);
}

QString FormatInternalDate(int internalDate)
{
    return QLocale().toString(InternalToDate(internalDate), QLocale::ShortFormat);
}

QString FormatInternalTime(int internalTime)
{
    return QLocale().toString(InternalToTime(internalTime), QLocale::ShortFormat);
}
