/*
 * Connects a language's parser to an editor view. setMemo installs initLine and nextToken as the
 * view's painting callbacks; initLine prepares a line and nextToken then hands the view each token
 * with its colours and style. Painting and the caret queries (tokenAtCursor, nextTokenAbove) share
 * the one fState, so a caret query resets it to the caret line, and the next painted line resets
 * it again. The line, caret and selection helpers forward to the view and answer no lines and
 * caret 0 without one.
 */
#include "languagehost.h"

#include "customlanguage.h"
#include "editorview.h"
#include "linetext.h"
#include "parser.h"

#include <algorithm>

TLanguageHost::TLanguageHost() = default;
TLanguageHost::~TLanguageHost() = default;

void TLanguageHost::setLanguage(TCustomLanguage* value)
{
    // A null language is accepted; nextToken then answers false at once.
    fLanguage = value;
    if (fMemo)
        fMemo->refresh();
}

void TLanguageHost::setMemo(IEditorView* value)
{
    // The old view's callbacks are cleared so that it no longer calls into this host; setting the
    // same view again just replaces them below.
    if (fMemo && fMemo != value)
        fMemo->setPaintCallbacks({}, {});
    fMemo = value;
    if (!fMemo)
        return;
    fMemo->setPaintCallbacks([this](const QString& text) { initLine(text); },
        [this](QString& v, TColor& fore, TColor& back, TFontStyles& style) { return nextToken(v, fore, back, style); });
    fMemo->refresh();
}

void TLanguageHost::initLine(const QString& text)
{
    fState.setText(text);
    // Set so that patterns restricted to the start of a statement can match at the line's start.
    fState.SOL = true;
}

bool TLanguageHost::nextToken(QString& value, TColor& foreColor, TColor& backColor, TFontStyles& style)
{
    const TParser* parser = fLanguage ? fLanguage->Parser() : nullptr;
    if (!parser)
        return false;
    int type = 0;
    const TParserStyle* look = nullptr;
    if (!parser->NextToken(type, value, look, fState))
        return false;
    foreColor = look->ForeColor;
    backColor = look->BackColor;
    style = look->Style;
    return true;
}

// Reads through the same fState as painting; the style found is dropped, and false comes back
// without a language or parser.
bool TLanguageHost::readToken(int& type, QString& value)
{
    const TParser* parser = fLanguage ? fLanguage->Parser() : nullptr;
    const TParserStyle* look = nullptr;
    return parser && parser->NextToken(type, value, look, fState);
}

int TLanguageHost::lineCount() const { return fMemo ? fMemo->lineCount() : 0; }

QString TLanguageHost::lineText(int line) const { return fMemo ? fMemo->lineText(line) : QString(); }

int TLanguageHost::caretLine() const { return fMemo ? fMemo->caretLine() : 0; }

void TLanguageHost::moveCaretToLine(int line)
{
    if (fMemo)
        fMemo->setCaret(line, 0);
}

QString TLanguageHost::fullWordAtCaret() const { return fMemo ? fMemo->fullWordAtCaret() : QString(); }

QString TLanguageHost::getLineAtCursor() const { return lineText(caretLine()); }

// Tokens are read until their summed lengths reach the caret column, so the token returned is the
// one whose end first reaches it. For "AB CD" with the caret at column 0 or 1, the first token
// "AB" is read and returned.
QString TLanguageHost::tokenAtCursor(int minRememberedClass)
{
    const QString line = getLineAtCursor();
    if (linetext::isBlankText(line))
        return QString();
    const int column = fMemo ? fMemo->caretColumn() : 0;
    fState.setText(line);
    QString current;
    int currentType = -1;
    QString previous;
    int consumed = 0;
    do {
        // Set at the top of each pass, so `previous` holds the last token of class
        // minRememberedClass or higher that came before the current one.
        if (!current.isEmpty() && currentType >= minRememberedClass)
            previous = current;
        int type = 0;
        QString value;
        if (!readToken(type, value))
            break;  // the last token of the line counts
        current = value;
        currentType = type;
        consumed += int(value.size());
    } while (consumed < column);
    // currentType is still -1 only when not a single token could be read; `previous` is returned
    // then.
    return currentType < 0 ? previous : current;
}

QString TLanguageHost::GetTokenAtCursor() { return tokenAtCursor(0); }

QString TLanguageHost::nextTokenAbove(int minClass)
{
    int type = 0;
    QString value;
    // Reads on from wherever fState was left, typically by tokenAtCursor; tokens of class minClass
    // or below are read and dropped.
    while (readToken(type, value))
        if (type > minClass)
            return value;
    return QString();
}

QString TLanguageHost::NextNonWSToken() { return nextTokenAbove(-1); }

namespace {

// ASCII letters, digits, '-', '.' and '_' only; any other character, non-ASCII letters included,
// ends a word.
bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-'
        || u == u'.' || u == u'_';
}

}  // namespace

// The left loop keeps only the word chars just before the caret, the right loop adds those from
// the caret on. For "X = CUST.NAME + 1" with the caret at column 6, the left gives "CU", the right
// adds "ST.NAME", giving "CUST.NAME".
QString TLanguageHost::GetWordAtCursor() const
{
    const QString line = getLineAtCursor();
    if (linetext::isBlankText(line))
        return QString();
    const int column = fMemo ? fMemo->caretColumn() : 0;
    QString word;
    for (int i = 0; i < column && i < line.size(); ++i) {
        if (isWordChar(line[i]))
            word += line[i];
        else
            word.clear();
    }
    if (column > line.size())
        word.clear();  // positions beyond the end count as blanks
    for (int i = column; i < line.size() && isWordChar(line[i]); ++i)
        word += line[i];
    return word;
}

void TLanguageHost::selectedLines(int& first, int& last) const
{
    first = fMemo ? fMemo->selectionStartLine() : 0;
    last = fMemo ? fMemo->selectionEndLine() : -1;
    if (last < first)
        std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, lineCount() - 1);
}

void TLanguageHost::getLineRange(QStringList& list) const
{
    list.clear();
    int first = 0;
    int last = 0;
    selectedLines(first, last);
    for (int line = first; line <= last; ++line)
        list << lineText(line);
}

void TLanguageHost::SetLineRange(const QStringList& list)
{
    if (!fMemo)
        return;
    int first = 0;
    int last = 0;
    selectedLines(first, last);
    fMemo->replaceLines(first, last, list);
    fMemo->refresh();
}

QStringList TLanguageHost::allLines() const
{
    QStringList lines;
    for (int line = 0; line < lineCount(); ++line)
        lines << lineText(line);
    return lines;
}

void TLanguageHost::setAllLines(const QStringList& lines)
{
    if (!fMemo)
        return;
    // lineCount() - 1 as the last line makes the range cover the whole text.
    fMemo->replaceLines(0, fMemo->lineCount() - 1, lines);
    fMemo->refresh();
}
