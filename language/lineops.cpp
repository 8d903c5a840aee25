/*
 * Implements the shared line commands as edits in place on a list of strings, each line handled on
 * its own, except that sequence carries one counter from one marked line to the next. Trimming is
 * left to the linetext helpers, and resequence rewrites one line at a time through a private
 * helper.
 */
#include "lineops.h"

#include "linetext.h"

#include <QList>

namespace lineops {

void indent(QStringList& lines, int w)
{
    // A negative width is clamped to zero, so indent never removes text; indent(lines, 3) turns
    // "X" into "   X".
    const QString blanks(qMax(w, 0), u' ');
    for (QString& line : lines)
        line.prepend(blanks);
}

void outdent(QStringList& lines, int w)
{
    for (QString& line : lines) {
        int n = 0;
        // Stops at the first character that is not a blank, or at w: outdent by 4 on "  \tX"
        // removes the two blanks and keeps the TAB.
        while (n < w && n < line.size() && line[n] == u' ')
            ++n;
        line.remove(0, n);
    }
}

void trimFront(QStringList& lines)
{
    for (QString& line : lines)
        line = linetext::trimLeftControls(line);
}

void trimBack(QStringList& lines)
{
    for (QString& line : lines)
        line = linetext::trimRightControls(line);
}

namespace {

QString resequenceLine(const QString& line, const QString& startText, int delta)
{
    // Only the first occurrence is looked at; a line without startText, or with no digits after it
    // and its blanks, comes back unchanged.
    const qsizetype found = line.indexOf(startText);
    if (found < 0)
        return line;
    const qsizetype head = found + startText.size();
    qsizetype digits = head;
    while (digits < line.size() && line[digits] == u' ')
        ++digits;
    qsizetype end = digits;
    while (end < line.size() && line[end].unicode() >= u'0' && line[end].unicode() <= u'9')
        ++end;
    if (end == digits)
        return line;
    bool ok = false;
    // toLongLong fails on a digit run too long for 64 bits, which leaves the line as it was.
    // Worked: startText "GOTO", line "GOTO  100", delta 10 gives "GOTO110", because the blanks
    // between the text and the digits are dropped.
    const qlonglong number = line.mid(digits, end - digits).toLongLong(&ok);
    if (!ok)
        return line;  // too long to be a line number
    return line.left(head) + QString::number(number + delta) + line.mid(end);
}

}  // namespace

void resequence(QStringList& lines, const QString& startText, int delta)
{
    for (QString& line : lines)
        line = resequenceLine(line, startText, delta);
}

void sequence(QStringList& lines, const QString& marker, int starting)
{
    // An empty marker would match everywhere, so nothing is numbered.
    if (marker.isEmpty())
        return;
    qlonglong counter = starting;
    for (QString& line : lines) {
        if (!line.contains(marker))
            continue;
        // Every occurrence on one line gets the same number; with starting 10, the lines "A #",
        // "B" and "C # #" become "A 10", "B" and "C 11 11".
        line.replace(marker, QString::number(counter));
        ++counter;
    }
}

void expand(QStringList& lines, const QString& mask)
{
    QString bare;
    QList<qsizetype> wholeLineAt;  // positions in `bare` of the "$0" markers
    for (qsizetype i = 0; i < mask.size(); ++i) {
        // Only an ASCII digit after "$" makes a marker; other Unicode digits stay in the text.
        const bool marker = mask[i] == u'$' && i + 1 < mask.size() && mask[i + 1].isDigit()
            && mask[i + 1].unicode() < 128;
        if (!marker) {
            bare += mask[i];
            continue;
        }
        if (mask[i + 1] == u'0')
            wholeLineAt << bare.size();
        // Skips the digit as well, so neither character of a marker reaches bare.
        ++i;
    }
    for (QString& line : lines) {
        QString result = bare;
        // Inserting from the last position backwards keeps the earlier positions valid. Mask
        // "[$0|$0]" gives bare "[|]" with positions 1 and 2, so the line "x" becomes "[x|x]".
        for (qsizetype k = wholeLineAt.size() - 1; k >= 0; --k)
            result.insert(wholeLineAt[k], line);
        line = result;
    }
}

void prefixLines(QStringList& lines, const QString& prefix)
{
    for (QString& line : lines)
        line.prepend(prefix);
}

void stripMarker(QStringList& lines, QChar marker)
{
    for (QString& line : lines) {
        // Only blanks are stripped on either side of the markers, not TABs; "  ** text" becomes
        // "text".
        line = linetext::trimLeftBlanks(line);
        qsizetype n = 0;
        while (n < line.size() && line[n] == marker)
            ++n;
        line = linetext::trimLeftBlanks(line.mid(n));
    }
}

QString leadingNumber(const QString& line)
{
    const QString s = linetext::trimLeftBlanks(line);
    qsizetype n = 0;
    // Only ASCII digits count, so "  120 X" gives "120" and "X120" gives an empty string.
    while (n < s.size() && s[n].unicode() >= u'0' && s[n].unicode() <= u'9')
        ++n;
    return s.left(n);
}

}  // namespace lineops
