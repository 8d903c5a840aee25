/*
 * Records the caret, the selected lines and the top line of a memo and puts them back after its
 * lines were rewritten.
 */
#include "memoplace.h"

#include "basicmemo.h"

#include <algorithm>

// Selection ends are ordered, so a selection made upwards is stored top first.
TMemoPlace::TMemoPlace(const TBasicMemo& memo)
    : fCaretLine(memo.caretLine())
    , fCaretColumn(memo.caretColumn())
    , fFirstVisible(memo.firstVisibleLine())
    , fSelected(memo.hasSelectedText())
    , fFirstLine(std::min(memo.selectionStartLine(), memo.selectionEndLine()))
    , fLastLine(std::max(memo.selectionStartLine(), memo.selectionEndLine()))
{
}

void TMemoPlace::restore(TBasicMemo& memo) const
{
    if (fSelected) {
        // The same whole lines are selected again, whatever their new text.
        const int last = std::min(fLastLine, memo.lineCount() - 1);
        memo.setSel(fFirstLine, 0, last, int(memo.lineText(last).size()));
    } else {
        memo.setCaret(fCaretLine, fCaretColumn);
    }
    memo.setFirstVisibleLine(fFirstVisible);
}
