#pragma once

#include <QStringList>

// Re-indents a BASIC program: statements move right after block openers
// (THEN, ELSE, LOOP, FOR, BEGIN CASE, LOCKED, ON ERROR ...) and back at block
// closers (END, NEXT, REPEAT, UNTIL, WHILE, CASE); labels stay in the margin;
// comment and directive lines go to column 1. It works on words, not on a
// language definition. Formatting formatted text changes nothing: the code
// after a label always follows it with exactly one blank.
class TBasicFormatter {
public:
    // margin: blanks before code at level 0; step: blanks per level.
    static void Format(QStringList& lines, int margin, int step);
};
