/*
 * Finds parts of records split by the mark characters and walks delimited text token by token,
 * with 1-based positions. ExtractDyn narrows one index range level by level (field, then value,
 * then sub-value) through narrowToPart, and copies only the final range.
 */
#include "dynarray.h"

namespace {

// Narrows [start, end) (0-based, end exclusive) to the `number`-th part
// delimited by `mark`; false when there are fewer parts.
bool narrowToPart(const QString& record, QChar mark, int number, qsizetype& start, qsizetype& end)
{
    // Skips number − 1 marks. A mark found past `end` lies outside the enclosing level, so the
    // part does not exist.
    for (int i = 1; i < number; ++i) {
        const qsizetype found = record.indexOf(mark, start);
        if (found < 0 || found > end)
            return false;
        start = found + 1;
    }
    const qsizetype next = record.indexOf(mark, start);
    if (next >= 0 && next < end)
        end = next;
    return true;
}

} // namespace

// Example: for a FieldMark b ValueMark c, field 2 value 2 moves start past the field mark, then
// past the value mark, and returns "c".
QString ExtractDyn(const QString& record, int field, int value, int subValue)
{
    if (record.isEmpty())
        return {};
    qsizetype start = 0;
    qsizetype end = record.length();
    if (!narrowToPart(record, FieldMark, field, start, end))
        return {};
    if (value > 0 && !narrowToPart(record, ValueMark, value, start, end))
        return {};
    if (subValue > 0 && !narrowToPart(record, SubValueMark, subValue, start, end))
        return {};
    if (start > end)
        return {};
    return record.mid(start, end - start);
}

int CountDelimited(const QString& text, QChar delimiter)
{
    if (text.isEmpty())
        return 0;
    return int(text.count(delimiter)) + 1;
}

QString FieldRange(const QString& text, const QString& delimiter, int first, int count)
{
    if (count <= 0 || delimiter.isEmpty())
        return {};
    const QChar delim = delimiter.at(0);
    qsizetype start = 0;
    for (int passed = 0; passed < first - 1; ++passed) {
        const qsizetype found = text.indexOf(delim, start);
        if (found < 0)
            return {};
        start = found + 1;
    }
    qsizetype end = start;
    for (int passed = 0; passed < count; ++passed) {
        const qsizetype found = text.indexOf(delim, end);
        if (found < 0)
            return text.mid(start);
        end = found + 1;
    }
    // The last delimiter passed is dropped: "a,b,c,d" with first 2 and count 2 gives start 2 and
    // end 6, and so "b,c".
    return text.mid(start, end - 1 - start);
}

QString ScanToken(const QString& text, int& pos, const QString& delimiter)
{
    if (text.isEmpty() || pos > text.length()) {
        pos = int(text.length()) + 1;
        return {};
    }
    if (pos <= 0)
        pos = 1;
    const qsizetype from = pos - 1;
    const qsizetype found = delimiter.length() == 1 ? text.indexOf(delimiter.at(0), from) : -1;
    if (found < 0) {
        pos = int(text.length()) + 1;
        return text.mid(from);
    }
    // found + 2 turns the 0-based delimiter index into the 1-based position after it: "ab;cd" from
    // 1 gives "ab" and pos 4.
    pos = int(found) + 2;
    return text.mid(from, found - from);
}
