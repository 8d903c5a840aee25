/*
 * Boxes a block keyword and its partner in one editor control with a Scintilla indicator. The
 * constructor styles the indicator once and ties refresh to every caret move. refresh first clears
 * the indicator from the whole text, then asks the structure for the spans at the caret and fills
 * both. The structure is only read, so it must outlive the matcher.
 */
#include "blockmatcher.h"

#include "basicmemo.h"
#include "blockstructure.h"

namespace {

const QColor MatchColour(0x33, 0x99, 0xFF);

long send(const TBasicMemo& memo, unsigned int message, unsigned long wParam, long lParam = 0)
{
    return memo.SendScintilla(message, wParam, lParam);
}

} // namespace

TBlockMatcher::TBlockMatcher(TBasicMemo& memo, const TBlockStructure& structure, QObject* parent)
    : QObject(parent)
    , fMemo(memo)
    , fStructure(structure)
{
    // Fill and clear act on the current indicator, so refresh and clear both select MatchIndicator
    // before using it; only its style is set here.
    send(fMemo, QsciScintillaBase::SCI_INDICSETSTYLE, MatchIndicator, QsciScintillaBase::INDIC_ROUNDBOX);
    fMemo.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, MatchIndicator, MatchColour);
    send(fMemo, QsciScintillaBase::SCI_INDICSETALPHA, MatchIndicator, 90);
    // Drawn under the text at alpha 90 of 255, so the boxed words stay readable.
    send(fMemo, QsciScintillaBase::SCI_INDICSETUNDER, MatchIndicator, 1);
    connect(&fMemo, &QsciScintilla::cursorPositionChanged, this, [this](int, int) { refresh(); });
}

void TBlockMatcher::refresh()
{
    // Cleared first, so a caret that leaves a keyword drops the old boxes even when no partner is
    // found.
    clear();
    TBlockStructure::Span self, partner;
    if (!fStructure.partnerAt(fMemo.CurY(), fMemo.CurX(), self, partner))
        return;
    send(fMemo, QsciScintillaBase::SCI_SETINDICATORCURRENT, MatchIndicator);
    for (const TBlockStructure::Span& span : { self, partner }) {
        // Spans hold line and column while the indicator takes byte positions and a length: a span
        // at column 4 of length 2 fills from the position of column 4 up to that of column 6.
        const int from = fMemo.bytePosition(span.line, span.column);
        const int to = fMemo.bytePosition(span.line, span.column + span.length);
        send(fMemo, QsciScintillaBase::SCI_INDICATORFILLRANGE, from, to - from);
    }
    fShowing = true;
}

void TBlockMatcher::clear()
{
    send(fMemo, QsciScintillaBase::SCI_SETINDICATORCURRENT, MatchIndicator);
    // Clears over the whole document length rather than remembering the two ranges filled.
    send(fMemo, QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0,
        send(fMemo, QsciScintillaBase::SCI_GETLENGTH, 0));
    fShowing = false;
}
