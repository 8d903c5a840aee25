#pragma once

#include "sourcetokens.h"
#include "xrefitem.h"

#include <QSet>
#include <QString>

class TCustomLanguage;

// Reads one BASIC item into what the cross-reference keeps of it, with the
// tokens of the language's own lexer (so that a CALL inside a string or a
// comment is no call):
// - CALL NAME, CALL NAME(ARGS), CALL @VAR (indirect);
// - $INCLUDE, INCLUDE, $INSERT, INSERT, #INCLUDE with "ITEM", "FILE ITEM" or
//   "DICT FILE ITEM";
// - OPEN "FILE", OPEN "DICT", "FILE", OPEN "DICT FILE", OPEN NAME where NAME
//   is an EQU (looked up later, in the item and the items it includes);
// - EQU NAME TO "TEXT" and EQUATE NAME LIT '"TEXT"', several to a statement;
// - the labels, and the PROGRAM / SUBROUTINE / FUNCTION statement that opens
//   the item.
// Statements are cut at ";" and stop at a comment.
class TXrefScanner {
public:
    explicit TXrefScanner(const TCustomLanguage& basic);

    // `text` is the item's record: lines separated by line breaks or by field
    // marks. Its names are shared with the items scanned before.
    TXrefItem scan(const QString& file, const QString& item, const QString& text) const;
    // As scan, with the text's hash already made, and safe on several threads
    // at once: the item's names are its own until shareNames.
    TXrefItem read(
        const QString& file, const QString& item, const QString& text, const QByteArray& hash) const;
    // One copy of each name the items share (subroutines, files, includes);
    // on one thread at a time.
    void shareNames(TXrefItem& item) const;

    // The hash the index keeps of an item's text, the same for a record with
    // field marks and for the same lines with line breaks.
    static QByteArray hashOf(const QString& text);

private:
    void scanLine(const QString& line, int number, TXrefItem& out, bool& headerOpen, int tokenLimit) const;
    void scanStatement(const QString& line, const TLineTokens& tokens, int from, int to, int lineNumber,
        TXrefItem& out, bool& headerOpen) const;
    static void readHeader(const TLineTokens& tokens, int from, int to, TXrefItem& out);
    static void readInclude(
        const QString& line, const TLineTokens& tokens, int from, int to, int lineNumber, TXrefItem& out);
    static void readEquates(const TLineTokens& tokens, int from, int to, TXrefItem& out);
    static void readCall(const QString& line, const TSourceToken& call, int lineNumber, TXrefItem& out);
    static void readOpen(const TLineTokens& tokens, int from, int to, int lineNumber, TXrefItem& out);

    void share(QString& name) const;

    TSourceTokens fTokens;
    mutable QSet<QString> fNames;
};
