#pragma once

#include <QString>
#include <QStringList>

namespace devserver {

// Keeps a flood of one log line from filling the log: a line that repeats
// the one before is written only a few times in a row; the repeats left out
// are counted in one note, written when another line comes (or after every
// many thousand of them). The server keeps one per connection thread.
class RepeatedLines {
public:
    static constexpr int kRepeatsWritten = 3;
    static constexpr qint64 kNoteEvery = 10000;

    // The lines to write for `line`: itself, nothing, or a note of the
    // repeats left out followed by it.
    QStringList admit(const QString& line);

private:
    static QString repeatNote(qint64 count);

    QString m_last;
    qint64 m_repeats = 0; // of m_last, after its first time
};

// Routes the program's log through a RepeatedLines of the calling thread.
void installRepeatLimitedLog();

} // namespace devserver
