#pragma once

#include "lexem.h"
#include "lexindex.h"
#include "lexstate.h"

#include <QString>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// The table-driven lexer. Patterns (see lexpattern.h) are compiled once and
// filed under every character they can start with; at each position only the
// patterns filed under the next character are tried, and the longest match
// wins (ties go to the pattern added first). The lookup itself runs on a
// compact index (lexindex.h) built from the patterns after a change.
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
    void setIgnoreCase(bool value)
    {
        FIgnoreCase = value;
        fIndexStale = true; // the index holds the sets of one case mode
    }
    bool IgnoreWhiteSpace() const { return FIgnoreWhiteSpace; }
    void setIgnoreWhiteSpace(bool value) { FIgnoreWhiteSpace = value; }

    int lexemCount() const { return int(FAllLexems.size()); }
    // The compiled patterns, in the order they were added.
    const TLexem& lexemAt(int index) const { return *FAllLexems[std::size_t(index)]; }

protected:
    std::array<std::vector<int>, 256> FTree;
    std::vector<std::unique_ptr<TLexem>> FAllLexems;
    bool FIgnoreCase = true;
    bool FIgnoreWhiteSpace = true;

private:
    // Compiled from FTree and FAllLexems when first needed after a change.
    // Several threads may read with one lexer: the first to need the index
    // builds it while the others wait (a change to the patterns is made
    // before any reading).
    mutable TLexIndex fIndex;
    mutable std::atomic<bool> fIndexStale = true;
    mutable std::mutex fIndexBuilding;
    const TLexIndex& index() const
    {
        if (fIndexStale.load(std::memory_order_acquire))
            rebuildIndex();
        return fIndex;
    }
    void rebuildIndex() const;

    void SkipWhiteSpace(TLexState& state) const;
    void fileUnder(char16_t c, int index);
    // Length of the match of one pattern at `start`, or -1.
    int matchLength(
        const TLexem& lexem, const char16_t* text, int start, int size, bool atStatementStart) const;
    char16_t fold(char16_t c) const { return FIgnoreCase && c >= u'a' && c <= u'z' ? c - 32 : c; }
};
