/*
 * Moves fold levels from a TBlockStructure into the control's fold margin, and reads them back for
 * single lines. apply must run again after the structure changes, and it writes only the lines
 * whose level differs.
 */
#include "blockfolding.h"

#include "basicmemo.h"
#include "blockstructure.h"

#include <algorithm>

namespace blockfolding {

namespace {
    // Margins 0 to 2 are the control's own (numbers, marks, modified lines).
    constexpr int FoldMargin = 3;

    long send(const TBasicMemo& memo, unsigned int message, unsigned long wParam, long lParam = 0)
    {
        return memo.SendScintilla(message, wParam, lParam);
    }

} // namespace

void enable(TBasicMemo& memo, bool on)
{
    memo.setFolding(on ? QsciScintilla::BoxedTreeFoldStyle : QsciScintilla::NoFoldStyle, FoldMargin);
    if (!on) // nothing stays folded away without the margin to unfold it
        send(memo, QsciScintillaBase::SCI_SHOWLINES, 0, std::max(memo.lineCount() - 1, 0));
}

void apply(TBasicMemo& memo, const TBlockStructure& structure)
{
    const auto& folds = structure.folds();
    // Lines past the structure's end get the base level and no header.
    for (int line = 0; line < memo.lineCount(); ++line) {
        int level = QsciScintillaBase::SC_FOLDLEVELBASE;
        if (size_t(line) < folds.size()) {
            level += folds[size_t(line)].level;
            if (folds[size_t(line)].header)
                level |= QsciScintillaBase::SC_FOLDLEVELHEADERFLAG;
        }
        if (send(memo, QsciScintillaBase::SCI_GETFOLDLEVEL, line) != level)
            send(memo, QsciScintillaBase::SCI_SETFOLDLEVEL, line, level);
    }
}

int levelOf(const TBasicMemo& memo, int line)
{
    // Masks off the flags and removes the base, so a line at SC_FOLDLEVELBASE + 2 gives 2.
    return int(send(memo, QsciScintillaBase::SCI_GETFOLDLEVEL, line)
               & QsciScintillaBase::SC_FOLDLEVELNUMBERMASK)
        - QsciScintillaBase::SC_FOLDLEVELBASE;
}

bool isHeader(const TBasicMemo& memo, int line)
{
    // True for a line that opens a foldable block, whatever its level.
    return send(memo, QsciScintillaBase::SCI_GETFOLDLEVEL, line) & QsciScintillaBase::SC_FOLDLEVELHEADERFLAG;
}

} // namespace blockfolding
