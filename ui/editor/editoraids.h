#pragma once

#include "blockstructure.h"
#include "checkproblem.h"
#include "definitionjump.h"
#include "outlinebox.h"
#include "sourceanalysis.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>

class TAutoIndenter;
class TBasicMemo;
class TBlockMatcher;
class TCustomLanguage;
class TProblemMarks;
class TSymbolAids;

// The BASIC aids of a source window's two controls over one text: auto-indent,
// go to definition, the outline drop-down, block matching and folding, and
// the checker's problems on their lines. They are on while the window's
// language is a BASIC one. A moment after the text stops changing, blocks,
// outline and problems are read again from a copy of the text on a worker
// thread, whatever the item's length, starting from the lines and tokens of
// the reading before (only the lines that changed are cut into tokens
// again); a result for a text that has changed since is dropped, so typing
// never waits for them.
class TEditorAids : public QObject {
    Q_OBJECT
public:
    using ActiveMemo = std::function<TBasicMemo*()>;

    TEditorAids(TBasicMemo& upper, TBasicMemo& lower, ActiveMemo activeMemo, TDefinitionActions actions,
        QObject* parent = nullptr);
    ~TEditorAids() override;

    // Null, or a language of another family, turns the aids off.
    void setLanguage(const TCustomLanguage* language);
    const TCustomLanguage* language() const { return fLanguage; }

    // The drop-down for the window to place above the text.
    TOutlineBox* outlineBox() const { return fOutlineBox; }
    // References, hover, rename and the word highlight.
    TSymbolAids* symbols() const { return fSymbols; }
    // F12: go to the definition of what is under the active control's caret.
    bool goToDefinition();
    // Block Start / Block End: the caret goes to the keyword that opens (or
    // closes) the block it is in.
    bool goToBlockEdge(bool start);
    // Reads the text again at once, on this thread, instead of after the
    // pause (includes already read are used, others are asked for after).
    void refreshNow();
    const TBlockStructure& structure() const { return fStructure; }

    // The words the completion pop-up offers in code: the language's, the
    // item's as the last reading found them, and the labels and EQU names of
    // what it includes; built once after each reading, not per pop-up.
    // Without `includes` (a local file) included items are not read.
    const QStringList& completionWords(bool includes = true);

    const TCheckProblems& problems() const;
    // Moves the active control's caret to the next (previous) line with a
    // problem; false when there is none.
    bool goToProblem(bool forward);
    // Places the problem marks again (a build's marks came or went).
    void showProblemsAgain();

signals:
    void problemsChanged(const TCheckProblems& problems);

private:
    struct Mailbox;
    struct TokenBox;

    void caretMoved(TBasicMemo& memo, int line);
    void startAnalysis();
    void apply(const TSourceAnalysis& analysis);
    // False when the text changed after the last reading.
    bool readText(QStringList& lines, QList<TLineTokens>& tokens) const;
    // Reads what the last analysis wanted; true when it read anything.
    bool readWanted(const TSourceAnalysis& analysis);
    // Where a CALL of `name` leads: the catalog's item, else the own file's.
    std::pair<QString, QString> callTarget(const QString& name) const;
    // Empty, ready to be filled by the readings to come.
    TReadItems freshReadItems() const;
    // An item for the symbol aids: from what the checker read, else read now.
    bool readItem(const QString& file, const QString& item, QStringList& lines);
    QString ownFile() const;

    TBasicMemo& fUpper;
    TBasicMemo& fLower;
    ActiveMemo fActiveMemo;
    TDefinitionActions fActions;
    const TCustomLanguage* fLanguage = nullptr;
    TBlockStructure fStructure;
    QTimer fPause;
    QPointer<TOutlineBox> fOutlineBox;
    TDefinitionJump* fJump;
    TBlockMatcher* fUpperMatcher;
    TBlockMatcher* fLowerMatcher;
    TProblemMarks* fProblems;
    TSymbolAids* fSymbols;
    TReadItems fRead;
    TItemWords fItemWords;
    QStringList fKeywords; // the language's, read once
    QStringList fCompletionWords;
    bool fCompletionWordsKnown = false;
    bool fCompletionWordsIncluded = true; // the known words include the includes' words
    QElapsedTimer fReadAge;
    // Counts the changes of the text; a result of an older count is dropped.
    quint64 fGeneration = 0;
    std::shared_ptr<Mailbox> fMailbox;
    // The lines and tokens of the reading before, which the next one starts
    // from; the worker holds it while it reads.
    std::shared_ptr<TokenBox> fTokenBox;
    // The last reading's lines and tokens, and the change count they are of:
    // the symbol aids search them while the text has not changed since.
    QStringList fReadLines;
    QList<TLineTokens> fReadTokens;
    quint64 fReadGeneration = 0;
    QThreadPool fWorker;
};
