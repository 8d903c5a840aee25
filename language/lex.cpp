#include "lex.h"

#include "lexpattern.h"

#include <algorithm>
#include <climits>

TLex::TLex() = default;
TLex::~TLex() = default;

void TLex::Add(const QString& TokSpec, int TokValue, int TokClass)
{
    auto lexem = compileLexPattern(TokSpec, TokValue, TokClass);
    if (!lexem)
        return;
    const int index = int(FAllLexems.size());
    const TLexBit& first = lexem->L.front();
    const bool inTrie = isPlainLiteral(*lexem);
    if (inTrie)
        addToTrie(first.V, index);
    if (first.T == TLexType::lexSet || first.T == TLexType::lexWhile) {
        for (QChar c : first.V)
            fileUnder(c.unicode(), *lexem, index, inTrie);
    } else {
        fileUnder(first.V.at(0).unicode(), *lexem, index, inTrie);
    }
    FAllLexems.push_back(std::move(lexem));
}

namespace {

// Patterns of literals and single-character sets match a fixed length; a
// candidate that cannot beat the best match so far need not be tried.
int longestMatch(const TLexem& lexem)
{
    int length = 0;
    for (const TLexBit& bit : lexem.L) {
        switch (bit.T) {
        case TLexType::lexAny: length += int(bit.V.size()); break;
        case TLexType::lexSet: length += 1; break;
        case TLexType::lexNot: break;
        default: return INT_MAX;
        }
    }
    return length;
}

}  // namespace

void TLex::fileUnder(char16_t c, const TLexem& lexem, int index, bool inTrie)
{
    if (c >= FTree.size())
        return;
    auto& list = FTree[c];
    if (!list.empty() && list.back() == index)
        return;  // a set may name a character twice
    list.push_back(index);
    if (inTrie)
        return;
    const TLexBit& first = lexem.L.front();
    const int second = first.T == TLexType::lexAny && first.V.size() >= 2 ? first.V.at(1).unicode() : -1;
    fCandidates[c].push_back({&lexem, index, second, lexem.SOL, longestMatch(lexem)});
}

void TLex::addToTrie(const QString& literal, int index)
{
    const char16_t head = literal.at(0).unicode();
    if (head >= fTrieRoot.size())
        return;  // never looked up: the index stops at 255
    if (fTrieRoot[head] < 0) {
        fTrieRoot[head] = int(fTrie.size());
        fTrie.emplace_back();
    }
    int node = fTrieRoot[head];
    if (literal.size() == 1 && fTrie[node].lexem < 0)
        fTrie[node].lexem = index;
    for (QChar c : QStringView(literal).mid(1)) {
        auto& children = fTrie[node].children;
        const auto found = std::find_if(children.begin(), children.end(),
            [&](const auto& child) { return child.first == c.unicode(); });
        if (found != children.end()) {
            node = found->second;
            continue;
        }
        const int created = int(fTrie.size());
        children.emplace_back(c.unicode(), created);
        fTrie.emplace_back();
        node = created;
    }
    if (fTrie[node].lexem < 0)
        fTrie[node].lexem = index;
}

void TLex::matchTrie(const char16_t* text, int start, int size, int& bestLength, int& bestIndex) const
{
    const char16_t head = fold(text[start]);
    if (head >= fTrieRoot.size() || fTrieRoot[head] < 0)
        return;
    int node = fTrieRoot[head];
    if (fTrie[node].lexem >= 0 && (1 > bestLength || (1 == bestLength && fTrie[node].lexem < bestIndex))) {
        bestLength = 1;
        bestIndex = fTrie[node].lexem;
    }
    for (int p = start + 1; p < size; ++p) {
        const char16_t c = fold(text[p]);
        const auto& children = fTrie[node].children;
        const auto found = std::find_if(children.begin(), children.end(),
            [&](const auto& child) { return child.first == c; });
        if (found == children.end())
            return;
        node = found->second;
        const int length = p - start + 1;
        const int lexem = fTrie[node].lexem;
        if (lexem >= 0 && (length > bestLength || (length == bestLength && lexem < bestIndex))) {
            bestLength = length;
            bestIndex = lexem;
        }
    }
}

void TLex::FreeTree()
{
    for (auto& list : FTree)
        list.clear();
    for (auto& list : fCandidates)
        list.clear();
    fTrie.assign(1, TrieNode());
    fTrieRoot.fill(-1);
    FAllLexems.clear();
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

int TLex::matchLength(const TLexem& lexem, const char16_t* text, int start, int size,
                      bool atStatementStart) const
{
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
            const TLexCharSet& set = FIgnoreCase ? bit.FoldedSet : bit.Set;
            if (p >= size || !set.contains(text[p]))
                return -1;
            ++p;
            break;
        }
        case TLexType::lexWhile: {
            const TLexCharSet& set = FIgnoreCase ? bit.FoldedSet : bit.Set;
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
    const int next = state.Ptr + 1 < state.Size ? fold(text[state.Ptr + 1]) : -2;
    int bestIndex = -1;
    int bestLength = 0;
    for (const TCandidate& candidate : fCandidates[first]) {
        if ((candidate.sol && !state.SOL) || (candidate.second >= 0 && candidate.second != next)
            || candidate.longest <= bestLength)
            continue;
        const int length = matchLength(*candidate.lexem, text, state.Ptr, state.Size, state.SOL);
        if (length > bestLength) {
            bestIndex = candidate.index;
            bestLength = length;
        }
    }
    matchTrie(text, state.Ptr, state.Size, bestLength, bestIndex);
    if (bestIndex < 0)
        return false;
    const TLexem* best = FAllLexems[bestIndex].get();
    Token = best->V;
    TokClass = best->C;
    Value.resize(bestLength);  // reuses the caller's buffer: no allocation per token
    std::copy_n(text + state.Ptr, bestLength, reinterpret_cast<char16_t*>(Value.data()));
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
