/*
 * Builds the memo font from the default, changing family and size only when the look sets them,
 * then passes tab width, whitespace visibility, line numbers and wrapping straight to the memo.
 */
#include "memolook.h"

#include "basicmemo.h"
#include "editorlook.h"

void applyEditorLook(TBasicMemo& memo, const TEditorLook& look)
{
    QFont font = TBasicMemo::defaultMemoFont();
    if (!look.fontName.isEmpty())
        font.setFamily(look.fontName);
    if (look.fontSize > 0)
        font.setPointSize(look.fontSize);
    memo.setMemoFont(font);
    memo.setTabWidth(look.tabWidth);
    memo.setWhitespaceVisibility(look.showWhitespace ? QsciScintilla::WsVisible : QsciScintilla::WsInvisible);
    memo.setShowLineNumbers(look.lineNumbers);
    memo.setMemoWordWrap(look.wordWrap);
}
