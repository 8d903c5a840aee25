/*
 * Converts a grid cell's stored text to what the editor beside the grid shows, and back, through
 * the internal date and time conversions. Text cells pass through unchanged both ways.
 */
#include "gridvalueformat.h"

#include "conversionerror.h"
#include "conversions.h"
#include "internaldate.h"

#include <QLocale>
#include <QTime>

namespace {

// The locale's own formats first, then the common clock forms.
QTime parseTime(const QString& text)
{
    const QLocale locale;
    const QString trimmed = text.trimmed();
    for (const QString& format : { locale.timeFormat(QLocale::ShortFormat),
             locale.timeFormat(QLocale::LongFormat), QStringLiteral("H:mm:ss"), QStringLiteral("H:mm") }) {
        const QTime time = locale.toTime(trimmed, format);
        if (time.isValid())
            return time;
    }
    return QTime();
}

} // namespace

QString ShowValueAs(const QString& stored, TShowAs as)
{
    const int number = IntOf(stored);
    // A stored "0", a negative number or a text that does not read as a number shows as it is.
    if (as == TShowAs::Text || number <= 0)
        return stored;
    return as == TShowAs::Date ? FormatInternalDate(number) : FormatInternalTime(number);
}

bool StoredValueOf(const QString& typed, TShowAs as, QString& stored)
{
    if (typed.isEmpty() || as == TShowAs::Text) {
        stored = typed;
        return true;
    }
    if (as == TShowAs::Time) {
        const QTime time = parseTime(typed);
        if (!time.isValid())
            return false;
        // Example: "9:30" matches H:mm and is stored as 34200, the seconds since midnight.
        stored = QString::number(TimeToInternal(time));
        return true;
    }
    try {
        stored = QString::number(DateToInternal(ParseDate(typed)));
        return true;
    } catch (const TConversionError&) {
        return false;
    }
}
