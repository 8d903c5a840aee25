#pragma once

class TBasicMemo;

// Where the user stands in a text control before a command rewrites whole
// lines (comment, uncomment, format): the caret's line and column, the lines
// the selection covers and the first line on screen. restore() puts all of
// it back over the new text, so that the command can be undone or repeated
// on the same lines and the view does not jump.
class TMemoPlace {
public:
    explicit TMemoPlace(const TBasicMemo& memo);
    void restore(TBasicMemo& memo) const;

private:
    int fCaretLine = 0;
    int fCaretColumn = 0;
    int fFirstVisible = 0;
    bool fSelected = false;
    int fFirstLine = 0;
    int fLastLine = 0;
};
