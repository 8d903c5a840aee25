/*
 * Converts MultiValue values between internal and display form by conversion code.
 * OutputConversion and InputConversion trim and upper-case the code, then eachValue splits the
 * text at the marks and hands each piece to outputOne or inputOne, which choose the date, time,
 * case or masked-decimal helper by the code's prefix. Output gives back a piece it cannot convert
 * unchanged; input reports failure instead, and one bad piece fails the whole text.
 */
#include "conversioncodes.h"

#include "dynarray.h"
#include "internaldate.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <cmath>

namespace {

const char* const kMonths[]
    = { "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC" };

struct DateCode {
    int yearDigits = 4;
    QChar separator; // null: "dd MMM yyyy"
    bool european = false;
};

// Reads the code after its first letter: an optional E, one digit (only 2 means two-digit years),
// then a separator only if it directly follows. "D2/" gives 2 digits and '/', "DE4-" European
// order, 4 digits and '-', and "D" or "D2" the named form.
DateCode parseDateCode(const QString& code)
{
    DateCode d;
    qsizetype i = 1;
    if (i < code.size() && code[i] == u'E') {
        d.european = true;
        ++i;
    }
    if (i < code.size() && code[i].isDigit()) {
        d.yearDigits = code[i].digitValue() == 2 ? 2 : 4;
        ++i;
    }
    if (i < code.size() && !code[i].isLetterOrNumber())
        d.separator = code[i];
    return d;
}

QString formatDate(const QDate& date, const DateCode& d)
{
    // 5 March 2024 becomes "03/05/24" with D2/, "05/03/24" with DE2/ and "05 MAR 2024" with D.
    const QString year = d.yearDigits == 2 ? QString::number(date.year() % 100).rightJustified(2, u'0')
                                           : QString::number(date.year());
    const QString day = QString::number(date.day()).rightJustified(2, u'0');
    if (d.separator.isNull())
        return day + u' ' + QLatin1String(kMonths[date.month() - 1]) + u' ' + year;
    const QString month = QString::number(date.month()).rightJustified(2, u'0');
    const QString first = d.european ? day : month;
    const QString second = d.european ? month : day;
    return first + d.separator + second + d.separator + year;
}

int fullYear(int year, int digits)
{
    if (digits > 2)
        return year;
    // Two-digit years pivot at 30: "29" reads as 2029 and "30" as 1930; a longer year stays as
    // written.
    return year < 30 ? 2000 + year : 1900 + year;
}

// Accepts the named form ("5 MAR 2024", "05-March-24", "5MAR24") or three numbers split by any
// non-digit, whatever separator the code holds; the year's digit count comes from the text, not
// from the code.
std::optional<QDate> parseDate(const QString& text, const DateCode& d)
{
    static const QRegularExpression named(
        QStringLiteral("^(\\d{1,2})[ -]?([A-Za-z]{3})[A-Za-z]*[ -]?(\\d{2,4})$"));
    static const QRegularExpression numeric(QStringLiteral("^(\\d{1,2})\\D(\\d{1,2})\\D(\\d{2,4})$"));
    const QString t = text.trimmed();
    if (auto m = named.match(t); m.hasMatch()) {
        const QString mon = m.captured(2).toUpper();
        for (int i = 0; i < 12; ++i) {
            if (mon == QLatin1String(kMonths[i])) {
                QDate date(
                    fullYear(m.captured(3).toInt(), int(m.captured(3).size())), i + 1, m.captured(1).toInt());
                // An impossible day such as 31 FEB fails through QDate's validity check.
                return date.isValid() ? std::optional(date) : std::nullopt;
            }
        }
        return std::nullopt;
    }
    if (auto m = numeric.match(t); m.hasMatch()) {
        int month = m.captured(1).toInt();
        int day = m.captured(2).toInt();
        // Numbers are read month first and the European flag swaps them, so "05/03/2024" is 5
        // March with DE and 3 May without.
        if (d.european)
            std::swap(month, day);
        QDate date(fullYear(m.captured(3).toInt(), int(m.captured(3).size())), month, day);
        return date.isValid() ? std::optional(date) : std::nullopt;
    }
    return std::nullopt;
}

QString formatTime(int seconds, const QString& code)
{
    const bool withSeconds = code.contains(u'S');
    const bool twelveHour = code.contains(u'H');
    // Wraps any count into one day: -60 becomes 86340, shown as 23:59.
    seconds = ((seconds % 86400) + 86400) % 86400;
    int hours = seconds / 3600;
    const int minutes = seconds / 60 % 60;
    QString suffix;
    if (twelveHour) {
        // With H, hour 0 shows as 12AM and 13:05 as 01:05PM, the suffix joined without a blank.
        suffix = hours >= 12 ? QStringLiteral("PM") : QStringLiteral("AM");
        hours = hours % 12 == 0 ? 12 : hours % 12;
    }
    QString out = QString::number(hours).rightJustified(2, u'0') + u':'
        + QString::number(minutes).rightJustified(2, u'0');
    if (withSeconds)
        out += u':' + QString::number(seconds % 60).rightJustified(2, u'0');
    return out + suffix;
}

std::optional<QString> parseTime(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int hours = m.captured(1).toInt();
    const QString half = m.captured(4).toUpper();
    // "1:30 PM" gives 13 hours, so 48600 seconds; "12:00 AM" gives hour 0; a missing seconds part
    // reads as 0.
    if (half == u"PM" && hours < 12)
        hours += 12;
    if (half == u"AM" && hours == 12)
        hours = 0;
    const int total = hours * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt();
    return QString::number(total);
}

int scaleOf(const QString& code)
{
    // MD2, MR2, MD25 (the first digit is the number of decimals shown).
    return code.size() > 2 && code[2].isDigit() ? code[2].digitValue() : 0;
}

// A comma among the code's options ("MD2,") groups the thousands.
bool groupsThousands(const QString& code) { return code.indexOf(u',', 2) >= 0; }

// "1234567.89" becomes "1,234,567.89"; the sign stays in front.
QString withThousands(const QString& number)
{
    const int signLength = number.startsWith(u'-') ? 1 : 0;
    int point = int(number.indexOf(u'.'));
    if (point < 0)
        point = int(number.size());
    QString out = number;
    // Commas go in from the point leftwards, so the earlier positions stay valid, and never
    // straight after the sign: "-1234567.89" gets them at 5, then at 2.
    for (int at = point - 3; at > signLength; at -= 3)
        out.insert(at, u',');
    return out;
}

// The thousands separators that withThousands writes, taken out again:
// "1,234.56" reads as "1234.56". Commas anywhere else make the text invalid,
// so that "1,2" is never read as 12.
std::optional<QString> withoutThousands(const QString& text)
{
    if (!text.contains(u','))
        return text;
    const int signLength = (text.startsWith(u'-') || text.startsWith(u'+')) ? 1 : 0;
    int point = int(text.indexOf(u'.'));
    if (point < 0)
        point = int(text.size());
    // Only the whole part is split: "+1,234.5" gives groups 1 and 234 and becomes "+1234.5", while
    // "1234,567" and ",123" fail on their first group.
    const QStringList groups = text.mid(signLength, point - signLength).split(u',');
    if (groups.first().isEmpty() || groups.first().size() > 3)
        return std::nullopt;
    for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3)
            return std::nullopt;
    if (text.indexOf(u',', point) >= 0)
        return std::nullopt;
    return text.left(signLength) + groups.join(QString()) + text.mid(point);
}

QString formatScaled(const QString& value, const QString& code)
{
    if (!IsNumericText(value))
        return value;
    const int scale = scaleOf(code);
    // The stored value is in units of the scale: "123456" with MD2 shows 1234.56, and with "MD2,"
    // 1,234.56.
    const double number = value.toDouble() / std::pow(10.0, scale);
    const QString text = QString::number(number, 'f', scale);
    return groupsThousands(code) ? withThousands(text) : text;
}

QString convertCase(const QString& value, const QString& code)
{
    if (code == u"MCU")
        return value.toUpper();
    if (code == u"MCL")
        return value.toLower();
    if (code == u"MCT") {
        QString out = value.toLower();
        bool start = true;
        // MCT capitalises each letter that follows a character that is neither letter nor digit:
        // "o'neil mc-donald" becomes "O'Neil Mc-Donald", while "3rd" stays as it is.
        for (QChar& c : out) {
            if (start && c.isLetter())
                c = c.toUpper();
            start = !c.isLetterOrNumber();
        }
        return out;
    }
    return value;
}

QString outputOne(const QString& value, const QString& code)
{
    // An empty piece stays empty for every code, so empty values between marks come through both
    // directions.
    if (value.isEmpty())
        return value;
    // Any code starting with D is a date, read as a whole number of days; a value that is not one,
    // or gives no valid date, comes back unchanged.
    if (code.startsWith(u'D')) {
        bool ok = false;
        const int days = value.toInt(&ok);
        const QDate date = ok ? InternalToDate(days) : QDate();
        return date.isValid() ? formatDate(date, parseDateCode(code)) : value;
    }
    if (code.startsWith(QLatin1String("MT"))) {
        bool ok = false;
        const int seconds = value.toInt(&ok);
        return ok ? formatTime(seconds, code) : value;
    }
    if (code.startsWith(QLatin1String("MC")))
        return convertCase(value, code);
    if (code.startsWith(QLatin1String("MD")) || code.startsWith(QLatin1String("MR")))
        return formatScaled(value, code);
    return value;
}

std::optional<QString> inputOne(const QString& value, const QString& code)
{
    if (value.isEmpty())
        return value;
    if (code.startsWith(u'D')) {
        const auto date = parseDate(value, parseDateCode(code));
        if (!date)
            return std::nullopt;
        return QString::number(DateToInternal(*date));
    }
    if (code.startsWith(QLatin1String("MT")))
        return parseTime(value);
    if (code.startsWith(QLatin1String("MC")))
        return convertCase(value, code);
    if (code.startsWith(QLatin1String("MD")) || code.startsWith(QLatin1String("MR"))) {
        // Input takes the thousands separators out, then scales up: "1,234.56" with MD2 gives
        // 123456.
        const std::optional<QString> plain = withoutThousands(value);
        if (!plain || !IsNumericText(*plain))
            return std::nullopt;
        const double scaled = plain->toDouble() * std::pow(10.0, scaleOf(code));
        // Values from 9.0e18 up are refused, so the rounding stays within the 64-bit range.
        if (std::fabs(scaled) >= 9.0e18)
            return std::nullopt;
        return QString::number(std::llround(scaled));
    }
    return value;
}

// Applies `one` to every value and sub-value, keeping the marks.
template <typename Fn> QString eachValue(const QString& text, Fn one)
{
    QString out;
    QString current;
    // Each mark closes the piece before it and is copied back after the converted piece; the text
    // after the last mark, empty when the text ends on a mark, is converted too.
    for (QChar c : text) {
        if (c == FieldMark || c == ValueMark || c == SubValueMark) {
            out += one(current) + c;
            current.clear();
        } else {
            current += c;
        }
    }
    return out + one(current);
}

} // namespace

bool IsNumericText(const QString& text)
{
    // "-12.5" and "+7" pass; ".", "+", the empty text, "1.2.3" and "1e5" fail, since at least one
    // digit is needed.
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    bool digit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

bool IsKnownConversion(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    // Any D, MT, MD or MR prefix counts, but of the MC codes only MCU, MCL and MCT, the ones
    // convertCase changes.
    return c.startsWith(u'D') || c.startsWith(QLatin1String("MT")) || c == QLatin1String("MCU")
        || c == QLatin1String("MCL") || c == QLatin1String("MCT") || c.startsWith(QLatin1String("MD"))
        || c.startsWith(QLatin1String("MR"));
}

QString OutputConversion(const QString& value, const QString& code)
{
    const QString c = code.trimmed().toUpper();
    // An empty code returns the value without splitting it at its marks.
    if (c.isEmpty())
        return value;
    return eachValue(value, [&](const QString& v) { return outputOne(v, c); });
}

std::optional<QString> InputConversion(const QString& value, const QString& code)
{
    const QString c = code.trimmed().toUpper();
    if (c.isEmpty())
        return value;
    bool failed = false;
    // Every piece is still converted after a failure, a failed piece keeping its text, but the
    // flag then discards the whole result.
    QString out = eachValue(value, [&](const QString& v) {
        const auto converted = inputOne(v, c);
        failed = failed || !converted;
        return converted.value_or(v);
    });
    if (failed)
        return std::nullopt;
    return out;
}
