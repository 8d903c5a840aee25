/*
 * Finds who holds a lock from the text of a user list. The text is split into lines, and the row
 * whose first word is the user number is picked. A heading line, when one is found, gives the
 * character columns of the name and the origin, and words of the row are matched to those columns
 * by position. When the heading gives nothing, the first non-numeric word becomes the name and a
 * later address-like word the origin.
 */
#include "lockholder.h"

#include "dynarray.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace {

struct TWord {
    QString text;
    // Character offset of the word in its line, used to line words up with the heading columns.
    qsizetype start = 0;
    qsizetype end() const { return start + text.size(); }
};

QList<TWord> wordsOf(const QString& line)
{
    static const QRegularExpression word(QStringLiteral("\\S+"));
    QList<TWord> words;
    for (auto it = word.globalMatch(line); it.hasNext();) {
        const auto match = it.next();
        words.append({ match.captured(), match.capturedStart() });
    }
    return words;
}

// The whole text must parse as a long long, so "12a" is not a number.
bool isNumber(const QString& text)
{
    bool numeric = false;
    text.toLongLong(&numeric);
    return numeric;
}

// The words of the user's line after the user number ("*" marks the
// asking user on some servers), or nothing when no line is that user's.
QList<TWord> rowOf(const QStringList& lines, const QString& userNumber)
{
    // A leading "*" word or "*" prefix is dropped before comparing, so "* 12 clerk" and "*12
    // clerk" both match user "12". The "12" stays as the first word.
    for (const QString& line : lines) {
        QList<TWord> words = wordsOf(line);
        if (!words.isEmpty() && words.first().text == QStringLiteral("*"))
            words.removeFirst();
        if (!words.isEmpty() && words.first().text.startsWith(QLatin1Char('*')))
            words.first().text.remove(0, 1);
        if (!words.isEmpty() && words.first().text == userNumber)
            return words;
    }
    return {};
}

// Where a heading that holds one of `titles` starts, or -1.
qsizetype columnOf(const QString& heading, std::initializer_list<const char*> titles)
{
    // Titles are tried in the order given, so "login name" is preferred to a bare "name". A match
    // at position 0 is passed over.
    for (const char* title : titles) {
        const qsizetype at = heading.indexOf(QLatin1String(title), 0, Qt::CaseInsensitive);
        if (at > 0)
            return at;
    }
    return -1;
}

// The word of the row under the column that starts at `column`.
QString wordUnder(const QList<TWord>& row, qsizetype column, qsizetype width)
{
    // A word counts when it overlaps the window from the column to width characters past it. With
    // column 10 and width 4, a word starting at 12 is taken, while one ending at 10 is not.
    for (const TWord& word : row)
        if (word.start <= column + width && word.end() > column)
            return word.text;
    return {};
}

bool looksLikeAddress(const QString& text)
{
    static const QRegularExpression address(QStringLiteral(
        "^(\\d{1,3}(\\.\\d{1,3}){3}|[0-9A-Fa-f:]*:[0-9A-Fa-f:.]+|[\\w-]+(\\.[\\w-]+)+|localhost)$"));
    return address.match(text).hasMatch();
}

QString headingOf(const QStringList& lines)
{
    for (const QString& line : lines) {
        const QList<TWord> words = wordsOf(line);
        // The heading is the first line that does not start with a number and mentions both "user"
        // and "name", so data rows are skipped.
        if (!words.isEmpty() && !isNumber(words.first().text)
            && line.contains(QLatin1String("user"), Qt::CaseInsensitive)
            && line.contains(QLatin1String("name"), Qt::CaseInsensitive))
            return line;
    }
    return {};
}

} // namespace

QString DescribeLockHolder(const QString& userNumber, const QString& userList)
{
    // Field marks split lines too, so a list whose lines were joined into one field-marked text
    // reads the same.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r|") + QString(FieldMark));
    const QStringList lines = userList.split(lineBreak);
    const QList<TWord> row = rowOf(lines, userNumber.trimmed());
    if (row.isEmpty())
        return {};
    QString name;
    QString origin;
    const QString heading = headingOf(lines);
    const qsizetype nameColumn
        = columnOf(heading, { "login name", "user name", "username", "login", "name" });
    const qsizetype originColumn
        = columnOf(heading, { "origin", "ip address", "address", "from", "host", "terminal" });
    if (nameColumn > 0)
        name = wordUnder(row, nameColumn, 4);
    if (originColumn > 0)
        origin = wordUnder(row, originColumn, 4);
    // A numeric or missing name from the heading falls back to the first non-numeric word after
    // the user number. For example, the row "5 clerk localhost" with no heading gives "clerk from
    // localhost (user number 5)".
    if (name.isEmpty() || isNumber(name)) {
        name.clear();
        for (qsizetype i = 1; i < row.size() && name.isEmpty(); ++i)
            if (!isNumber(row[i].text))
                name = row[i].text;
    }
    if (origin.isEmpty())
        for (qsizetype i = 1; i < row.size() && origin.isEmpty(); ++i)
            if (looksLikeAddress(row[i].text) && row[i].text != name)
                origin = row[i].text;
    if (name.isEmpty())
        return {};
    const QString from = origin.isEmpty() || origin == name ? QString() : QStringLiteral(" from ") + origin;
    return QStringLiteral("%1%2 (user number %3)").arg(name, from, userNumber.trimmed());
}
