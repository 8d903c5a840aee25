#pragma once

#include "textlook.h"

#include <QString>
#include <QStringList>

#include <functional>

// Called before a line is painted, with the line's text. The owner restarts
// its tokeniser on it.
using TInitLineEvent = std::function<void(const QString& text)>;

// Called again and again while a line is painted. Answers true with the next
// piece of the line in `value` and its look; answers false when it has no
// more tokens, and the control paints the rest of the line black on white
// with no font style. Pieces follow one another from the start of the line.
using TNextTokenEvent =
    std::function<bool(QString& value, TColor& foreColor, TColor& backColor, TFontStyles& style)>;

// What the language engine needs from a source editor control. The
// highlighting control of the windows implements it (on QScintilla); tests
// implement it over a list of lines in memory.
//
// Lines and columns count from 0. Several views may show one shared text (the
// split view of a source window): the line operations act on that shared
// text, the caret and selection belong to the view.
class IEditorView {
public:
    virtual ~IEditorView() = default;

    // --- the shared text -------------------------------------------------
    virtual int lineCount() const = 0;
    // The text of one line without its line end; empty for a line out of range.
    virtual QString lineText(int line) const = 0;
    // Removes the lines first..last (inclusive) and puts `lines` in their
    // place, starting at `first`. With last < first nothing is removed and the
    // lines are inserted in front of `first`. An empty text holds one empty
    // line, as an editor does. One undo step where the control can do that.
    virtual void replaceLines(int first, int last, const QStringList& lines) = 0;

    // --- caret and selection of this view ----------------------------------
    virtual int caretLine() const = 0;
    virtual int caretColumn() const = 0;
    // Moves the caret; the control clamps the position to the text and
    // scrolls it into view.
    virtual void setCaret(int line, int column) = 0;
    // The first and last line that the selection touches, as the control
    // reports them (the end may come before the start for a backward
    // selection). With nothing selected both are the caret line.
    virtual int selectionStartLine() const = 0;
    virtual int selectionEndLine() const = 0;

    // The whole word under the caret as the control sees words (letters,
    // digits and "_" for QScintilla); empty when the caret is not on a word.
    virtual QString fullWordAtCaret() const = 0;

    // Re-applies the caret (clamped to the current text), recomputes the
    // scroll range and repaints. Called after lines changed underneath.
    virtual void refresh() = 0;

    // --- painting ------------------------------------------------------------
    // Installs the two painting callbacks (empty functions remove them). For
    // every painted non-empty line the control calls `initLine` once with the
    // line's text, then `nextToken` until it answers false or the line is
    // used up, and gives each piece the answered colours and font style.
    // Lines may be painted in any order; an empty line raises neither. With
    // no `initLine` the control paints plain black-on-white text.
    virtual void setPaintCallbacks(TInitLineEvent initLine, TNextTokenEvent nextToken) = 0;
};
