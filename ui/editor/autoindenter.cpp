/*
 * Follows each character the control reports as added. A line break re-indents the new line from
 * the last non-blank line above it, and the end of a word may move its line left through
 * stepBackCloser. The language is asked for again on every character, so a change of language
 * needs no new indenter.
 */
#include "autoindenter.h"

#include "autoindent.h"
#include "basicmemo.h"
#include "linetext.h"

namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u'$' || c == u'%'; }

} // namespace

TAutoIndenter::TAutoIndenter(TBasicMemo& memo, LanguageSource language, QObject* parent)
    : QObject(parent)
    , fMemo(memo)
    , fLanguage(std::move(language))
{
    connect(&fMemo, &QsciScintillaBase::SCN_CHARADDED, this, &TAutoIndenter::charAdded);
}

void TAutoIndenter::charAdded(int character)
{
    const TCustomLanguage* language = fLanguage();
    if (!language || fMemo.isReadOnly())
        return;
    const int line = fMemo.CurY();
    if (character == '\n' || character == '\r') {
        // In Mac mode the CR alone ends the line, so it is handled at once.
        if (character == '\r' && fMemo.eolMode() != QsciScintilla::EolMac)
            return; // the LF of the CR LF follows
        // The line just ended may end in a closer with nothing typed after it.
        if (line > 0)
            stepBackCloser(*language, line - 1);
        const int width = TAutoIndent(*language).indentAfter(previousNonBlank(line));
        setIndent(line, width);
        fMemo.setCaret(line, width);
        return;
    }
    // A word just ended: the character typed follows a word character.
    const QString text = fMemo.lineText(line);
    const int column = fMemo.CurX();
    // For example, a blank typed after "END" at the start of a line: CurX is 4 and text[2] is "D",
    // so the line is checked.
    if (column < 2 || isWordChar(QChar(character)) || !isWordChar(text.at(column - 2)))
        return;
    stepBackCloser(*language, line);
}

void TAutoIndenter::stepBackCloser(const TCustomLanguage& language, int line)
{
    const QString text = fMemo.lineText(line);
    const int width = TAutoIndent(language).closerIndent(previousNonBlank(line), text);
    // A negative width means no closer applies.
    if (width >= 0 && width < TAutoIndent::indentOf(text))
        setIndent(line, width);
}

QString TAutoIndenter::previousNonBlank(int line) const
{
    for (int i = line - 1; i >= 0; --i) {
        const QString text = fMemo.lineText(i);
        if (!linetext::isBlankText(text))
            return text;
    }
    return QString();
}

// Only the blanks and TABs in front of the line are replaced, so the caret
// keeps its place in the text after them.
void TAutoIndenter::setIndent(int line, int width)
{
    // Target positions are in bytes. Blanks and TABs take one byte each, so the indent width
    // measures the same span.
    const int start = fMemo.bytePositionOfLine(line);
    const int old = TAutoIndent::indentOf(fMemo.lineText(line));
    const QByteArray blanks(width, ' ');
    fMemo.SendScintilla(
        QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(start), long(start + old));
    fMemo.SendScintilla(
        QsciScintillaBase::SCI_REPLACETARGET, static_cast<uintptr_t>(blanks.size()), blanks.constData());
}
