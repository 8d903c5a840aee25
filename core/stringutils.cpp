/*
 * Positional string helpers that turn QString's 0-based indexes into 1-based positions, with 0 for
 * not found, plus padding, blank strings and a lookup over part of a list. Each function stands
 * alone and none keeps any state.
 */
#include "stringutils.h"

int PosAfter(const QString& pattern, const QString& text, int start)
{
    // A start below 1 searches from the first character, and a start past the end finds nothing.
    if (start < 1)
        start = 1;
    if (pattern.isEmpty() || start > text.length())
        return 0;
    // indexOf gives -1 when the pattern is absent, and the +1 turns that into 0. For "c" in
    // "abcabc" from start 4, the search begins at index 3, finds index 5 and answers 6.
    return int(text.indexOf(pattern, start - 1)) + 1;
}

int CountOccurrences(const QString& text, const QString& pattern)
{
    if (text.isEmpty() || pattern.isEmpty())
        return 0;
    int count = 0;
    // Each search resumes after the whole match, so "aa" in "aaaa" counts 2.
    for (qsizetype at = text.indexOf(pattern); at >= 0; at = text.indexOf(pattern, at + pattern.length()))
        ++count;
    return count;
}

int NthPos(const QString& text, const QString& pattern, int n)
{
    if (text.isEmpty() || pattern.isEmpty() || n <= 0)
        return 0;
    qsizetype at = -1;
    for (int i = 0; i < n; ++i) {
        // Resuming one past the previous match lets matches overlap: the 2nd "aa" in "aaa" is at
        // position 2.
        at = text.indexOf(pattern, at + 1);
        if (at < 0)
            return 0;
    }
    return int(at) + 1;
}

QString SafeCopy(const QString& text, int start, int count)
{
    // Clamping start does not shorten count: start 0 with count 3 gives the first three
    // characters.
    if (start < 1)
        start = 1;
    if (start > text.length() || count <= 0)
        return {};
    return text.mid(start - 1, count);
}

QString PadRight(const QString& text, const QString& pad, int width)
{
    if (text.length() >= width || pad.isEmpty())
        return text;
    return text + QString(width - text.length(), pad.at(0));
}

QString BlankString(int count)
{
    return count > 0 ? QString(count, QLatin1Char(' ')) : QString();
}

bool IsEmptyText(const QString& text)
{
    return text.isEmpty();
}

bool MatchesAny(const QString& text, const QStringList& list, int high)
{
    // high is capped at the last index, and a negative high checks nothing.
    const int last = qMin(high, int(list.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        if (list.at(i) == text)
            return true;
    }
    return false;
}
