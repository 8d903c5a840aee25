/*
 * Drives the BASIC aids of two controls that show one text. While a language is set, each change
 * bumps a generation counter and restarts a 200 ms pause. After the pause, startAnalysis copies
 * the upper control's text to a one-thread pool. The worker analyses it through the shared token
 * cache and posts the result via the mailbox to this object's thread. There apply passes it to the
 * structure, outline, folding, matchers, problem marks and completion words, unless the generation
 * has moved on. Items named by includes and CALLs are read on this thread by readWanted and kept
 * in fRead; a reading that read anything new is followed by another.
 */
#include "editoraids.h"

#include "autoindenter.h"
#include "basiclanguage.h"
#include "basicmemo.h"
#include "blockfolding.h"
#include "blockmatcher.h"
#include "outlinebox.h"
#include "parser.h"
#include "problemmarks.h"
#include "sourcetokens.h"
#include "symbolaids.h"
#include "tokencache.h"

#include <QMutex>

#include <optional>

namespace {

// How long the text must rest before it is read again.
constexpr int PauseMs = 200;
// Items read for the checker are read again after this long.
constexpr qint64 ReadItemsLifeMs = 30000;

} // namespace

// Where a worker leaves its result: the aids while they live. The worker
// posts under the lock; the aids close the box under the lock as they go.
struct TEditorAids::Mailbox {
    QMutex lock;
    // The destructor sets this to null under the lock, so a worker that finds it null posts
    // nothing.
    TEditorAids* aids = nullptr;
};

// The token cache of the readings, for one language at a time. Whoever
// reads holds the lock; a reading on the window's thread that finds the
// worker holding it cuts the whole text instead of waiting.
struct TEditorAids::TokenBox {
    QMutex lock;
    const TCustomLanguage* language = nullptr;
    std::optional<TTokenCache> cache;

    TSourceAnalysis analyse(const TCustomLanguage& of, const QString& text, const QString& file,
        const TReadItems& read)
    {
        // Compared by address: a different language object starts a new cache.
        if (language != &of || !cache) {
            cache.emplace(of);
            language = &of;
        }
        cache->update(text);
        return analyseSource(of, *cache, file, read);
    }
};

TEditorAids::TEditorAids(
    TBasicMemo& upper, TBasicMemo& lower, ActiveMemo activeMemo, TDefinitionActions actions, QObject* parent)
    : QObject(parent)
    , fUpper(upper)
    , fLower(lower)
    , fActiveMemo(std::move(activeMemo))
    , fActions(actions)
    , fOutlineBox(new TOutlineBox)
    , fMailbox(std::make_shared<Mailbox>())
    , fTokenBox(std::make_shared<TokenBox>())
{
    // Workers reach this object only through the mailbox, never through a captured this.
    fMailbox->aids = this;
    fRead = freshReadItems();
    // One thread: analyses run one after another, and clear in startAnalysis can still drop one
    // that is queued.
    fWorker.setMaxThreadCount(1);
    // Read through a lambda, so each helper sees the language set at the time of the call, not at
    // construction.
    const auto language = [this] { return fLanguage; };
    // fActions already holds a copy, so the parameter can be moved to the jump.
    fJump = new TDefinitionJump(language, std::move(actions), this);
    fUpperMatcher = new TBlockMatcher(fUpper, fStructure, this);
    fLowerMatcher = new TBlockMatcher(fLower, fStructure, this);
    fProblems = new TProblemMarks({ &fUpper, &fLower }, this);
    fSymbols = new TSymbolAids(
        fUpper, fLower, fActiveMemo, language, fActions,
        [this](const QString& file, const QString& item, QStringList& lines) { return readItem(file, item, lines); },
        [this](QStringList& lines, QList<TLineTokens>& tokens) { return readText(lines, tokens); }, this);
    // Hover text comes from the symbol aids at the hovered position; a view that is not a
    // TBasicMemo, or no language, gives none.
    fProblems->setHoverText([this](QsciScintilla& view, int position) {
        auto* memo = qobject_cast<TBasicMemo*>(&view);
        if (!memo || !fLanguage)
            return QString();
        int line = 0, column = 0;
        memo->lineColumnOf(position, line, column);
        return fSymbols->hoverAt(*memo, line, column);
    });
    // Single shot and restarted on each change: the analysis starts 200 ms after the last change,
    // not every 200 ms.
    fPause.setSingleShot(true);
    fPause.setInterval(PauseMs);
    connect(&fPause, &QTimer::timeout, this, &TEditorAids::startAnalysis);
    for (TBasicMemo* memo : { &fUpper, &fLower }) {
        new TAutoIndenter(*memo, language, this);
        fJump->watch(*memo);
        connect(memo, &QsciScintilla::textChanged, this, [this] {
            // Bumped even with no language, so a result already under way for the old text is
            // dropped.
            ++fGeneration;
            if (fLanguage)
                fPause.start();
        });
        connect(memo, &QsciScintilla::cursorPositionChanged, this,
            [this, memo](int line, int) { caretMoved(*memo, line); });
    }
    connect(fOutlineBox, &TOutlineBox::jumpRequested, this, [this](int line) {
        // The outline moves the caret in whichever control is active.
        TBasicMemo* memo = fActiveMemo();
        memo->setCaret(line, 0);
        memo->ensureLineVisible(line);
        memo->setFocus();
    });
    fOutlineBox->hide();
    fReadAge.start();
}

// The outline box belongs to the window's layout once placed there. A
// running analysis finishes first: it reads the language.
TEditorAids::~TEditorAids()
{
    {
        // Closing the mailbox first means a worker finishing now posts nothing; then queued tasks
        // are dropped and the running one is awaited.
        QMutexLocker closing(&fMailbox->lock);
        fMailbox->aids = nullptr;
    }
    fWorker.clear();
    fWorker.waitForDone();
    // Deleted here only if it was never placed in a layout; the QPointer is null if its parent has
    // already deleted it.
    if (fOutlineBox && !fOutlineBox->parent())
        delete fOutlineBox.data();
}

void TEditorAids::setLanguage(const TCustomLanguage* language)
{
    // Only languages of the BASIC family are kept; any other turns every aid off.
    fLanguage = dynamic_cast<const TBasicLanguage*>(language) ? language : nullptr;
    // The lexer builds its index on first use: here, before a worker reads it.
    if (fLanguage)
        TSourceTokens(*fLanguage).line(QStringLiteral("X = 1"));
    fKeywords = fLanguage && fLanguage->Parser() ? definitionKeywords(*fLanguage->Parser()) : QStringList();
    // The old language's item words are dropped; refreshNow below fills them again.
    fItemWords = TItemWords();
    fCompletionWordsKnown = false;
    fOutlineBox->setVisible(fLanguage != nullptr);
    fUpper.setNameCharacters(fLanguage != nullptr);
    fLower.setNameCharacters(fLanguage != nullptr);
    blockfolding::enable(fUpper, fLanguage != nullptr);
    blockfolding::enable(fLower, fLanguage != nullptr);
    // Reads at once, so the aids appear or vanish without waiting for an edit.
    refreshNow();
}

bool TEditorAids::goToDefinition() { return fLanguage && fJump->jump(*fActiveMemo()); }

bool TEditorAids::goToBlockEdge(bool start)
{
    if (!fLanguage)
        return false;
    refreshNow(); // the structure of the text as it is now, not as it was a moment ago
    TBasicMemo& memo = *fActiveMemo();
    TBlockStructure::Span edge;
    // Nothing moves when the structure gives no edge for the caret.
    if (!fStructure.blockEdgeAt(memo.caretLine(), memo.caretColumn(), start, edge))
        return false;
    memo.setCaret(edge.line, edge.column);
    return true;
}

QString TEditorAids::ownFile() const { return fActions.ownFile ? fActions.ownFile() : QString(); }

void TEditorAids::refreshNow()
{
    fPause.stop();
    // Drops any worker result still pending for the older text.
    ++fGeneration;
    if (!fLanguage) {
        apply(TSourceAnalysis());
        return;
    }
    const QString text = fUpper.text();
    TSourceAnalysis analysis;
    // tryLock rather than lock: if the worker holds the cache, this thread analyses the whole text
    // split into lines instead of blocking the window.
    if (fTokenBox->lock.tryLock()) {
        analysis = fTokenBox->analyse(*fLanguage, text, ownFile(), fRead);
        fTokenBox->lock.unlock();
    } else {
        analysis = analyseSource(*fLanguage, splitLines(text), ownFile(), fRead);
    }
    apply(analysis);
    // Items or CALLs the reading wanted have now been read, so the pause starts a worker reading
    // that uses them.
    if (readWanted(analysis))
        fPause.start();
}

// Copies the text and reads it on the worker; the result comes back through
// the mailbox and counts only if the text has not changed since.
void TEditorAids::startAnalysis()
{
    if (!fLanguage)
        return;
    // Read items are forgotten after 30 s, so edits made to them elsewhere are seen.
    if (fReadAge.elapsed() > ReadItemsLifeMs) {
        fRead = freshReadItems();
        fReadAge.restart();
        fCompletionWordsKnown = false; // an include may read otherwise now
    }
    fWorker.clear(); // an analysis not yet started is out of date
    // The generation when the text is copied; the result counts only if it still matches on
    // arrival.
    const quint64 generation = fGeneration;
    // Captures copies and shared pointers, not this, so the task touches none of this object's
    // members while it runs.
    fWorker.start([language = fLanguage, text = fUpper.text(), file = ownFile(), read = fRead,
                      mailbox = fMailbox, box = fTokenBox, generation] {
        std::shared_ptr<TSourceAnalysis> analysis;
        {
            // Held for the whole analysis; refreshNow sees the lock taken and cuts the text
            // itself.
            QMutexLocker reading(&box->lock);
            analysis = std::make_shared<TSourceAnalysis>(box->analyse(*language, text, file, read));
        }
        // Held while posting, so the destructor cannot close the mailbox between the check and
        // invokeMethod.
        QMutexLocker posting(&mailbox->lock);
        if (!mailbox->aids)
            return;
        TEditorAids* aids = mailbox->aids;
        // Queued to this object's thread, because apply touches widgets.
        QMetaObject::invokeMethod(
            aids,
            [aids, analysis, generation] {
                if (generation != aids->fGeneration)
                    return;
                aids->apply(*analysis);
                // When readWanted read anything, the text is read again at once with it, skipping
                // the pause.
                if (aids->readWanted(*analysis))
                    aids->startAnalysis();
            },
            Qt::QueuedConnection);
    });
}

void TEditorAids::apply(const TSourceAnalysis& analysis)
{
    fStructure = analysis.structure;
    fOutlineBox->setOutline(analysis.outline);
    blockfolding::apply(fUpper, fStructure);
    fUpperMatcher->refresh();
    fLowerMatcher->refresh();
    fProblems->show(analysis.problems);
    fItemWords = analysis.words;
    // Completion words are built again on the next completionWords call.
    fCompletionWordsKnown = false;
    fReadLines = analysis.lines;
    fReadTokens = analysis.tokens;
    // Tags the lines and tokens with the current generation, so readText gives them out only until
    // the next change.
    fReadGeneration = fGeneration;
    emit problemsChanged(analysis.problems);
}

bool TEditorAids::readText(QStringList& lines, QList<TLineTokens>& tokens) const
{
    // No language, a change since this reading, or an empty reading gives false.
    if (!fLanguage || fReadGeneration != fGeneration || fReadLines.isEmpty())
        return false;
    lines = fReadLines;
    tokens = fReadTokens;
    return true;
}

TReadItems TEditorAids::freshReadItems() const
{
    TReadItems read;
    // CALL targets are asked about only when a catalog lookup is set.
    read.askCalls = bool(fActions.calledItem);
    return read;
}

std::pair<QString, QString> TEditorAids::callTarget(const QString& name) const
{
    QString file, item;
    if (fActions.calledItem && fActions.calledItem(name, file, item))
        return { file, item };
    return { ownFile(), name };
}

// Places the CALLs the analysis asked about and reads the items it wanted;
// true when either gave it something new to read.
bool TEditorAids::readWanted(const TSourceAnalysis& analysis)
{
    // Each CALL the analysis wanted is placed, in the catalog's item or the own file's, and counts
    // as something new.
    for (const QString& name : analysis.wantedCalls)
        fRead.calls.insert(name, callTarget(name));
    // Without a readItem action, items stay unread, and the result says only whether CALLs were
    // placed.
    if (!fActions.readItem)
        return !analysis.wantedCalls.isEmpty();
    bool readAny = !analysis.wantedCalls.isEmpty();
    for (const auto& [file, item] : analysis.wanted) {
        const QString key = TReadItems::key(file, item);
        // Each item is tried once per fRead: found or missing, it is not read again until fRead is
        // renewed.
        if (fRead.found.contains(key) || fRead.missing.contains(key))
            continue;
        QStringList lines;
        if (fActions.readItem(file, item, lines))
            fRead.found.insert(key, lines);
        else
            fRead.missing.insert(key);
        readAny = true;
    }
    return readAny;
}

bool TEditorAids::readItem(const QString& file, const QString& item, QStringList& lines)
{
    // An empty file name means the window's own file, for the key as well as the read.
    const QString fileName = file.isEmpty() ? ownFile() : file;
    const QString key = TReadItems::key(fileName, item);
    const auto found = fRead.found.constFind(key);
    if (found != fRead.found.constEnd()) {
        lines = *found;
        return true;
    }
    // A recorded failure is not retried until fRead is renewed.
    if (fRead.missing.contains(key) || !fActions.readItem)
        return false;
    if (!fActions.readItem(fileName, item, lines)) {
        fRead.missing.insert(key);
        return false;
    }
    fRead.found.insert(key, lines);
    return true;
}

const QStringList& TEditorAids::completionWords(bool includes)
{
    // The built list serves until a reading or a language change marks it unknown, or until
    // `includes` differs from the value it was built with.
    if (fCompletionWordsKnown && fCompletionWordsIncluded == includes)
        return fCompletionWords;
    fCompletionWords = fKeywords;
    fCompletionWords << fItemWords.labels << fItemWords.equates << fItemWords.names;
    if (fLanguage && includes) {
        // Includes inside includes, a few levels deep, each item once.
        QSet<QString> visited;
        QList<std::pair<QString, QString>> pending;
        for (const auto& [file, item] : std::as_const(fItemWords.includes))
            pending.append({ file.isEmpty() ? ownFile() : file, item });
        // At most four levels: the items the text includes, the items they include, and two levels
        // more.
        for (int depth = 0; depth < 4 && !pending.isEmpty(); ++depth) {
            QList<std::pair<QString, QString>> next;
            for (const auto& [file, item] : std::as_const(pending)) {
                // Keys are upper-cased, so an item named in two cases is read once; readItem still
                // gets the names as written.
                const QString key = TReadItems::key(file.toUpper(), item.toUpper());
                QStringList lines;
                if (visited.contains(key) || !readItem(file, item, lines))
                    continue;
                visited.insert(key);
                const TItemWords included = readItemWords(*fLanguage, lines);
                fCompletionWords << included.labels << included.equates;
                for (const auto& [nestedFile, nestedItem] : included.includes)
                    next.append({ nestedFile.isEmpty() ? file : nestedFile, nestedItem });
            }
            pending = next;
        }
    }
    sortWords(fCompletionWords);
    fCompletionWordsKnown = true;
    fCompletionWordsIncluded = includes;
    return fCompletionWords;
}

const TCheckProblems& TEditorAids::problems() const { return fProblems->problems(); }

bool TEditorAids::goToProblem(bool forward)
{
    TBasicMemo* memo = fActiveMemo();
    // A negative line means there is no problem in that direction.
    const int line = fProblems->nextLine(memo->CurY(), forward);
    if (line < 0)
        return false;
    memo->setCaret(line, 0);
    memo->ensureLineVisible(line);
    return true;
}

void TEditorAids::showProblemsAgain() { fProblems->showAgain(); }

void TEditorAids::caretMoved(TBasicMemo& memo, int line)
{
    // Only the active control's caret moves the outline's selection.
    if (&memo == fActiveMemo())
        fOutlineBox->followCaret(line);
}
