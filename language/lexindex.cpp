#include "lexindex.h"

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
    buildCandidates(anywhere, lexems, tree, ignoreCase, false);
    buildCandidates(statementStart, lexems, tree, ignoreCase, true);
    buildTrie(lexems);
}

TLexIndex::Candidate TLexIndex::candidateOf(const TLexem& lexem, int index, bool ignoreCase)
{
    const TLexBit& first = lexem.L.front();
    const int second = first.T == TLexType::lexAny && first.V.size() >= 2 ? first.V.at(1).unicode() : -1;
    auto setOf = [ignoreCase](const TLexBit& bit) { return ignoreCase ? &bit.FoldedSet : &bit.Set; };
    Candidate candidate { &lexem, index, second, longestMatch(lexem), shapeGeneral, nullptr, nullptr };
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
    return candidate;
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
        int node = 0;
        for (QChar c : lexem.L.front().V) {
            auto found = draft[node].children.find(c.unicode());
            if (found == draft[node].children.end()) {
                draft[node].children.emplace(c.unicode(), int(draft.size()));
                node = int(draft.size());
                draft.emplace_back();
            } else {
                node = found->second;
            }
        }
        if (draft[node].lexem < 0)
            draft[node].lexem = int(index);
    }
    // Flatten: each node's children stand together, in breadth-first order,
    // as a dense range from the smallest character to the largest.
    nodes.assign(draft.size(), Node());
    childNode.clear();
    for (size_t n = 0; n < draft.size(); ++n) {
        const auto& children = draft[n].children;
        Node& node = nodes[n];
        node.lexem = draft[n].lexem;
        node.childStart = int(childNode.size());
        if (children.empty())
            continue;
        node.firstChild = children.begin()->first;
        node.childSpan = int(children.rbegin()->first - node.firstChild) + 1;
        childNode.resize(childNode.size() + node.childSpan, -1);
        for (const auto& [c, child] : children)
            childNode[node.childStart + (c - node.firstChild)] = child;
    }
    root.fill(-1);
    for (const auto& [c, child] : draft[0].children)
        if (c < root.size())
            root[c] = child;
}
