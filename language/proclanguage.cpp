/*
 * PROC rules: a line whose first character after blanks is "C" is a comment, a label is the
 * leading digit run of any other line, and a transfer is an opening bracket followed by file and
 * item words. extractInclude reads transfers from a line's text, while GetItemAtCursor reads them
 * by stepping the host's tokenizer over the caret line.
 */
#include "proclanguage.h"

#include "includewords.h"
#include "jumptarget.h"
#include "languagehost.h"
#include "lineops.h"
#include "linetext.h"

TPROCLanguage::TPROCLanguage() { FLanguageFile = QStringLiteral("PROC.txt"); }

// Only an upper-case "C" after blanks counts, and a TAB before it stops the match.
bool TPROCLanguage::IsComment(const QString& S) const { return linetext::trimLeftBlanks(S).startsWith(u'C'); }

QString TPROCLanguage::GetLabel(const QString& S) const
{
    if (IsComment(S))
        return QString();
    return lineops::leadingNumber(S);
}

bool TPROCLanguage::IsLabel(const QString& S) const { return !GetLabel(S).isEmpty(); }

bool TPROCLanguage::extractInclude(const QString& S, QString& fn, QString& id) const
{
    const QStringList words = includewords::procWords(S);
    // On a labelled line the bracket is the second word, after the number.
    const int opener = IsLabel(S) ? 1 : 0;
    if (opener >= words.size() || (words[opener] != u'[' && words[opener] != u'('))
        return false;
    return includewords::readTarget(words, opener + 1, fn, id);
}

QString TPROCLanguage::GetItemAtCursor(TLanguageHost& h) const
{
    h.State().setText(h.getLineAtCursor());
    const QString opener = h.NextNonWSToken();
    if (opener != u'[' && opener != u'(')
        return h.GetTokenAtCursor();
    QString file = h.NextNonWSToken();
    // A DICT file takes the following word as well, so "(DICT CUST 5)" gives "DICT CUST 5".
    if (file == QLatin1String("DICT"))
        file += u' ' + h.NextNonWSToken();
    const QString item = h.NextNonWSToken();
    // Without an item word there is nothing to open, so the result is empty rather than the file
    // alone.
    return item.isEmpty() ? QString() : file + u' ' + item;
}

QString TPROCLanguage::GetJumpAtCursor(TLanguageHost& h) const { return jumpTargetAtCursor(h); }

void TPROCLanguage::CommentOut(TLanguageHost& h) const
{
    editRange(h, [](QStringList& lines) { lineops::prefixLines(lines, QStringLiteral("C ")); });
}

void TPROCLanguage::CommentIn(TLanguageHost& h) const
{
    editRange(h, [](QStringList& lines) { lineops::stripMarker(lines, u'C'); });
}
