#pragma once

#include "sourcetokens.h"

#include <QStringList>

#include <vector>

struct TItemFacts;

// The blocks of a BASIC program, read from the tokens of its lines:
// IF ... THEN / ELSE (and any statement ending in THEN, ELSE, LOCKED or
// ON ERROR) up to its END, FOR ... NEXT, LOOP ... REPEAT and BEGIN CASE ...
// END CASE. Strings and comments never count. A closer without an open block
// of its kind is left alone (and noted as a stray, as is a CASE with no
// BEGIN CASE open); a closer that skips unclosed blocks closes them too.
// Gives each block keyword its partner and each line its fold level.
class TBlockStructure {
public:
    enum Kind { Conditional, ForNext, Loop, Case };

    // Where a block keyword stands; BEGIN CASE and END CASE span both words.
    struct Span {
        int line = -1;
        int column = 0;
        int length = 0;
        bool contains(int l, int c) const { return l == line && c >= column && c <= column + length; }
        bool operator==(const Span&) const = default;
    };
    struct Block {
        Kind kind;
        Span opener;
        Span closer; // line -1 while the block is not closed
    };
    // The fold level of a line: the blocks it is inside of (not counting one
    // it closes), and whether it opens a block that lasts beyond it.
    struct LineFold {
        int level = 0;
        bool header = false;
    };
    // A closer with no open block of its kind, or a CASE outside BEGIN CASE.
    struct Stray {
        Kind kind;
        Span word;
    };

    // What one line does to the blocks, in order: opens one, closes one of
    // a kind (whichever is open), or names CASE (a stray when no BEGIN CASE
    // is open). Read from a line's tokens alone, so a TTokenCache keeps them
    // with the line's facts and the blocks of an item are played from them.
    struct Step {
        enum Op : quint8 { Open, Close, CaseWord };
        Op op;
        Kind kind;
        int column;
        int length;
    };
    using LineSteps = std::vector<Step>;
    static void readLine(const TLineTokens& tokens, LineSteps& steps);

    TBlockStructure() = default;
    TBlockStructure(const TSourceTokens& tokens, const QStringList& lines);
    explicit TBlockStructure(const QList<TLineTokens>& lines);
    // From the steps kept in the lines' facts.
    explicit TBlockStructure(const TItemFacts& facts);

    const std::vector<Block>& blocks() const { return fBlocks; }
    const std::vector<LineFold>& folds() const { return fFolds; }
    const std::vector<Stray>& strays() const { return fStrays; }

    // The keyword under the caret and its partner; false when the caret is on
    // no block keyword, or on one whose block has no closer.
    bool partnerAt(int line, int column, Span& self, Span& partner) const;

    // Where the caret goes for "Block Start" (or "Block End"): the opener (or
    // closer) of the innermost block around the line whose keyword the caret
    // is not on already, so that pressing again climbs outward. False when no
    // block holds the line (or none of them is closed, for the end).
    bool blockEdgeAt(int line, int column, bool start, Span& edge) const;

private:
    std::vector<Block> fBlocks;
    std::vector<LineFold> fFolds;
    std::vector<Stray> fStrays;
    std::vector<size_t> fOpen; // indexes of the blocks not closed yet

    static void readStatement(const TSourceToken* first, const TSourceToken* end, LineSteps& steps);
    void play(const LineSteps& steps, int line);
    void open(Kind kind, const Span& opener);
    void close(Kind kind, const Span& closer, size_t& lowest);
    bool isOpen(Kind kind) const;
};
