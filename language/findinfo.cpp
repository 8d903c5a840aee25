/*
 * Resets all find options to defaults: plain, case-blind, downward find.
 */
#include "findinfo.h"

void TFindInfo::Clear()
{
    FindMode = fmFind;
    FindText.clear();
    ReplaceText.clear();
    MatchCase = false;
    WholeWord = false;
    Direction = fdDown;
}
