/*
 * Interns spellings: a new spelling gets the next number, and also the number of its key in the
 * folded map, where new keys are numbered in order of first sight.
 */
#include "nametable.h"

int TNameTable::intern(QStringView spelling)
{
    const int known = find(spelling);
    if (known >= 0)
        return known;
    const int name = size();
    fTexts.append(spelling.toString());
    const QStringView kept(fTexts.last());
    fBySpelling.emplace(kept, name);
    // A key already in fByFolded keeps its number, so spellings that the folded map counts as one
    // name share a folded number.
    const auto [folded, added] = fByFolded.try_emplace(kept, int(fByFolded.size()));
    fFolded.push_back(folded->second);
    return name;
}

int TNameTable::find(QStringView spelling) const
{
    const auto found = fBySpelling.find(spelling);
    return found == fBySpelling.end() ? -1 : found->second;
}
