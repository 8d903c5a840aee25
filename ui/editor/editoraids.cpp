#include "editoraids.h"

#include "autoindenter.h"
#include "basiclanguage.h"
#include "basicmemo.h"
#include "blockfolding.h"
#include "blockmatcher.h"
#include "outline.h"
#include "outlinebox.h"
#include "sourcetokens.h"

namespace {

// How long the text must rest before it is read again.
constexpr int PauseMs = 200;

QStringList memoLines(const TBasicMemo& memo)
{
    QStringList lines;
    lines.reserve(memo.lineCount());
    for (int i = 0; i < memo.lineCount(); ++i)
        lines << memo.lineText(i);
    return lines;
}

} // namespace

TEditorAids::TEditorAids(
    TBasicMemo& upper, TBasicMemo& lower, ActiveMemo activeMemo, TDefinitionActions actions, QObject* parent)
    : QObject(parent)
    , fUpper(upper)
    , fLower(lower)
    , fActiveMemo(std::move(activeMemo))
    , fOutlineBox(new TOutlineBox)
{
    const auto language = [this] { return fLanguage; };
    fJump = new TDefinitionJump(language, std::move(actions), this);
    fUpperMatcher = new TBlockMatcher(fUpper, fStructure, this);
    fLowerMatcher = new TBlockMatcher(fLower, fStructure, this);
    fPause.setSingleShot(true);
    fPause.setInterval(PauseMs);
    connect(&fPause, &QTimer::timeout, this, &TEditorAids::refreshNow);
    for (TBasicMemo* memo : { &fUpper, &fLower }) {
        new TAutoIndenter(*memo, language, this);
        fJump->watch(*memo);
        connect(memo, &QsciScintilla::textChanged, this, [this] {
            if (fLanguage)
                fPause.start();
        });
        connect(memo, &QsciScintilla::cursorPositionChanged, this,
            [this, memo](int line, int) { caretMoved(*memo, line); });
    }
    connect(fOutlineBox, &TOutlineBox::jumpRequested, this, [this](int line) {
        TBasicMemo* memo = fActiveMemo();
        memo->setCaret(line, 0);
        memo->ensureLineVisible(line);
        memo->setFocus();
    });
    fOutlineBox->hide();
}

// The outline box belongs to the window's layout once placed there.
TEditorAids::~TEditorAids()
{
    if (fOutlineBox && !fOutlineBox->parent())
        delete fOutlineBox.data();
}

void TEditorAids::setLanguage(const TCustomLanguage* language)
{
    fLanguage = dynamic_cast<const TBasicLanguage*>(language) ? language : nullptr;
    fOutlineBox->setVisible(fLanguage != nullptr);
    blockfolding::enable(fUpper, fLanguage != nullptr);
    blockfolding::enable(fLower, fLanguage != nullptr);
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
    if (!fStructure.blockEdgeAt(memo.caretLine(), memo.caretColumn(), start, edge))
        return false;
    memo.setCaret(edge.line, edge.column);
    return true;
}

void TEditorAids::refreshNow()
{
    fPause.stop();
    if (fLanguage && fUpper.lineCount() <= MaxLines) {
        // The text is cut into tokens once for both.
        const QList<TLineTokens> lines = TSourceTokens(*fLanguage).lines(memoLines(fUpper));
        fStructure = TBlockStructure(lines);
        fOutlineBox->setOutline(TOutline(lines));
    } else {
        fStructure = TBlockStructure();
        fOutlineBox->setOutline(TOutline());
    }
    blockfolding::apply(fUpper, fStructure);
    fUpperMatcher->refresh();
    fLowerMatcher->refresh();
}

void TEditorAids::caretMoved(TBasicMemo& memo, int line)
{
    if (&memo == fActiveMemo())
        fOutlineBox->followCaret(line);
}
