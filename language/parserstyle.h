#pragma once

#include "textlook.h"

#include <QString>

// How one token class is shown. Action tells the lexer what a token of this
// class does to the start-of-statement state.
class TParserStyle {
public:
    enum : int { actNone = 0, actStart = 1, actBlock = 2 };

    QString Description;
    TColor ForeColor = clBlack;
    TColor BackColor = clWhite;
    TFontStyles Style;
    int Action = actNone;
};
