#pragma once

#include "lexem.h"
#include "lexstate.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

// The table-driven lexer. Patterns (see lexpattern.h) are compiled once and
// filed under every character they can start with; at each position only the
// patterns filed under the next character are tried, and the longest match
// wins (ties go to the pattern added first).
//
// The index covers character codes 0 to 255. A character above 255 has no
// patterns filed under it, so tokenising stops in front of it; patterns can
// still consume such characters (inside a quoted string, for instance).
class TLex {
public:
    TLex();
    virtual ~TLex();
    TLex(const TLex&) = delete;
    TLex& operator=(const TLex&) = delete;

    // Compiles and files one pattern; an empty or unusable pattern is ignored.
    void Add(const QString& TokSpec, int TokValue, int TokClass);

    // Reads the token at the cursor of `state`. On success sets the token
    // value, its class and its text (in the case of the text) and advances
    // the cursor; on failure leaves all three unchanged and answers false.
    bool Next(int& Token, int& TokClass, QString& Value, TLexState& state) const;
    // Like Next, then puts the cursor and the start-of-statement flag back.
    bool SeeNext(int& Token, int& TokClass, QString& Value, TLexState& state) const;
    // Tries one pattern at the cursor; advances past the match on success.
    bool TryMatch(const TLexem& ALexem, QString& Value, TLexState& state) const;
    // Consumes one character; Ch is it folded when folding is on (a-z only).
    bool NextCh(QChar& Ch, QChar& OrigCh, TLexState& state) const;
    // Drops every pattern.
    void FreeTree();

    bool IgnoreCase() const { return FIgnoreCase; }
    void setIgnoreCase(bool value) { FIgnoreCase = value; }
    bool IgnoreWhiteSpace() const { return FIgnoreWhiteSpace; }
    void setIgnoreWhiteSpace(bool value) { FIgnoreWhiteSpace = value; }

    int lexemCount() const { return int(FAllLexems.size()); }

protected:
    std::array<std::vector<int>, 256> FTree;
    // What Next tries, per first character: the patterns that are not one
    // plain literal, in the order added, each with what can rule it out at
    // once (a start-of-statement pattern, a fixed second character).
    struct TCandidate {
        const TLexem* lexem;
        int index;
        int second;  // the character a literal start needs next, or -1
        bool sol;    // only at the start of a statement
        int longest; // the longest text it can match (INT_MAX: no limit)
    };
    std::array<std::vector<TCandidate>, 256> fCandidates;

    // Patterns that are one plain literal (keywords, operators) are not in
    // fCandidates but in a trie of their characters as written: one
    // walk along the text finds every literal that matches there.
    struct TrieNode {
        std::vector<std::pair<char16_t, int>> children;  // character, node
        int lexem = -1;  // the first pattern added with exactly this literal
    };
    std::vector<TrieNode> fTrie = std::vector<TrieNode>(1);
    std::array<int, 256> fTrieRoot = filledRoot();  // first character -> node, or -1
    static std::array<int, 256> filledRoot()
    {
        std::array<int, 256> root;
        root.fill(-1);
        return root;
    }
    std::vector<std::unique_ptr<TLexem>> FAllLexems;
    bool FIgnoreCase = true;
    bool FIgnoreWhiteSpace = true;

private:
    void SkipWhiteSpace(TLexState& state) const;
    void fileUnder(char16_t c, const TLexem& lexem, int index, bool inTrie);
    void addToTrie(const QString& literal, int index);
    // The longest literal matching at `start` (ties: the first added).
    void matchTrie(const char16_t* text, int start, int size, int& bestLength, int& bestIndex) const;
    // Length of the match of one pattern at `start`, or -1.
    int matchLength(const TLexem& lexem, const char16_t* text, int start, int size,
                    bool atStatementStart) const;
    static bool isPlainLiteral(const TLexem& lexem)
    {
        return !lexem.SOL && lexem.L.size() == 1 && lexem.L.front().T == TLexType::lexAny;
    }
    char16_t fold(char16_t c) const { return FIgnoreCase && c >= u'a' && c <= u'z' ? c - 32 : c; }
};
