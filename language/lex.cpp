#include "lex.h"

#include "lexpattern.h"

#include <algorithm>
#include <cstring>

namespace {

int runEnd(const TLexCharSet& set, const char16_t* text, int p, int size)
{
    while (p < size && set.contains(text[p]))
        ++p;
    return p;
}

// Length of the match of a candidate of one of the common shapes (a set, a
// run of a set, a set then a run: names) at `start`, or -1.
int matchShape(const TLexIndex::Candidate& candidate, const char16_t* text, int start, int size)
{
    if (!candidate.firstSet->contains(text[start]))
        return -1;
    switch (candidate.shape) {
    case TLexIndex::shapeSet:
        return 1;
    case TLexIndex::shapeWhile:
        return runEnd(*candidate.firstSet, text, start + 1, size) - start;
    case TLexIndex::shapeSetWhile:
        if (start + 1 >= size || !candidate.secondSet->contains(text[start + 1]))
            return -1;
        return runEnd(*candidate.secondSet, text, start + 2, size) - start;
    case TLexIndex::shapeGeneral:
        break;
    }
    return -1;
}

// Copies the token into the caller's buffer, reusing it. Qt's out-of-line
// resize costs more than copying a short token, so once the buffer is
// unshared and big enough the token is written in place and the length set
// directly, as resize itself does (a string buffer always keeps room for the
// closing null). Growing by more than needed spares reallocations on the next,
// longer tokens of the line.
void copyToken(QString& value, const char16_t* token, int length)
{
    if (!value.isDetached() || value.capacity() < length)
        value.reserve(std::max(length, 32));
    QString::DataPointer& buffer = value.data_ptr();
    char16_t* out = buffer.data();
    int k = 0;
    for (; k + 4 <= length; k += 4) // four characters a move: tokens are short
        std::memcpy(out + k, token + k, 4 * sizeof(char16_t));
    for (; k < length; ++k)
        out[k] = token[k];
    out[length] = u'\0';
    buffer.size = length;
}

// Length of the match of one pattern at `start`, or -1; one copy per case
// rule, so that comparing a character costs no test of the rule.
template <bool IgnoreCase>
int matchPattern(const TLexem& lexem, const char16_t* text, int start, int size, bool atStatementStart)
{
    constexpr auto fold = [](char16_t c) -> char16_t { return IgnoreCase && c >= u'a' && c <= u'z' ? c - 32 : c; };
    if (lexem.SOL && !atStatementStart)
        return -1;
    int p = start;
    for (const TLexBit& bit : lexem.L) {
        switch (bit.T) {
        case TLexType::lexAny: {
            const int len = int(bit.V.size());
            if (size - p < len)
                return -1;
            const char16_t* want = reinterpret_cast<const char16_t*>(bit.V.constData());
            for (int k = 0; k < len; ++k)
                if (fold(text[p + k]) != want[k])
                    return -1;
            p += len;
            break;
        }
        case TLexType::lexUntil: {
            const char16_t stop = bit.V.at(0).unicode();
            while (p < size && fold(text[p]) != stop)
                ++p;
            if (p >= size)
                return -1;
            ++p;
            break;
        }
        case TLexType::lexSet: {
            const TLexCharSet& set = IgnoreCase ? bit.FoldedSet : bit.Set;
            if (p >= size || !set.contains(text[p]))
                return -1;
            ++p;
            break;
        }
        case TLexType::lexWhile: {
            const TLexCharSet& set = IgnoreCase ? bit.FoldedSet : bit.Set;
            if (p >= size || !set.contains(text[p]))
                return -1;
            ++p;
            while (p < size && set.contains(text[p]))
                ++p;
            break;
        }
        case TLexType::lexNot:
            if (p < size && fold(text[p]) == bit.V.at(0).unicode())
                return -1;
            break;
        case TLexType::lexEOL:
            p = size;
            break;
        }
    }
    return p - start;
}

} // namespace

TLex::TLex() = default;
TLex::~TLex() = default;

void TLex::Add(const QString& TokSpec, int TokValue, int TokClass)
{
    auto lexem = compileLexPattern(TokSpec, TokValue, TokClass);
    if (!lexem)
        return;
    const int index = int(FAllLexems.size());
    const TLexBit& first = lexem->L.front();
    if (first.T == TLexType::lexSet || first.T == TLexType::lexWhile) {
        for (QChar c : first.V)
            fileUnder(c.unicode(), index);
    } else {
        fileUnder(first.V.at(0).unicode(), index);
    }
    FAllLexems.push_back(std::move(lexem));
    fIndexStale = true;
}

void TLex::fileUnder(char16_t c, int index)
{
    if (c >= FTree.size())
        return;
    auto& list = FTree[c];
    if (list.empty() || list.back() != index) // a set may name a character twice
        list.push_back(index);
}

void TLex::FreeTree()
{
    for (auto& list : FTree)
        list.clear();
    FAllLexems.clear();
    fIndexStale = true;
}

void TLex::rebuildIndex() const
{
    const std::lock_guard<std::mutex> building(fIndexBuilding);
    if (!fIndexStale.load(std::memory_order_relaxed))
        return; // another thread built it meanwhile
    fIndex.build(FAllLexems, FTree, FIgnoreCase);
    fIndexStale.store(false, std::memory_order_release);
}

void TLex::SkipWhiteSpace(TLexState& state) const
{
    const char16_t* text = reinterpret_cast<const char16_t*>(state.Ftext.constData());
    while (state.Ptr < state.Size) {
        const char16_t c = text[state.Ptr];
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            break;
        ++state.Ptr;
    }
}

bool TLex::NextCh(QChar& Ch, QChar& OrigCh, TLexState& state) const
{
    if (state.Ptr >= state.Size) {
        Ch = QChar(0);
        return false;
    }
    OrigCh = state.Ftext.at(state.Ptr++);
    Ch = QChar(fold(OrigCh.unicode()));
    return true;
}

int TLex::matchLength(
    const TLexem& lexem, const char16_t* text, int start, int size, bool atStatementStart) const
{
    return FIgnoreCase ? matchPattern<true>(lexem, text, start, size, atStatementStart)
                       : matchPattern<false>(lexem, text, start, size, atStatementStart);
}

bool TLex::TryMatch(const TLexem& ALexem, QString& Value, TLexState& state) const
{
    Value.clear();
    const char16_t* text = reinterpret_cast<const char16_t*>(state.Ftext.constData());
    const int length = matchLength(ALexem, text, state.Ptr, state.Size, state.SOL);
    if (length < 0)
        return false;
    Value = state.Ftext.mid(state.Ptr, length);
    state.Ptr += length;
    return true;
}

bool TLex::Next(int& Token, int& TokClass, QString& Value, TLexState& state) const
{
    if (FIgnoreWhiteSpace)
        SkipWhiteSpace(state);
    if (state.Ptr >= state.Size)
        return false;
    const char16_t* text = reinterpret_cast<const char16_t*>(state.Ftext.constData());
    const char16_t first = fold(text[state.Ptr]);
    if (first >= FTree.size())
        return false;
    const TLexIndex& lookup = index();
    int bestIndex = -1;
    int bestLength = 0;
    const TLexIndex::Candidate* end = lookup.end(first, state.SOL);
    for (const TLexIndex::Candidate* candidate = lookup.begin(first, state.SOL); candidate != end;
         ++candidate) {
        if (candidate->longest <= bestLength)
            continue;
        int length;
        if (candidate->shape == TLexIndex::shapeGeneral) {
            // Without a second character, a code no set holds.
            const char16_t second = state.Ptr + 1 < state.Size ? text[state.Ptr + 1] : char16_t(0xFFFF);
            if (candidate->secondSet && !candidate->secondSet->contains(second))
                continue;
            length = matchLength(*candidate->lexem, text, state.Ptr, state.Size, state.SOL);
        } else {
            length = matchShape(*candidate, text, state.Ptr, state.Size);
        }
        if (length > bestLength) {
            bestIndex = candidate->index;
            bestLength = length;
        }
    }
    lookup.matchLiterals(text, state.Ptr, state.Size, first, FIgnoreCase, bestLength, bestIndex);
    if (bestIndex < 0)
        return false;
    const TLexIndex::Result& best = lookup.result(bestIndex);
    Token = best.value;
    TokClass = best.tokenClass;
    copyToken(Value, text + state.Ptr, bestLength);
    state.Ptr += bestLength;
    return true;
}

bool TLex::SeeNext(int& Token, int& TokClass, QString& Value, TLexState& state) const
{
    const int ptr = state.Ptr;
    const bool sol = state.SOL;
    const bool found = Next(Token, TokClass, Value, state);
    state.Ptr = ptr;
    state.SOL = sol;
    return found;
}
