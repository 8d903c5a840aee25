#pragma once

#include "blockstructure.h"
#include "nametable.h"
#include "sourcetokens.h"
#include "variableuse.h"

#include <QList>
#include <QStringList>

#include <vector>

class TCustomLanguage;

// What one line defines and uses, read from its tokens once when the line
// is cut, so that the passes over a whole item (blocks, checker, outline,
// completion words) merge a few numbered facts per line instead of walking
// every token and hashing its text again. Names are numbers of the item's
// TNameTable (spellings, case counting).
struct TLineFacts {
    enum class Kind : quint8 {
        Label, // the label the line starts with, without its colon
        Jump, // a label GOTO, GOSUB, ON ... GOTO or RETURN TO names
        Gosub, // a label GOSUB names (the outline's subroutines)
        Assigned, // a variable the line assigns
        Read, // a variable the line reads
        WordName, // a name offered for completion
        WordLabel, // a label offered for completion
        WordEquate, // an EQU name offered for completion
    };
    struct Fact {
        Kind kind;
        int name;
        int column;
    };

    std::vector<Fact> facts; // in the order of the line's tokens, kind by kind
    int unterminated = -1; // the column of a quote that does not close
    bool includeOrCall = false; // a statement the checker reads from the tokens
    bool mayInclude = false; // completion reads the line for an include
    TVariableUse::LineEnd end; // as if no line before went on into it
    TBlockStructure::LineSteps blocks; // what the line does to the blocks

    // What is read: everything, or only what the checker merges (no
    // completion words, no GOSUB targets for the outline).
    enum class Scope { All, Checker };
};

// The facts of every line of an item, and the table of their names.
struct TItemFacts {
    TNameTable names;
    std::vector<TLineFacts> lines;

    TItemFacts() = default;
    TItemFacts(const QStringList& texts, const QList<TLineTokens>& tokens,
        TLineFacts::Scope scope = TLineFacts::Scope::All);
};

TLineFacts readLineFacts(const QString& text, const TLineTokens& tokens, TNameTable& names,
    TLineFacts::Scope scope = TLineFacts::Scope::All);

// $INCLUDE, $INSERT, $CHAIN, #INCLUDE, INCLUDE and INSERT (the statement,
// not the function INSERT(...)) at `at`, in a statement ending at `end`.
bool isIncludeWord(const TSourceToken* at, const TSourceToken* end);
// A code token that starts with a letter, a digit or "_".
bool isNameOrNumber(const TSourceToken& token);
