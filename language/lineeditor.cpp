/*
 * Parses line-editor commands and carries each one out only through the event handlers, which
 * report and change the current line, the line count and line texts. Parse() tries a line number
 * first, then a whole-item action word, then a command chosen by its first letter. The last append
 * text, change pair and locate text are kept between calls, so a bare A, C or L repeats the
 * previous one.
 */
#include "lineeditor.h"

#include "conversions.h"
#include "linetext.h"

#include <QStringList>

#include <algorithm>
#include <climits>

namespace {

// The run of digits at the start of `text` is the repeat count and is removed
// from it; 1 when the text starts otherwise.
int takeRepeatCount(QString& text)
{
    qsizetype n = 0;
    qint64 count = 0;
    while (n < text.size() && text[n].unicode() >= u'0' && text[n].unicode() <= u'9') {
        // Capping at each step keeps a long run of digits at INT_MAX. "5G" gives 5 and leaves "G";
        // "0" gives 0.
        count = std::min<qint64>(count * 10 + (text[n].unicode() - u'0'), INT_MAX);
        ++n;
    }
    text.remove(0, n);
    return n == 0 ? 1 : int(count);
}

bool raise(const TLineEditorLineEvent& event, int& line)
{
    // A missing handler, or one that never sets the flag, counts as failure.
    bool success = false;
    if (event)
        event(line, success);
    return success;
}

bool raise(const TLineEditorTextEvent& event, int line, QString& text)
{
    bool success = false;
    if (event)
        event(line, text, success);
    return success;
}

}  // namespace

TLineEditor::TLineEditor() = default;

bool TLineEditor::currentLine(int& line) const { return raise(OnGetLine, line); }
bool TLineEditor::lineCount(int& count) const { return raise(OnCount, count); }
bool TLineEditor::setLine(int line) const { return raise(OnSetLine, line); }
bool TLineEditor::getText(int line, QString& text) const { return raise(OnGetText, line, text); }
bool TLineEditor::setText(int line, QString text) const { return raise(OnSetText, line, text); }

bool TLineEditor::range(int count, int& first, int& lines) const
{
    int last = 0;
    if (!currentLine(first) || !lineCount(last))
        return false;
    lines = std::clamp(last - first + 1, 0, std::max(count, 0));
    return true;
}

void TLineEditor::Parse(const QString& cmd)
{
    if (cmd.isEmpty())
        return;
    if (IsNumericText(cmd) && IntOf(cmd) > 0) {
        setLine(IntOf(cmd));
        return;
    }
    static const QStringList actions = {QStringLiteral("DELETE"), QStringLiteral("FI"), QStringLiteral("FILE"),
        QStringLiteral("EX"), QStringLiteral("EXIT"), QStringLiteral("Q"), QStringLiteral("QUIT"),
        QStringLiteral("OOPS"), QStringLiteral("SAVE")};
    // Action words must be checked before the first-letter dispatch; otherwise "DELETE" would run
    // D with "ELETE" and delete one line.
    if (actions.contains(cmd)) {
        if (OnAction)
            OnAction(cmd);
        return;
    }
    const QString r = cmd.mid(1);
    switch (cmd[0].unicode()) {
    case u'A': append(r); break;
    case u'B': bottom(); break;
    case u'C': change(r); break;
    case u'D': remove(r); break;
    case u'G': setLine(IntOf(r)); break;
    case u'I': insert(r); break;
    case u'L': locate(r); break;
    case u'P': page(r); break;
    case u'T': setLine(1); break;
    default: break;
    }
}

void TLineEditor::append(const QString& r)
{
    if (!r.isEmpty())
        fAppendText = r;
    int line = 0;
    QString text;
    if (currentLine(line) && getText(line, text))
        setText(line, text + fAppendText);
}

void TLineEditor::bottom()
{
    int last = 0;
    if (lineCount(last))
        setLine(last);
}

// "C/OLD/NEW/nG": n lines from the current one, every occurrence with G.
// "C" alone repeats the last change on the current line, first occurrence.
void TLineEditor::change(const QString& r)
{
    int count = 1;
    bool global = false;
    if (!r.isEmpty()) {
        // The first character is the delimiter: "/OLD/NEW/3G" splits into "", OLD, NEW and 3G,
        // giving count 3 and every occurrence. Missing fields become empty.
        const QStringList fields = r.split(r[0]);
        fChangeOld = fields.value(1);
        fChangeNew = fields.value(2);
        QString options = fields.value(3);
        count = takeRepeatCount(options);
        global = options == u'G';
    }
    if (fChangeOld.isEmpty())
        return;  // an empty old text would be found between every character
    int first = 0;
    int lines = 0;
    if (!range(count, first, lines))
        return;
    for (int line = first; line < first + lines; ++line) {
        QString text;
        if (!getText(line, text))
            return;
        QString changed = text;
        if (global) {
            changed.replace(fChangeOld, fChangeNew);
        } else {
            const qsizetype at = changed.indexOf(fChangeOld);
            if (at >= 0)
                changed.replace(at, fChangeOld.size(), fChangeNew);
        }
        // Unchanged lines are not written back. The first refused read or write ends the command.
        if (changed != text && !setText(line, changed))
            return;
    }
}

void TLineEditor::remove(QString r)
{
    if (r.startsWith(u'E'))
        r.remove(0, 1);
    const int count = r.isEmpty() ? 1 : takeRepeatCount(r);
    int first = 0;
    int lines = 0;
    if (!range(count, first, lines))
        return;
    for (int k = 0; k < lines; ++k) {
        // The same number is used on every pass and reset each time, because the handler may
        // change it.
        int line = first;
        if (!raise(OnDelLine, line))
            return;
    }
}

void TLineEditor::insert(QString r)
{
    if (r.startsWith(u'B'))
        r.remove(0, 1);
    if (r.startsWith(u' '))
        r.remove(0, 1);
    int line = 0;
    if (!currentLine(line))
        return;
    // The handler gets a copy. The text is then written at the old current line's number.
    int at = line;
    if (!raise(OnInsLine, at))
        return;
    if (!r.isEmpty())
        setText(line, r);
}

void TLineEditor::locate(const QString& r)
{
    const QString wanted = r.trimmed();
    if (!wanted.isEmpty())
        fFindText = wanted;
    if (fFindText.isEmpty())
        return;
    int line = 0;
    currentLine(line);
    QString text = fFindText;
    raise(OnFind, line, text);
}

void TLineEditor::page(const QString& r)
{
    const QString amount = linetext::trimLeftBlanks(r);
    const int step = amount.isEmpty() ? 20 : IntOf(amount);
    int line = 0;
    int last = 0;
    if (!currentLine(line) || !lineCount(last))
        return;
    setLine(std::clamp<qint64>(qint64(line) + step, 1, std::max(last, 1)));
}
