#pragma once

#include "lexem.h"

#include <array>
#include <climits>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

// The lookup tables the lexer matches with, compiled from its patterns in
// compact arrays so that finding the candidates for a position touches little
// memory:
// - per first character, the patterns that are not one plain literal, in the
//   order added, each with what rules it out at once; once for the start of
//   a statement (all of them) and once for elsewhere (those without "^");
// - a trie of the plain literals (keywords, operators): one walk along the
//   text finds every literal that matches there.
class TLexIndex {
public:
    // The common shapes are matched without walking the pattern's elements.
    enum Shape { shapeGeneral, shapeSet, shapeWhile, shapeSetWhile };

    struct Candidate {
        const TLexem* lexem;
        int index; // order of adding: ties go to the smaller
        int longest; // the longest text it can match (INT_MAX: no limit)
        Shape shape;
        // The sets of the common shapes, folded or not as the lexer compares.
        // For a general pattern, secondSet holds the characters of the text
        // that may stand second in a match when the pattern fixes them
        // (null when it does not), so most failures cost one test.
        const TLexCharSet* firstSet;
        const TLexCharSet* secondSet;
    };

    // What a pattern yields when it wins, by order of adding.
    struct Result {
        int value;
        int tokenClass;
    };
    const Result& result(int index) const { return results[size_t(index)]; }

    // `tree` lists, per first character, the indexes into `lexems` of the
    // patterns filed under it; `ignoreCase` picks the folded sets.
    void build(const std::vector<std::unique_ptr<TLexem>>& lexems,
        const std::array<std::vector<int>, 256>& tree, bool ignoreCase);

    // The candidates for a position starting with `first`, in the order added.
    const Candidate* begin(char16_t first, bool atStatementStart) const
    {
        return table(atStatementStart).list.data() + table(atStatementStart).start[first];
    }
    const Candidate* end(char16_t first, bool atStatementStart) const
    {
        return table(atStatementStart).list.data() + table(atStatementStart).start[first + 1];
    }

    // Improves bestLength / bestIndex with the longest literal matching at
    // `start` (ties: the first added). `head` is the character at `start`,
    // folded as the lexer compares; `fold` folds a-z of the text. Inline: it
    // runs once for every token.
    void matchLiterals(const char16_t* text, int start, int size, char16_t head, bool fold, int& bestLength,
        int& bestIndex) const
    {
        if (head >= kRootSpan || trie.empty())
            return;
        // One load per character: a node holds its own literal and the place
        // of its children, so the walk never goes back to a separate table.
        const Node* node = &trie[head];
        for (int p = start + 1;; ++p) {
            if (node->longest < bestLength) // nothing below can beat the best
                return;
            const int length = p - start;
            if (node->lexem >= 0
                && (length > bestLength || (length == bestLength && node->lexem < bestIndex))) {
                bestLength = length;
                bestIndex = node->lexem;
            }
            if (p >= size)
                return;
            const unsigned offset = unsigned(folded(text[p], fold)) - node->firstChild;
            if (offset >= node->childSpan)
                return;
            node = &trie[node->childStart + offset];
        }
    }

    static bool isPlainLiteral(const TLexem& lexem);

private:
    // A trie node, stored among its siblings: the children of a node stand
    // together as a dense range trie[childStart + c - firstChild] for c in
    // firstChild .. firstChild + childSpan - 1; a gap is an empty node (no
    // literal, no children). The first kRootSpan entries are the children of
    // the root, one per first character.
    struct Node {
        int lexem = -1; // the first pattern added with exactly this literal
        int childStart = 0;
        std::uint16_t childSpan = 0;
        char16_t firstChild = 0;
        // The length of the longest literal ending at or below this node; 0
        // for a gap, which no walk goes past.
        int longest = 0;
    };
    static constexpr int kRootSpan = 256;

    struct CandidateTable {
        std::vector<Candidate> list;
        std::array<int, 257> start {};
    };
    CandidateTable anywhere; // patterns that may match at any position
    CandidateTable statementStart; // and those that need the start of a statement
    std::deque<TLexCharSet> literalFilters; // stable addresses for secondSet
    std::vector<Node> trie;
    std::vector<Result> results;

    static char16_t folded(char16_t c, bool fold) { return fold && c >= u'a' && c <= u'z' ? c - 32 : c; }
    const CandidateTable& table(bool atStatementStart) const
    {
        return atStatementStart ? statementStart : anywhere;
    }
    Candidate candidateOf(const TLexem& lexem, int index, bool ignoreCase);
    const TLexCharSet* secondFilterOf(const TLexem& lexem, bool ignoreCase);
    const TLexCharSet* literalFilter(char16_t wanted, bool ignoreCase);
    void buildCandidates(CandidateTable& table, const std::vector<std::unique_ptr<TLexem>>& lexems,
        const std::array<std::vector<int>, 256>& tree, bool ignoreCase, bool withStatementStart);
    void buildTrie(const std::vector<std::unique_ptr<TLexem>>& lexems);
};
