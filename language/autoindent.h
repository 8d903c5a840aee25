#pragma once

#include <QString>
#include <QStringList>

class TCustomLanguage;

// The indent rules of the editor's auto-indent, on the formatter's knowledge
// of block openers and closers, applied to the code of a line as the
// language's lexer cuts it (so a THEN inside a string or a comment opens
// nothing). Indents are widths in blanks; a TAB counts as one.
class TAutoIndent {
public:
    explicit TAutoIndent(const TCustomLanguage& language);

    // The indent of a new line typed after `previous` (the last line above
    // that is not empty): the previous line's indent, one step further for
    // each block it opens. After a label the code column counts, or the
    // language's margin when the label stands alone.
    int indentAfter(const QString& previous) const;

    // The indent `line` should have at most now that its words are typed,
    // when it starts with a closer (END, NEXT, REPEAT, END CASE ...): the
    // indent after `previous`, one step back per level the closer closes.
    // -1 when the line does not start with a closer.
    int closerIndent(const QString& previous, const QString& line) const;

    // The last line above `line` that holds more than blanks, or empty.
    static QString previousNonBlank(const QStringList& lines, int line);

    static int indentOf(const QString& line);
    // The line with its leading blanks and TABs replaced by `width` blanks.
    static QString withIndent(const QString& line, int width);

private:
    const TCustomLanguage& fLanguage;
};
