#include "blockstructure.h"

namespace {

using L1 = QLatin1String;

TBlockStructure::Span spanOf(const TSourceToken& from, const TSourceToken& to, int line)
{
    return { line, from.column, to.end() - from.column };
}

// A statement that ends in THEN, ELSE, LOCKED or ON ERROR goes on in a block
// of lines up to its END.
bool opensConditional(const TSourceToken* first, const TSourceToken* end)
{
    const TSourceToken& last = *(end - 1);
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
    for (int i = 0; i < lines.size(); ++i)
        scanLine(lines[i], i);
}

void TBlockStructure::scanLine(const TLineTokens& tokens, int line)
{
    const size_t depthBefore = fOpen.size();
    size_t lowest = depthBefore;
    const TSourceToken* at = tokens.constData();
    const TSourceToken* end = at + tokens.size();
    if (at != end && at->kind == TTokenKind::Label)
        ++at;
    while (at != end && at->kind != TTokenKind::Comment) {
        const TSourceToken* stop = at;
        while (stop != end && stop->kind != TTokenKind::Separator && stop->kind != TTokenKind::Comment)
            ++stop;
        if (stop != at)
            scanStatement(at, stop, line, lowest);
        at = stop == end || stop->kind == TTokenKind::Comment ? stop : stop + 1;
    }
    fFolds.push_back({ int(lowest), fOpen.size() > lowest });
}

void TBlockStructure::scanStatement(
    const TSourceToken* first, const TSourceToken* end, int line, size_t& lowest)
{
    const bool twoWords = end - first >= 2;
    if (first->isWord(L1("END")) && twoWords && first[1].isWord(L1("CASE"))) {
        close(Case, spanOf(first[0], first[1], line), lowest);
        return;
    }
    if (first->isWord(L1("BEGIN")) && twoWords && first[1].isWord(L1("CASE"))) {
        open(Case, spanOf(first[0], first[1], line));
        return;
    }
    if (first->isWord(L1("CASE")) && !isOpen(Case))
        fStrays.push_back({ Case, spanOf(*first, *first, line) });
    const bool endsBlock = first->isWord(L1("END"));
    if (endsBlock)
        close(Conditional, spanOf(*first, *first, line), lowest);
    else if (first->isWord(L1("NEXT")))
        close(ForNext, spanOf(*first, *first, line), lowest);
    else if (first->isWord(L1("REPEAT")))
        close(Loop, spanOf(*first, *first, line), lowest);
    else if (first->isWord(L1("FOR")))
        open(ForNext, spanOf(*first, *first, line));
    else if (first->isWord(L1("LOOP")))
        open(Loop, spanOf(*first, *first, line));
    if (opensConditional(first, end)) {
        // After END (END ELSE) the block is the ELSE's; otherwise the
        // statement's own keyword (IF, READ ...) opens it.
        const TSourceToken& opener = endsBlock ? *(end - 1) : *first;
        open(Conditional, spanOf(opener, opener, line));
    }
}

void TBlockStructure::open(Kind kind, const Span& opener)
{
    fOpen.push_back(fBlocks.size());
    fBlocks.push_back({ kind, opener, Span {} });
}

void TBlockStructure::close(Kind kind, const Span& closer, size_t& lowest)
{
    for (size_t depth = fOpen.size(); depth > 0; --depth) {
        Block& block = fBlocks[fOpen[depth - 1]];
        if (block.kind != kind)
            continue;
        block.closer = closer;
        fOpen.resize(depth - 1);
        lowest = std::min(lowest, fOpen.size());
        return;
    }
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
        if (block.closer.line < 0)
            continue;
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
        if ((!start && !closed) || candidate.contains(line, column))
            continue;
        edge = candidate;
        return true;
    }
    return false;
}
