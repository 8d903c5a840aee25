#pragma once

#include "editorview.h"
#include "memostyletable.h"

#include <QList>

// One coloured piece of a line; column and length count UTF-16 units.
struct TLineSegment {
    int column = 0;
    int length = 0;
    TTokenLook look;
};

// Cuts one line into coloured segments by asking the owner's two events:
// OnInitLine once with the line, then OnNextToken until it answers not ok.
// Whatever the tokens leave of the line is one plain black-on-white segment.
// An empty line, or no OnInitLine handler, asks nothing and gives the whole
// line plain. A token that claims no text ends the asking too, so a handler
// that never says "not ok" cannot hang the painting.
QList<TLineSegment> ColourLine(
    const QString& text, const TInitLineEvent& onInitLine, const TNextTokenEvent& onNextToken);
