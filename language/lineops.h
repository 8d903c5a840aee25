#pragma once

#include <QString>
#include <QStringList>

// The line commands that every language shares, on a list of lines (the
// selected range of an editor).
namespace lineops {

// w blanks before every line.
void indent(QStringList& lines, int w);
// At most w leading blanks removed from every line; a TAB or any other
// character stops the removal.
void outdent(QStringList& lines, int w);
// Leading / trailing blanks and control characters removed.
void trimFront(QStringList& lines);
void trimBack(QStringList& lines);
// On lines holding `startText`: the number that follows its first
// occurrence (after blanks, which are dropped) gets `delta` added.
void resequence(QStringList& lines, const QString& startText, int delta);
// Every line holding `marker` gets each occurrence replaced by a counter that
// starts at `starting` and counts the numbered lines.
void sequence(QStringList& lines, const QString& marker, int starting);
// Every line is put into the mask: each "$0" becomes the whole line; "$1" to
// "$9" are removed and insert nothing; a "$" without a digit stays as it is.
void expand(QStringList& lines, const QString& mask);

// `prefix` put before every line.
void prefixLines(QStringList& lines, const QString& prefix);
// Leading blanks, then every leading `marker`, then leading blanks again
// removed from every line.
void stripMarker(QStringList& lines, QChar marker);
// The run of decimal digits at the start of the line without its leading
// blanks; empty when it starts otherwise.
QString leadingNumber(const QString& line);

}  // namespace lineops
