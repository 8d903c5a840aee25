#pragma once

#include "sourcetokens.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TCustomLanguage;

// What stands under a caret, for references, rename, word highlight and
// hover. Strings and comments are nothing.
struct TSymbol {
    enum Kind {
        None,
        Label, // a label where it is defined, or where GOSUB / GOTO / RETURN TO names it
        Name, // a variable or an EQU name
        Keyword, // a statement, function or @-variable of the language
        Call, // CALL, or the subroutine name after it
    };
    Kind kind = None;
    QString name; // a label without its colon
    int line = -1;
    int column = 0;
    int length = 0; // of the name (a label's colon left out)

    bool isNone() const { return kind == None; }
};

// One use of a symbol: in the text itself (no file and item) or in an item
// it includes.
struct TSymbolUse {
    QString fileName;
    QString itemName;
    int line = 0; // from 0
    int column = 0;
    int length = 0;
    QString lineText;
    bool definition = false; // where a label is defined, or an EQU gives the name its value

    bool inText() const { return itemName.isEmpty(); }
    bool operator==(const TSymbolUse&) const = default;
};
using TSymbolUses = QList<TSymbolUse>;

// A rename worked out before it is applied: the lines of the text as they
// will read, or why it cannot be done.
struct TRenamePlan {
    QString refusal; // empty: the plan can be applied
    TSymbolUses uses; // the uses renamed, in text order
    QList<int> changedLines; // each once, in order
    QStringList newLines; // the text after the rename, line for line with changedLines

    bool canApply() const { return refusal.isEmpty() && !changedLines.isEmpty(); }
};

// Finds symbols and their uses in a BASIC text from the tokens of its
// language's lexer, strings and comments never counting. Names and labels
// compare without case, as the checker compares them; "." is part of a name
// (CUST.NAME), as the lexer reads it.
class TSymbolSearch {
public:
    // Reads an item's lines (file empty: the text's own file); false when it
    // cannot be read.
    using ItemReader
        = std::function<bool(const QString& fileName, const QString& itemName, QStringList& lines)>;
    // The keyword reference's entry for a keyword; false when it has none.
    using KeywordText = std::function<bool(const QString& keyword, QString& text)>;

    explicit TSymbolSearch(const TCustomLanguage& language, ItemReader readItem = {});

    // The item the account's catalog names for a CALL of a name; false when
    // it names none. Without it (or without an answer) a CALL reaches the
    // item of its name in the text's own file.
    using CalledItem = std::function<bool(const QString& name, QString& fileName, QString& itemName)>;
    void setCalledItem(CalledItem calledItem) { fCalledItem = std::move(calledItem); }

    bool usable() const { return fTokens.usable(); }

    // The tokens of `lines`, cut already (the editor's last reading): the
    // searches below given this very list (a copy that shares its data)
    // read them instead of cutting its lines again. `tokens` must be line for
    // line the tokens of `lines` in this language.
    void useTokens(const QStringList& lines, const QList<TLineTokens>& tokens);

    TSymbol symbolAt(const QStringList& lines, int line, int column) const;
    TSymbol symbolAt(const TLineTokens& tokens, int line, int column) const;

    // Every use of a label or name in `lines` and in the items they include
    // (and those include, a few levels deep), strings and comments left
    // out; `ownFile` is the file of `lines` (for includes that name none).
    // A Call symbol finds the CALLs of that subroutine in the text.
    TSymbolUses references(const QStringList& lines, const TSymbol& symbol, const QString& ownFile) const;
    // The uses on some lines only (`texts` are lines first, first + 1, ...):
    // the word highlight reads the lines on screen with it.
    TSymbolUses usesOnLines(const QStringList& texts, int first, const TSymbol& symbol) const;

    // Renaming the label or variable under the caret to `newName`, in the
    // text only. Refused for anything else, for a name that is not one, a
    // keyword, a name the text uses already, and for a symbol that an
    // included item uses too (renaming here alone would break it).
    TRenamePlan planRename(
        const QStringList& lines, int line, int column, const QString& newName, const QString& ownFile) const;

    // What a mouse resting on the caret's word shows, as plain text: a
    // keyword's first lines in the keyword reference, an EQU name's
    // definition, the comment lines above a label, the SUBROUTINE line of
    // the subroutine a CALL names. Empty when there is nothing to show.
    QString hoverText(const QStringList& lines, int line, int column, const QString& ownFile,
        const KeywordText& keywordText) const;

    // Lines of a keyword's entry a hover shows before "Shift+F1 for more".
    static constexpr int HoverKeywordLines = 6;

private:
    const TCustomLanguage& fLanguage;
    TSourceTokens fTokens;
    ItemReader fReadItem;
    CalledItem fCalledItem;
    QStringList fKnownLines;
    QList<TLineTokens> fKnownTokens;

    // The tokens of line `at` of `lines`: the known ones when `lines` is the
    // known list, else cut now.
    TLineTokens tokensOf(const QStringList& lines, int at) const;
    TSymbolUses usesIn(const QStringList& lines, const TSymbol& symbol) const;

    void usesInLine(const TLineTokens& tokens, const QString& text, int line, const TSymbol& symbol,
        TSymbolUses& into) const;
    void usesInIncludes(const QStringList& lines, const TSymbol& symbol, const QString& ownFile, int depth,
        QStringList& seen, TSymbolUses& into) const;
    QString labelHover(const QStringList& lines, const TSymbol& symbol) const;
    QString equateHover(const QStringList& lines, int line, int column, const QString& ownFile) const;
    QString callHover(const TSymbol& symbol, const QString& ownFile) const;
};
