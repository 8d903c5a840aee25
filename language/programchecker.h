#pragma once

#include "checkproblem.h"
#include "sourcetokens.h"

#include <QStringList>

#include <functional>

class TBlockStructure;
class TCustomLanguage;
struct TItemFacts;

// Where the checker reads the items a program names.
struct TCheckSources {
    enum class Found {
        Read,
        Missing, // the compiler looks exactly there and would not find it either
        Unknown, // not found here, but the compiler may find it elsewhere
    };
    // An included item. `file` is the file the include names, or when it
    // names none (`fileNamed` false) the file of the item that includes it.
    using IncludeReader
        = std::function<Found(const QString& file, const QString& item, bool fileNamed, QStringList& lines)>;
    // The subroutine a CALL names, where the program would find it (its own
    // file, the catalog); false when it cannot be read.
    using SubroutineReader = std::function<bool(const QString& name, QStringList& lines)>;

    IncludeReader readInclude;
    SubroutineReader readSubroutine;
};

// Checks a BASIC item from the tokens of its language's lexer, strings and
// comments never counting:
// - errors: GOTO / GOSUB / ON ... GOTO / RETURN TO a label the item lacks, a
//   label defined twice, a block that does not close or closes with the wrong
//   word (IF/THEN/ELSE ... END, FOR ... NEXT, LOOP ... REPEAT, BEGIN CASE ...
//   END CASE, LOCKED and ON ERROR), CASE outside BEGIN CASE, an unterminated
//   string, an include of an item that is not there;
// - warnings: an include the checker cannot resolve the compiler's way, a
//   variable read and never assigned in the item or what it includes, a CALL
//   whose argument count differs from the subroutine's SUBROUTINE line.
// Only languages of the BASIC family are checked; others have no problems.
class TProgramChecker {
public:
    explicit TProgramChecker(const TCustomLanguage& language, TCheckSources sources = {});

    bool usable() const;
    // `ownFile`: the file of the item (for includes that name no file).
    TCheckProblems check(const QStringList& lines, const QString& ownFile = QString()) const;
    // The same on lines already cut into tokens by this language's lexer;
    // `blocks`, when given, are the blocks of those tokens, read already.
    TCheckProblems check(const QStringList& lines, const QList<TLineTokens>& tokens, const QString& ownFile,
        const TBlockStructure* blocks = nullptr) const;
    // The same with the facts of those lines, read already (a TTokenCache's).
    TCheckProblems check(const QStringList& lines, const QList<TLineTokens>& tokens, const TItemFacts& facts,
        const QString& ownFile, const TBlockStructure* blocks = nullptr) const;

private:
    const TCustomLanguage& fLanguage;
    TSourceTokens fTokens;
    TCheckSources fSources;
};
