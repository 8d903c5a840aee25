#pragma once

#include "blockstructure.h"
#include "checkproblem.h"
#include "completionwords.h"
#include "outline.h"
#include "sourcetokens.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

class TCustomLanguage;
class TTokenCache;
struct TItemFacts;

// The items an analysis may read, read beforehand: a worker thread must not
// reach for the server. Keys are "FILE ITEM".
struct TReadItems {
    QHash<QString, QStringList> found;
    QSet<QString> missing; // asked for and not there
    // Where a CALL leads. Without `askCalls` a CALL reaches the item of its
    // name in the program's own file. With it, a name not in `calls` is first
    // asked for (TSourceAnalysis::wantedCalls), and `calls` then holds the
    // item it reaches (the account's catalog decides).
    bool askCalls = false;
    QHash<QString, std::pair<QString, QString>> calls; // name -> (file, item)

    static QString key(const QString& file, const QString& item) { return file + u' ' + item; }
};

// What the editor's aids read from a text in one pass over its tokens: the
// blocks, the outline, the checker's problems and the words for completion,
// and the items the checker
// wanted and `read` did not hold yet (read them and analyse again).
struct TSourceAnalysis {
    TBlockStructure structure;
    TOutline outline;
    TCheckProblems problems;
    TItemWords words; // what the item offers the completion pop-up
    QList<std::pair<QString, QString>> wanted; // (file, item)
    QStringList wantedCalls; // CALL names `read` has not placed yet (see TReadItems::askCalls)
    // The text read and its tokens, for the aids that search it again while
    // it has not changed (references, rename, hover).
    QStringList lines;
    QList<TLineTokens> tokens;
};

// `lines` of an item of `ownFile` (empty: none). An include or subroutine
// not among `read` counts as unresolved for now (a warning at most, never an
// error). Touches nothing but its arguments, so it may run on a copy of the
// text in a worker thread.
TSourceAnalysis analyseSource(const TCustomLanguage& language, const QStringList& lines,
    const QString& ownFile, const TReadItems& read);
// The same on lines already cut into tokens by the language's lexer.
TSourceAnalysis analyseSource(const TCustomLanguage& language, const QStringList& lines,
    const QList<TLineTokens>& tokens, const QString& ownFile, const TReadItems& read);
// The same on the lines, tokens and facts of a cache (after an edit: only
// the lines that changed were read again).
TSourceAnalysis analyseSource(
    const TCustomLanguage& language, const TTokenCache& cache, const QString& ownFile, const TReadItems& read);

// The lines of a text as a control holds it, line ends CR LF or LF.
QStringList splitLines(const QString& text);
