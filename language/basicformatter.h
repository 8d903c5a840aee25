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

    // How one line moves the levels, as Format sees it: `before` is the
    // change of the line's own level (negative for a closer: -1 for NEXT or
    // END, -2 for END CASE), `after` the change from the line's level to the
    // next line's (+1 after THEN or LOOP, +2 after BEGIN CASE, +1 after
    // END ELSE).
    struct TLineShape {
        int before = 0;
        int after = 0;
    };
    static TLineShape shapeOf(const QString& line);
};
