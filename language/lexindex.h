#pragma once

#include "lexem.h"

#include <array>
#include <climits>
#include <memory>
#include <vector>

// The lookup tables the lexer matches with, compiled from its patterns in
// compact arrays so that finding the candidates for a position touches little
// memory:
// - per first character, the patterns that are not one plain literal, in the
//   order added, each with what rules it out at once;
// - a trie of the plain literals (keywords, operators): one walk along the
//   text finds every literal that matches there.
class TLexIndex {
public:
    // The common shapes are matched without walking the pattern's elements.
    enum Shape { shapeGeneral, shapeSet, shapeWhile, shapeSetWhile };

    struct Candidate {
        const TLexem* lexem;
        int index;    // order of adding: ties go to the smaller
        int second;   // the character a literal start needs next, or -1
        int longest;  // the longest text it can match (INT_MAX: no limit)
        bool sol;     // only at the start of a statement
        Shape shape;
        const TLexBit* firstBit;   // the elements of the common shapes
        const TLexBit* secondBit;
    };

    // `tree` lists, per first character, the indexes into `lexems` of the
    // patterns filed under it.
    void build(const std::vector<std::unique_ptr<TLexem>>& lexems, const std::array<std::vector<int>, 256>& tree);

    const Candidate* begin(char16_t first) const { return candidates.data() + candidateStart[first]; }
    const Candidate* end(char16_t first) const { return candidates.data() + candidateStart[first + 1]; }

    // Improves bestLength / bestIndex with the longest literal matching at
    // `start` (ties: the first added). `fold` folds a-z of the text.
    void matchLiterals(const char16_t* text, int start, int size, bool fold, int& bestLength, int& bestIndex) const;

    static bool isPlainLiteral(const TLexem& lexem);

private:
    struct Node {
        int lexem = -1;  // the first pattern added with exactly this literal
        int childStart = 0;
        int childCount = 0;
    };

    std::vector<Candidate> candidates;
    std::array<int, 257> candidateStart{};
    std::vector<Node> nodes;
    std::vector<char16_t> childChar;
    std::vector<int> childNode;
    std::array<int, 256> root{};

    void buildCandidates(const std::vector<std::unique_ptr<TLexem>>& lexems,
        const std::array<std::vector<int>, 256>& tree);
    void buildTrie(const std::vector<std::unique_ptr<TLexem>>& lexems);
};
