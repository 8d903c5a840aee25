#include "outline.h"

#include <QSet>

QStringList gosubTargets(const TLineTokens& tokens)
{
    QStringList targets;
    for (int i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].isWord(QLatin1String("GOSUB")))
            continue;
        // GOSUB A, or ON X GOSUB A, B, C
        for (int k = i + 1; k < tokens.size() && tokens[k].kind != TTokenKind::Comment; k += 2) {
            targets << tokens[k].text;
            if (k + 1 >= tokens.size() || tokens[k + 1].text != QLatin1String(","))
                break;
        }
    }
    return targets;
}

TOutline::TOutline(const TSourceTokens& tokens, const QStringList& lines)
    : TOutline(tokens.lines(lines))
{
}

TOutline::TOutline(const QList<TLineTokens>& lines)
{
    QSet<QString> called;
    for (int i = 0; i < lines.size(); ++i) {
        const TLineTokens& lineTokens = lines[i];
        for (const QString& target : gosubTargets(lineTokens))
            called.insert(target);
        const QString label = TSourceTokens::labelOf(lineTokens);
        if (!label.isEmpty())
            fEntries.append({ label, i, false });
    }
    for (TOutlineEntry& entry : fEntries)
        entry.subroutine = called.contains(entry.name);
}

int TOutline::entryForLine(int line) const
{
    int found = -1;
    for (int i = 0; i < fEntries.size() && fEntries[i].line <= line; ++i)
        found = i;
    return found;
}
