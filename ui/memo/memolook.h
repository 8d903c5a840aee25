#pragma once

struct TEditorLook;
class TBasicMemo;

// Gives a text control the look the user set: font and size, tab width,
// visible whitespace, line numbers and wrapping.
void applyEditorLook(TBasicMemo& memo, const TEditorLook& look);
