#pragma once

#include "sourcetokens.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TCustomLanguage;
class TParser;
struct TItemFacts;

// The words the completion pop-up offers for an item. Everything is read
// from the language engine's tokens, so a word inside a string or a comment
// never counts. Token classes are told apart by the description of their
// style in the definition file: "Statement", "Keyword", "Command" and
// "Function" are keywords, "Label" labels, "Name" and "Field name" names.

// The keywords and functions a definition spells out as plain words, in
// pattern order, each once.
QStringList definitionKeywords(const TParser& parser);

// What one item's text offers.
struct TItemWords {
    QStringList labels; // without their colon; numeric labels are left out
    QStringList equates; // names given a value by EQU or EQUATE
    QStringList names; // every name the item uses (variables among them)
    // The items its include lines name, as "file" (empty: the item's own
    // file) and "item".
    QList<std::pair<QString, QString>> includes;
};

TItemWords readItemWords(const TCustomLanguage& language, const QStringList& lines);
// The same from lines already cut into tokens by the language's lexer.
TItemWords readItemWords(
    const TCustomLanguage& language, const QStringList& lines, const QList<TLineTokens>& tokens);
// The same from the lines' facts (their tokens read again only on a line
// that may name an include).
TItemWords readItemWords(const TCustomLanguage& language, const QStringList& lines,
    const QList<TLineTokens>& tokens, const TItemFacts& facts);

// The words one line offers, in token order; labels without their colon.
enum class TItemWordKind { Label, Equate, Name };
void forEachLineWord(
    const TLineTokens& tokens, const std::function<void(TItemWordKind, QStringView, int column)>& found);
// Whether a line may name an include (most lines plainly do not).
bool mayNameInclude(QStringView line);

// Reads an included item's text, lines ending in field marks or line ends;
// nothing when it cannot be read.
using TIncludeReader
    = std::function<std::optional<QString>(const QString& fileName, const QString& itemName)>;

// Keywords and functions of the language, labels and EQU names of the item
// and of what it includes (and they include, each item read once), and the
// names the item uses; sorted without regard to case, each once.
QStringList completionWords(const TCustomLanguage& language, const QStringList& lines,
    const QString& ownFileName, const TIncludeReader& readInclude);

// What the pop-up offers where the caret is, told from the line up to it.
struct TCompletionPlace {
    enum Kind {
        Words, // the language's and the item's words
        Quiet, // nothing: the caret is in a comment or a string
        Files, // the account's file names: a file name after OPEN "
        FilesAndItems, // the first word after an include: a file, or an item of the item's own file
        Items, // item names of `fileName` (empty: the item's own file): after an include's file, after CALL
    };
    Kind kind = Words;
    QString fileName;
    bool operator==(const TCompletionPlace&) const = default;
};

// `left` is the caret's line up to the caret.
TCompletionPlace completionPlace(const TCustomLanguage& language, const QString& left);

// Merges word lists as the pop-up wants them: sorted without regard to
// case, each once.
void sortWords(QStringList& words);
