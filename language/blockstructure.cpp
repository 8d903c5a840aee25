/*
 * Builds the blocks of a BASIC item in two stages. readLine turns each statement of a line into
 * Steps, each an open, a close or a CASE word with its column and length. play applies one line's
 * steps to fOpen, a stack of indexes into fBlocks, and records the line's fold and any strays.
 * Steps come either fresh from tokens or from those kept in TItemFacts. partnerAt and blockEdgeAt
 * then search the finished blocks for the caret.
 */
#include "blockstructure.h"

#include "linefacts.h"

namespace {

using L1 = QLatin1String;

using Step = TBlockStructure::Step;

Step stepOf(Step::Op op, TBlockStructure::Kind kind, const TSourceToken& from, const TSourceToken& to)
{
    // The length runs from the first token's column to the last token's end, so BEGIN CASE spans
    // both words and the blank between them.
    return { op, kind, from.column, to.end() - from.column };
}

// A statement that ends in THEN, ELSE, LOCKED or ON ERROR goes on in a block
// of lines up to its END.
bool opensConditional(const TSourceToken* first, const TSourceToken* end)
{
    const TSourceToken& last = *(end - 1);
    // Only the statement's last token counts: "IF X THEN" opens a block, "IF X THEN PRINT 1" does
    // not.
    if (last.isWord(L1("THEN")) || last.isWord(L1("ELSE")) || last.isWord(L1("LOCKED")))
        return true;
    return end - first >= 2 && last.isWord(L1("ERROR")) && (end - 2)->isWord(L1("ON"));
}

} // namespace

TBlockStructure::TBlockStructure(const TSourceTokens& tokens, const QStringList& lines)
    : TBlockStructure(tokens.lines(lines))
{
}

TBlockStructure::TBlockStructure(const QList<TLineTokens>& lines)
{
    fFolds.reserve(size_t(lines.size()));
    LineSteps steps;
    for (int i = 0; i < lines.size(); ++i) {
        // Clearing, not recreating, lets every line reuse the vector's storage.
        steps.clear();
        readLine(lines[i], steps);
        play(steps, i);
    }
}

TBlockStructure::TBlockStructure(const TItemFacts& facts)
{
    fFolds.reserve(facts.lines.size());
    for (size_t i = 0; i < facts.lines.size(); ++i)
        play(facts.lines[i].blocks, int(i));
}

void TBlockStructure::readLine(const TLineTokens& tokens, LineSteps& steps)
{
    forEachStatement(tokens,
        [&steps](const TSourceToken* at, const TSourceToken* stop) { readStatement(at, stop, steps); });
}

void TBlockStructure::readStatement(const TSourceToken* first, const TSourceToken* end, LineSteps& steps)
{
    const bool twoWords = end - first >= 2;
    // BEGIN CASE and END CASE return at once, so their CASE is not also taken as a CASE word.
    if (first->isWord(L1("END")) && twoWords && first[1].isWord(L1("CASE"))) {
        steps.push_back(stepOf(Step::Close, Case, first[0], first[1]));
        return;
    }
    if (first->isWord(L1("BEGIN")) && twoWords && first[1].isWord(L1("CASE"))) {
        steps.push_back(stepOf(Step::Open, Case, first[0], first[1]));
        return;
    }
    if (first->isWord(L1("CASE")))
        steps.push_back(stepOf(Step::CaseWord, Case, *first, *first));
    const bool endsBlock = first->isWord(L1("END"));
    if (endsBlock)
        steps.push_back(stepOf(Step::Close, Conditional, *first, *first));
    else if (first->isWord(L1("NEXT")))
        steps.push_back(stepOf(Step::Close, ForNext, *first, *first));
    else if (first->isWord(L1("REPEAT")))
        steps.push_back(stepOf(Step::Close, Loop, *first, *first));
    else if (first->isWord(L1("FOR")))
        steps.push_back(stepOf(Step::Open, ForNext, *first, *first));
    else if (first->isWord(L1("LOOP")))
        steps.push_back(stepOf(Step::Open, Loop, *first, *first));
    if (opensConditional(first, end)) {
        // After END (END ELSE) the block is the ELSE's; otherwise the
        // statement's own keyword (IF, READ ...) opens it.
        const TSourceToken& opener = endsBlock ? *(end - 1) : *first;
        steps.push_back(stepOf(Step::Open, Conditional, opener, opener));
    }
}

void TBlockStructure::play(const LineSteps& steps, int line)
{
    // lowest starts at the depth before the line and drops with each close. "END ELSE" at depth 1
    // closes to 0 and reopens to 1, giving level 0 and header true.
    size_t lowest = fOpen.size();
    for (const Step& step : steps) {
        const Span span { line, step.column, step.length };
        if (step.op == Step::Open)
            open(step.kind, span);
        else if (step.op == Step::Close)
            close(step.kind, span, lowest);
        else if (!isOpen(Case))
            fStrays.push_back({ Case, span });
    }
    fFolds.push_back({ int(lowest), fOpen.size() > lowest });
}

void TBlockStructure::open(Kind kind, const Span& opener)
{
    // fOpen holds indexes, which stay valid as fBlocks grows.
    fOpen.push_back(fBlocks.size());
    fBlocks.push_back({ kind, opener, Span {} });
}

void TBlockStructure::close(Kind kind, const Span& closer, size_t& lowest)
{
    // The search runs from the innermost block outward for the first of the same kind. After FOR,
    // IF ... THEN, NEXT, the FOR closes, and the IF block leaves fOpen with its closer line still
    // -1.
    for (size_t depth = fOpen.size(); depth > 0; --depth) {
        Block& block = fBlocks[fOpen[depth - 1]];
        if (block.kind != kind)
            continue;
        block.closer = closer;
        fOpen.resize(depth - 1);
        lowest = std::min(lowest, fOpen.size());
        return;
    }
    // With no open block of the kind, nothing closes and lowest is unchanged.
    fStrays.push_back({ kind, closer });
}

bool TBlockStructure::isOpen(Kind kind) const
{
    for (size_t index : fOpen)
        if (fBlocks[index].kind == kind)
            return true;
    return false;
}

bool TBlockStructure::partnerAt(int line, int column, Span& self, Span& partner) const
{
    for (const Block& block : fBlocks) {
        // A block without a closer gives its opener no partner.
        if (block.closer.line < 0)
            continue;
        // The first block in fBlocks order wins; contains takes column + length too, so a caret
        // just after the keyword still matches.
        if (block.opener.contains(line, column)) {
            self = block.opener;
            partner = block.closer;
            return true;
        }
        if (block.closer.contains(line, column)) {
            self = block.closer;
            partner = block.opener;
            return true;
        }
    }
    return false;
}

bool TBlockStructure::blockEdgeAt(int line, int column, bool start, Span& edge) const
{
    // Blocks are recorded as they open: a later opener that holds the line is
    // further in, so the search runs from the last block back.
    for (auto block = fBlocks.rbegin(); block != fBlocks.rend(); ++block) {
        const bool closed = block->closer.line >= 0;
        const bool holdsLine = block->opener.line <= line && (!closed || block->closer.line >= line);
        if (!holdsLine)
            continue;
        const Span& candidate = start ? block->opener : block->closer;
        // For the start, a block whose opener holds the caret is passed over so the next one out
        // is chosen; for the end, unclosed blocks are passed over.
        if ((!start && !closed) || candidate.contains(line, column))
            continue;
        edge = candidate;
        return true;
    }
    return false;
}
