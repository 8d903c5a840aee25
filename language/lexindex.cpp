#include "lexindex.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace {

// Patterns of literals and single-character sets match a fixed length; a
// candidate that cannot beat the best match so far need not be tried.
int longestMatch(const TLexem& lexem)
{
    int length = 0;
    for (const TLexBit& bit : lexem.L) {
        switch (bit.T) {
        case TLexType::lexAny:
            length += int(bit.V.size());
            break;
        case TLexType::lexSet:
            length += 1;
            break;
        case TLexType::lexNot:
            break;
        default:
            return INT_MAX;
        }
    }
    return length;
}

// The trie while it is built: children by character.
struct BuildNode {
    std::map<char16_t, int> children;
    int lexem = -1;
    int longest = 0; // the longest literal ending at or below this node
};

} // namespace

bool TLexIndex::isPlainLiteral(const TLexem& lexem)
{
    if (lexem.SOL || lexem.L.size() != 1 || lexem.L.front().T != TLexType::lexAny)
        return false;
    for (QChar c : lexem.L.front().V)
        if (c.unicode() > 255)
            return false;
    return true;
}

void TLexIndex::build(const std::vector<std::unique_ptr<TLexem>>& lexems,
    const std::array<std::vector<int>, 256>& tree, bool ignoreCase)
{
    literalFilters.clear();
    buildCandidates(anywhere, lexems, tree, ignoreCase, false);
    buildCandidates(statementStart, lexems, tree, ignoreCase, true);
    buildTrie(lexems);
    results.clear();
    for (const auto& lexem : lexems)
        results.push_back(Result { lexem->V, lexem->C });
}

TLexIndex::Candidate TLexIndex::candidateOf(const TLexem& lexem, int index, bool ignoreCase)
{
    const TLexBit& first = lexem.L.front();
    auto setOf = [ignoreCase](const TLexBit& bit) { return ignoreCase ? &bit.FoldedSet : &bit.Set; };
    Candidate candidate { &lexem, index, longestMatch(lexem), shapeGeneral, nullptr, nullptr };
    const auto& bits = lexem.L;
    if (bits.size() == 1 && first.T == TLexType::lexSet) {
        candidate.shape = shapeSet;
    } else if (bits.size() == 1 && first.T == TLexType::lexWhile) {
        candidate.shape = shapeWhile;
    } else if (bits.size() == 2 && first.T == TLexType::lexSet && bits[1].T == TLexType::lexWhile) {
        candidate.shape = shapeSetWhile;
        candidate.secondSet = setOf(bits[1]);
    }
    if (candidate.shape != shapeGeneral)
        candidate.firstSet = setOf(first);
    else
        candidate.secondSet = secondFilterOf(lexem, ignoreCase);
    return candidate;
}

// What the second character of a match must be, when the first element takes
// exactly one character (a set, a one-character literal) or is a longer
// literal, and the second is a literal or a set.
const TLexCharSet* TLexIndex::secondFilterOf(const TLexem& lexem, bool ignoreCase)
{
    const auto& bits = lexem.L;
    const TLexBit& first = bits.front();
    if (first.T == TLexType::lexAny && first.V.size() >= 2)
        return literalFilter(first.V.at(1).unicode(), ignoreCase);
    const bool takesOne = first.T == TLexType::lexSet || (first.T == TLexType::lexAny && first.V.size() == 1);
    if (!takesOne || bits.size() < 2)
        return nullptr;
    const TLexBit& second = bits[1];
    switch (second.T) {
    case TLexType::lexAny:
        return second.V.isEmpty() ? nullptr : literalFilter(second.V.at(0).unicode(), ignoreCase);
    case TLexType::lexSet:
    case TLexType::lexWhile:
        return ignoreCase ? &second.FoldedSet : &second.Set;
    default:
        return nullptr;
    }
}

// The characters of the text that a literal character matches, compared as
// the lexer compares literals (the text folded when case is ignored).
const TLexCharSet* TLexIndex::literalFilter(char16_t wanted, bool ignoreCase)
{
    if (wanted > 255)
        return nullptr;
    TLexCharSet& set = literalFilters.emplace_back();
    for (char16_t c = 0; c < 256; ++c)
        if (folded(c, ignoreCase) == wanted)
            set.add(c);
    return &set;
}

void TLexIndex::buildCandidates(CandidateTable& table, const std::vector<std::unique_ptr<TLexem>>& lexems,
    const std::array<std::vector<int>, 256>& tree, bool ignoreCase, bool withStatementStart)
{
    table.list.clear();
    for (size_t c = 0; c < tree.size(); ++c) {
        table.start[c] = int(table.list.size());
        for (int index : tree[c]) {
            const TLexem& lexem = *lexems[index];
            if (isPlainLiteral(lexem) || (lexem.SOL && !withStatementStart))
                continue;
            table.list.push_back(candidateOf(lexem, index, ignoreCase));
        }
    }
    table.start[256] = int(table.list.size());
}

void TLexIndex::buildTrie(const std::vector<std::unique_ptr<TLexem>>& lexems)
{
    std::vector<BuildNode> draft(1);
    for (size_t index = 0; index < lexems.size(); ++index) {
        const TLexem& lexem = *lexems[index];
        if (!isPlainLiteral(lexem))
            continue;
        const QString& literal = lexem.L.front().V;
        const int literalLength = int(literal.size());
        int node = 0;
        draft[0].longest = std::max(draft[0].longest, literalLength);
        for (QChar c : literal) {
            auto found = draft[node].children.find(c.unicode());
            if (found == draft[node].children.end()) {
                draft[node].children.emplace(c.unicode(), int(draft.size()));
                node = int(draft.size());
                draft.emplace_back();
            } else {
                node = found->second;
            }
            draft[node].longest = std::max(draft[node].longest, literalLength);
        }
        if (draft[node].lexem < 0)
            draft[node].lexem = int(index);
    }
    // Flatten breadth-first: the root's children fill the first kRootSpan
    // entries; every other node's children are appended as one dense block
    // when the node itself is placed.
    trie.assign(kRootSpan, Node());
    std::vector<std::pair<int, int>> placed; // (draft node, its entry in trie)
    for (const auto& [c, child] : draft[0].children)
        if (c < kRootSpan)
            placed.emplace_back(child, int(c));
    for (size_t next = 0; next < placed.size(); ++next) {
        const auto [draftIndex, entry] = placed[next];
        const BuildNode& source = draft[draftIndex];
        trie[entry].lexem = source.lexem;
        trie[entry].longest = source.longest;
        if (source.children.empty())
            continue;
        const char16_t first = source.children.begin()->first;
        const int span = int(source.children.rbegin()->first - first) + 1;
        const int block = int(trie.size());
        trie[entry].childStart = block;
        trie[entry].childSpan = std::uint16_t(span);
        trie[entry].firstChild = first;
        trie.resize(trie.size() + span);
        for (const auto& [c, child] : source.children)
            placed.emplace_back(child, block + (c - first));
    }
}
