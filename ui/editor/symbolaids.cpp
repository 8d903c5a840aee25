/*
 * Ties symbol services to the two editor controls, upper and lower: find references, hover and
 * quick info, rename, jump to a use, and highlighting the uses of the symbol at the caret. Each
 * request builds a TSymbolSearch for the current language. Where the full text is needed, it takes
 * lines and tokens from the read-text callback when they match the control, and otherwise the
 * control's own lines. Results go to a TSymbolPanel strip, to tooltips or to a Scintilla
 * indicator. Highlighting waits on a single-shot timer that caret moves and scrolls in either
 * control restart, and it is drawn through the upper control.
 */
#include "symbolaids.h"

#include "basicmemo.h"
#include "symbolpanel.h"

#include <QScrollBar>
#include <QToolTip>

namespace {

// Scintilla colours: red in the low byte.
constexpr long rgb(int red, int green, int blue) { return long(red | (green << 8) | (blue << 16)); }

// Example: rgb(0x40, 0x80, 0xD0) packs to 0xD08040.
constexpr long HighlightColour = rgb(0x40, 0x80, 0xD0);
// A control that reports no lines on screen (not shown yet) is read this far.
constexpr int LinesWhenUnknown = 100;

// Styles the indicator as a box drawn under the text, with fill alpha 50 and outline alpha 110 on
// Scintilla's 0 to 255 scale.
void setUpHighlight(TBasicMemo& memo)
{
    memo.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, TSymbolAids::HighlightIndicator,
        QsciScintillaBase::INDIC_STRAIGHTBOX);
    memo.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, TSymbolAids::HighlightIndicator, HighlightColour);
    memo.SendScintilla(QsciScintillaBase::SCI_INDICSETALPHA, TSymbolAids::HighlightIndicator, 50);
    memo.SendScintilla(QsciScintillaBase::SCI_INDICSETOUTLINEALPHA, TSymbolAids::HighlightIndicator, 110);
    memo.SendScintilla(QsciScintillaBase::SCI_INDICSETUNDER, TSymbolAids::HighlightIndicator, 1);
}

QStringList memoLines(const TBasicMemo& memo)
{
    QStringList lines;
    const int count = memo.lineCount();
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines << memo.lineText(i);
    return lines;
}

} // namespace

TSymbolAids::TSymbolAids(TBasicMemo& upper, TBasicMemo& lower, ActiveMemo activeMemo, LanguageSource language,
    TDefinitionActions actions, TSymbolSearch::ItemReader readItem, ReadText readText, QObject* parent)
    : QObject(parent)
    , fUpper(upper)
    , fLower(lower)
    , fActiveMemo(std::move(activeMemo))
    , fLanguage(std::move(language))
    , fActions(std::move(actions))
    , fReadItem(std::move(readItem))
    , fReadText(std::move(readText))
    , fPanel(new TSymbolPanel)
{
    // Both controls restart this one timer, so a burst of caret moves or scrolls in either of them
    // ends in a single highlight.
    fHighlightPause.setSingleShot(true);
    fHighlightPause.setInterval(HighlightPauseMs);
    connect(&fHighlightPause, &QTimer::timeout, this, &TSymbolAids::highlightNow);
    for (TBasicMemo* memo : { &fUpper, &fLower }) {
        setUpHighlight(*memo);
        connect(memo, &QsciScintilla::cursorPositionChanged, this, [this] { fHighlightPause.start(); });
        connect(
            memo->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fHighlightPause.start(); });
    }
    connect(fPanel, &TSymbolPanel::goToUse, this, &TSymbolAids::goToUse);
    connect(fPanel, &TSymbolPanel::renameChosen, this, &TSymbolAids::applyRename);
    // Closing the strip gives focus back to whichever control is active at that moment.
    connect(fPanel, &TSymbolPanel::closed, this, [this] { fActiveMemo()->setFocus(); });
}

// The strip belongs to the window's layout once placed there.
TSymbolAids::~TSymbolAids()
{
    // Deleted here only while the panel has no parent; the null check covers a panel that is
    // already gone.
    if (fPanel && !fPanel->parent())
        delete fPanel.data();
}

TSymbolPanel* TSymbolAids::panel() const { return fPanel.data(); }

QString TSymbolAids::ownFile() const { return fActions.ownFile ? fActions.ownFile() : QString(); }

TSymbolSearch TSymbolAids::search() const
{
    TSymbolSearch search(*fLanguage(), fReadItem);
    search.setCalledItem(fActions.calledItem);
    return search;
}

QStringList TSymbolAids::linesFor(const TBasicMemo& memo, TSymbolSearch& finder) const
{
    QStringList lines;
    QList<TLineTokens> tokens;
    // The read text is used only when its line count equals the control's; then the finder also
    // takes its tokens. Otherwise the control's own lines are used without tokens.
    if (fReadText && fReadText(lines, tokens) && lines.size() == memo.lineCount()) {
        finder.useTokens(lines, tokens);
        return lines;
    }
    return memoLines(memo);
}

bool TSymbolAids::findReferences()
{
    if (!fLanguage())
        return false;
    TBasicMemo& memo = *fActiveMemo();
    TSymbolSearch finder = search();
    const QStringList lines = linesFor(memo, finder);
    const TSymbol symbol = finder.symbolAt(lines, memo.CurY(), memo.CurX());
    // References accept calls; rename, further down, accepts only labels and names.
    if (symbol.kind != TSymbol::Label && symbol.kind != TSymbol::Name && symbol.kind != TSymbol::Call) {
        fPanel->showNotice(QStringLiteral("No label, variable or EQU name at the caret (Escape closes)"));
        return false;
    }
    fPanel->showReferences(symbol.name, finder.references(lines, symbol, ownFile()));
    memo.ensureLineVisible(memo.CurY()); // the strip took room from the text
    return true;
}

QString TSymbolAids::hoverAt(const TBasicMemo& memo, int line, int column) const
{
    if (!fLanguage() || line < 0 || line >= memo.lineCount())
        return QString();
    // Only the line itself is cut into tokens unless the word needs more.
    TSymbolSearch finder = search();
    const QString text = memo.lineText(line);
    const TSymbol symbol = finder.symbolAt(QStringList { text }, 0, column);
    if (symbol.isNone())
        return QString();
    // Keywords and calls are answered from the single line; every other kind gets the full text.
    if (symbol.kind == TSymbol::Keyword || symbol.kind == TSymbol::Call)
        return finder.hoverText(QStringList { text }, 0, column, ownFile(), fKeywordText);
    return finder.hoverText(linesFor(memo, finder), line, column, ownFile(), fKeywordText);
}

bool TSymbolAids::quickInfo()
{
    if (!fLanguage())
        return false;
    TBasicMemo& memo = *fActiveMemo();
    const QString text = hoverAt(memo, memo.CurY(), memo.CurX());
    // Returns whether there was something to show; a tip appears either way.
    showTip(memo, text.isEmpty() ? QStringLiteral("Nothing to show for the word at the caret") : text);
    return !text.isEmpty();
}

void TSymbolAids::showTip(TBasicMemo& memo, const QString& text)
{
    fLastTip = text;
    // The tip goes just below the caret: the caret's point in the viewport is moved down by one
    // line's height and then mapped to the screen.
    const long position = memo.bytePosition(memo.CurY(), memo.CurX());
    const int x = int(memo.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position));
    const int y = int(memo.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position));
    const int height = int(memo.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, memo.CurY()));
    QToolTip::showText(memo.viewport()->mapToGlobal(QPoint(x, y + height)), text, memo.viewport());
}

bool TSymbolAids::startRename()
{
    if (!fLanguage())
        return false;
    TBasicMemo& memo = *fActiveMemo();
    if (memo.isReadOnly()) {
        fPanel->showNotice(
            QStringLiteral("The item is open read-only: nothing can be renamed (Escape closes)"));
        return false;
    }
    TSymbolSearch finder = search();
    const QStringList lines = linesFor(memo, finder);
    const int line = memo.CurY();
    const int column = memo.CurX();
    const TSymbol symbol = finder.symbolAt(lines, line, column);
    if (symbol.kind != TSymbol::Label && symbol.kind != TSymbol::Name) {
        fPanel->showNotice(QStringLiteral("Rename works on a label or a variable; the caret is on neither "
                                          "(Escape closes)"));
        return false;
    }
    // The place is stored because the panel answers later; applyRename plans again from it.
    fRenameMemo = &memo;
    fRenameLine = line;
    fRenameColumn = column;
    // The preview closure keeps copies of the finder and of the lines as they were when the rename
    // started.
    fPanel->showRename(symbol.name, [this, finder, lines, line, column](const QString& newName) {
        return finder.planRename(lines, line, column, newName, ownFile());
    });
    memo.ensureLineVisible(line);
    return true;
}

// Planned again on the text as it is now, and applied as one undo step.
void TSymbolAids::applyRename(const QString& newName)
{
    // Falls back to the active control when no rename control is stored.
    TBasicMemo* memo = fRenameMemo ? fRenameMemo.data() : fActiveMemo();
    // A negative fRenameLine means no rename is pending; it is reset after each applied rename, so
    // a second answer does nothing.
    if (!fLanguage() || fRenameLine < 0 || memo->isReadOnly())
        return;
    TSymbolSearch finder = search();
    const TRenamePlan plan
        = finder.planRename(linesFor(*memo, finder), fRenameLine, fRenameColumn, newName, ownFile());
    if (!plan.canApply()) {
        fPanel->showNotice(plan.refusal);
        return;
    }
    // The caret is saved here and put back after the lines are replaced.
    const int caretLine = memo->CurY();
    const int caretColumn = memo->CurX();
    memo->beginUndoAction();
    // Each changed line is replaced on its own, inside one undo action, so a single Undo reverts
    // the whole rename.
    for (int i = 0; i < plan.changedLines.size(); ++i)
        memo->replaceLines(plan.changedLines[i], plan.changedLines[i], { plan.newLines[i] });
    memo->endUndoAction();
    memo->setCaret(caretLine, caretColumn);
    fRenameLine = -1;
    fPanel->close();
    memo->setFocus();
}

void TSymbolAids::goToUse(const TSymbolUse& use)
{
    // A use in another item is opened at its line through the window's action, when one is set; a
    // use in this text moves the active control's caret.
    if (!use.inText()) {
        if (fActions.openItemAtLine)
            fActions.openItemAtLine(use.fileName, use.itemName, use.line);
        return;
    }
    TBasicMemo& memo = *fActiveMemo();
    memo.setCaret(use.line, use.column);
    memo.ensureLineVisible(use.line);
    memo.setFocus();
}

void TSymbolAids::clearHighlight()
{
    // Clears the highlight indicator over the whole length of the upper control's text.
    const long length = fUpper.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    fUpper.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, HighlightIndicator);
    fUpper.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0UL, length);
}

// Only the caret's line is tokenised to find the symbol, and then only the visible lines of each
// shown control are searched.
void TSymbolAids::highlightNow()
{
    fHighlightPause.stop();
    clearHighlight();
    if (!fLanguage())
        return;
    TBasicMemo& active = *fActiveMemo();
    const TSymbolSearch finder = search();
    const int caretLine = active.CurY();
    const TSymbol symbol = finder.symbolAt(QStringList { active.lineText(caretLine) }, 0, active.CurX());
    if (symbol.kind != TSymbol::Label && symbol.kind != TSymbol::Name && symbol.kind != TSymbol::Call)
        return;
    fUpper.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, HighlightIndicator);
    for (TBasicMemo* memo : { &fUpper, &fLower }) {
        // The control that is not active is skipped while it is hidden.
        if (memo != &active && !memo->isVisible())
            continue;
        int onScreen = int(memo->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
        if (onScreen <= 0)
            onScreen = LinesWhenUnknown;
        const long firstShown = memo->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
        const int first = int(memo->SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, firstShown));
        const int last = std::min(memo->lineCount() - 1,
            int(memo->SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, firstShown + onScreen)) + 1);
        QStringList texts;
        for (int line = first; line <= last; ++line)
            texts << memo->lineText(line);
        for (const TSymbolUse& use : finder.usesOnLines(texts, first, symbol)) {
            // Each use's line and column are turned into byte positions of the upper control,
            // where the indicator is filled.
            const int from = fUpper.bytePosition(use.line, use.column);
            const int to = fUpper.bytePosition(use.line, use.column + use.length);
            fUpper.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, from, to - from);
        }
    }
}

// Walks the indicator's runs from the start of the text. INDICATOREND gives the end of the run at
// `at`, and only runs where the indicator is set add their start, as line and column. The walk
// stops if a run does not move forward.
QList<std::pair<int, int>> TSymbolAids::highlighted() const
{
    QList<std::pair<int, int>> places;
    const long length = fUpper.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    long at = 0;
    while (at < length) {
        const long end = fUpper.SendScintilla(QsciScintillaBase::SCI_INDICATOREND, HighlightIndicator, at);
        if (fUpper.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, HighlightIndicator, at)) {
            int line = 0, column = 0;
            fUpper.lineColumnOf(int(at), line, column);
            places.append({ line, column });
        }
        if (end <= at)
            break;
        at = end;
    }
    return places;
}
