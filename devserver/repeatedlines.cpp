/*
 * Collapses runs of identical log lines and routes Qt's log output through that filter, one filter
 * per thread.
 */
#include "repeatedlines.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace devserver {

QString RepeatedLines::repeatNote(qint64 count)
{
    return QStringLiteral("(the line before was repeated %1 more time(s))").arg(count);
}

// Five copies of "a" followed by "b" work out like this. The first three "a" are returned, and the
// fourth and fifth give nothing. Then "b" returns a note of 2 repeats followed by "b". Inside a
// long run, every 10000 left-out repeats yield a note of 10000.
QStringList RepeatedLines::admit(const QString& line)
{
    if (line == m_last) {
        ++m_repeats;
        if (m_repeats < kRepeatsWritten)
            return { line };
        const qint64 leftOut = m_repeats - (kRepeatsWritten - 1);
        return leftOut % kNoteEvery == 0 ? QStringList { repeatNote(kNoteEvery) } : QStringList {};
    }
    QStringList out;
    const qint64 leftOut = m_repeats - (kRepeatsWritten - 1);
    if (leftOut % kNoteEvery > 0)
        out << repeatNote(leftOut % kNoteEvery);
    m_last = line;
    m_repeats = 0;
    out << line;
    return out;
}

namespace {

    void writeLimited(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        thread_local RepeatedLines lines;
        for (const QString& line : lines.admit(qFormatLogMessage(type, context, message)))
            std::fprintf(stderr, "%s\n", qPrintable(line));
        if (type == QtFatalMsg)
            std::abort();
    }

} // namespace

void installRepeatLimitedLog() { qInstallMessageHandler(writeLimited); }

} // namespace devserver
