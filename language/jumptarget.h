#pragma once

#include <QString>

class TLanguageHost;

// The token at the caret; when it is GOSUB, GOTO or GO, the label it jumps to
// (the next token of a class above 0; empty when none follows).
QString jumpTargetAtCursor(TLanguageHost& h);
