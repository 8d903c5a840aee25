/*
 * Builds the outline from line facts: each label fact becomes an entry in line order, and a label
 * is marked as a subroutine when a GOSUB fact anywhere in the item names the same spelling. The
 * token constructors only produce those facts first, and entryForLine scans the entries in line
 * order.
 */
#include "outline.h"

#include "linefacts.h"

QStringList gosubTargets(const TLineTokens& tokens)
{
    QStringList targets;
    forEachGosubTarget(tokens, [&targets](const TSourceToken& target) { targets << target.text; });
    return targets;
}

TOutline::TOutline(const TSourceTokens& tokens, const QStringList& lines)
    : TOutline(tokens.lines(lines))
{
}

// The facts the outline reads come from the tokens alone: the lines' texts
// may stay empty.
TOutline::TOutline(const QList<TLineTokens>& lines)
    : TOutline(TItemFacts(QStringList(lines.size()), lines))
{
}

TOutline::TOutline(const TItemFacts& facts)
{
    // Indexed by spelling, not by folded number, so a GOSUB naming abc does not mark a label
    // written ABC.
    std::vector<char> called(size_t(facts.names.size()), 0); // by spelling
    std::vector<int> labels; // the spelling of each entry
    for (int i = 0; i < int(facts.lines.size()); ++i)
        for (const TLineFacts::Fact& fact : facts.lines[size_t(i)].facts) {
            if (fact.kind == TLineFacts::Kind::Gosub)
                called[size_t(fact.name)] = 1;
            else if (fact.kind == TLineFacts::Kind::Label) {
                fEntries.append({ facts.names.text(fact.name), i, false });
                labels.push_back(fact.name);
            }
        }
    // A GOSUB may come after its label's line, so the marks are set only once every line has been
    // read.
    for (qsizetype i = 0; i < fEntries.size(); ++i)
        fEntries[i].subroutine = called[size_t(labels[size_t(i)])] != 0;
}

int TOutline::entryForLine(int line) const
{
    int found = -1;
    // Stops at the first entry below the line, which relies on the entries being in line order.
    for (int i = 0; i < fEntries.size() && fEntries[i].line <= line; ++i)
        found = i;
    return found;
}
