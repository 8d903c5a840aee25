#pragma once

#include "sourcetokens.h"

#include <QList>
#include <QStringList>

// The labels of a program in text order, for the editor's outline. A label is
// the label token a line starts with (a label-like text in a string or a
// comment is none); it is an internal subroutine when a GOSUB, outside
// strings and comments, names it.
struct TOutlineEntry {
    QString name;
    int line = 0;
    bool subroutine = false;
    bool operator==(const TOutlineEntry&) const = default;
};

class TOutline {
public:
    TOutline() = default;
    TOutline(const TSourceTokens& tokens, const QStringList& lines);
    explicit TOutline(const QList<TLineTokens>& lines);

    const QList<TOutlineEntry>& entries() const { return fEntries; }
    // The entry the caret line belongs to: the last one on or above it; -1
    // above the first.
    int entryForLine(int line) const;

private:
    QList<TOutlineEntry> fEntries;
};

// The labels that GOSUB (also ON ... GOSUB) names on one line.
QStringList gosubTargets(const TLineTokens& tokens);
