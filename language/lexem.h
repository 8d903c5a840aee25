#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// The kind of one element of a compiled pattern.
enum class TLexType { lexAny, lexUntil, lexWhile, lexSet, lexNot, lexEOL };

// A set of character codes 0 to 255, tested in one step.
class TLexCharSet {
public:
    void add(char16_t c)
    {
        if (c < 256)
            member[c] = 1;
    }
    bool contains(char16_t c) const { return c < 256 && member[c]; }

private:
    std::array<std::uint8_t, 256> member{};
};

// One element of a compiled pattern. V holds the literal run, the characters
// of a set, or the single character of an until / not element; it is empty
// for the end-of-line element. Set holds the same set for fast tests, and
// FoldedSet the characters that are in Set once folded to upper case (what
// a set matches while case folding is on).
struct TLexBit {
    TLexType T = TLexType::lexAny;
    QString V;
    TLexCharSet Set;
    TLexCharSet FoldedSet;
};

// One compiled pattern: may it only match at the start of a statement, the
// token value it yields, a second tag, and its elements in pattern order.
struct TLexem {
    bool SOL = false;
    int V = 0;
    int C = 0;
    std::vector<TLexBit> L;
};
