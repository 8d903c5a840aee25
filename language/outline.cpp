#include "outline.h"

#include "foldednames.h"

namespace {

// Calls `found` with each label GOSUB (or ON X GOSUB A, B, C) names on a
// line.
template <typename Found> void forEachGosubTarget(const TLineTokens& tokens, Found found)
{
    for (int i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].isWord(QLatin1String("GOSUB")))
            continue;
        for (int k = i + 1; k < tokens.size() && tokens[k].kind != TTokenKind::Comment; k += 2) {
            found(tokens[k].text);
            if (k + 1 >= tokens.size() || tokens[k + 1].text != QLatin1String(","))
                break;
        }
    }
}

} // namespace

QStringList gosubTargets(const TLineTokens& tokens)
{
    QStringList targets;
    forEachGosubTarget(tokens, [&targets](const QString& target) { targets << target; });
    return targets;
}

TOutline::TOutline(const TSourceTokens& tokens, const QStringList& lines)
    : TOutline(tokens.lines(lines))
{
}

TOutline::TOutline(const QList<TLineTokens>& lines)
{
    foldednames::ExactSet called; // views of the token texts, which outlive the loop
    for (int i = 0; i < lines.size(); ++i) {
        const TLineTokens& lineTokens = lines[i];
        forEachGosubTarget(lineTokens, [&called](const QString& target) { called.insert(QStringView(target)); });
        const QString label = TSourceTokens::labelOf(lineTokens);
        if (!label.isEmpty())
            fEntries.append({ label, i, false });
    }
    for (TOutlineEntry& entry : fEntries)
        entry.subroutine = called.count(QStringView(entry.name)) > 0;
}

int TOutline::entryForLine(int line) const
{
    int found = -1;
    for (int i = 0; i < fEntries.size() && fEntries[i].line <= line; ++i)
        found = i;
    return found;
}
