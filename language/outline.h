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

struct TItemFacts;

class TOutline {
public:
    TOutline() = default;
    TOutline(const TSourceTokens& tokens, const QStringList& lines);
    explicit TOutline(const QList<TLineTokens>& lines);
    // From the labels and GOSUB targets of the lines' facts.
    explicit TOutline(const TItemFacts& facts);

    const QList<TOutlineEntry>& entries() const { return fEntries; }
    // The entry the caret line belongs to: the last one on or above it; -1
    // above the first.
    int entryForLine(int line) const;

private:
    QList<TOutlineEntry> fEntries;
};

// The labels that GOSUB (also ON ... GOSUB) names on one line.
QStringList gosubTargets(const TLineTokens& tokens);

// Calls `found` with the token of each label GOSUB (or ON X GOSUB A, B, C)
// names on a line.
template <typename Found> void forEachGosubTarget(const TLineTokens& tokens, Found found)
{
    for (int i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].isWord(QLatin1String("GOSUB")))
            continue;
        for (int k = i + 1; k < tokens.size() && tokens[k].kind != TTokenKind::Comment; k += 2) {
            found(tokens[k]);
            if (k + 1 >= tokens.size() || tokens[k + 1].text != QLatin1String(","))
                break;
        }
    }
}
