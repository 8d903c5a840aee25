#pragma once

#include "sourcetokens.h"

#include <QString>
#include <QStringList>

#include <functional>

class TCustomLanguage;

// Where "go to definition" leads from a caret.
struct TDefinition {
    enum Kind {
        None,
        Line, // a line of this text: the label a GOSUB or GOTO names, or an EQU
        Item, // the item an include line or a CALL names
        ItemLine, // a line of an included item: the EQU defined there
    };
    Kind kind = None;
    int line = -1; // from 0
    QString fileName; // empty: the file of the text itself
    QString itemName;
    bool call = false; // the item a CALL names (the catalog may send it elsewhere)
};

// Finds the definition of what stands under the caret, from the tokens of the
// language's lexer (strings and comments lead nowhere):
// - on GOSUB / GOTO / GO (TO) or on a label they name: the line that label starts;
// - on an include line or a CALL, on its keyword or its names: that item;
// - on a name an EQU or EQUATE defines: its EQU line, in the text or else in
//   the items it includes (also included ones, a few levels deep).
class TDefinitionFinder {
public:
    // Reads the lines of an item (file empty: the text's own file); false
    // when it cannot be read.
    using ItemReader
        = std::function<bool(const QString& fileName, const QString& itemName, QStringList& lines)>;

    TDefinitionFinder(const TCustomLanguage& language, ItemReader readItem);

    TDefinition find(const QStringList& lines, int line, int column) const;

    // The line that starts with the label `name` (with or without its colon),
    // or -1.
    int labelLine(const QStringList& lines, const QString& name) const;
    // The line of the EQU or EQUATE that defines `name`, or -1.
    int equateLine(const QStringList& lines, const QString& name) const;

private:
    const TCustomLanguage& fLanguage;
    TSourceTokens fTokens;
    ItemReader fReadItem;

    QString jumpTarget(const TLineTokens& tokens, int at) const;
    bool itemReference(const QString& text, const TLineTokens& tokens, int at, TDefinition& found) const;
    // `ownFile`: the file of `lines` (empty: the text's own).
    TDefinition includedEquate(const QStringList& lines, const QString& name, int depth, QStringList& seen,
        const QString& ownFile) const;
};
