#pragma once

#include <QString>
#include <QStringList>

// Small positional string helpers. Positions are 1-based; 0 means "not found".

// First occurrence of `pattern` in `text` at or after `start`, or 0.
int PosAfter(const QString& pattern, const QString& text, int start);

// Number of non-overlapping occurrences; 0 for an empty text or pattern.
int CountOccurrences(const QString& text, const QString& pattern);

// Position of the n-th occurrence (overlapping occurrences count), or 0.
int NthPos(const QString& text, const QString& pattern, int n);

// Up to `count` characters from `start`, clipped to the text.
QString SafeCopy(const QString& text, int start, int count);

// The text padded on the right with the first character of `pad` up to
// `width`; a longer text is returned unchanged.
QString PadRight(const QString& text, const QString& pad, int width);

// `count` blanks.
QString BlankString(int count);

bool IsEmptyText(const QString& text);

// True when `text` equals (case-sensitively) one of list[0] .. list[high].
bool MatchesAny(const QString& text, const QStringList& list, int high);
