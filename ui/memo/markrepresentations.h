#pragma once

class QsciScintillaBase;

// Value, sub-value and text marks inside a line are drawn as small labelled
// blobs ("VM", "SM", "TM") instead of the accented letters their codes stand
// for in the 8-bit code page. Only the drawing changes: the characters stay
// in the text as they are. The drawing belongs to each view, so every control
// that shows a record asks for it.
void showMarksAsBlobs(QsciScintillaBase& editor);
