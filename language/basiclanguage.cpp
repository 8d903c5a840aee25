/*
 * Gives the BASIC language its line rules on top of TCustomLanguage. Comment and label tests look
 * at the text after leading blanks, and include and CALL references come from the words
 * includewords::basicWords splits. Comment toggling works on the host's selected range, and
 * formatting runs the whole text through TBasicFormatter with the first indent and indent width.
 * The constructor sets the definition file and the default build and catalog commands.
 */
#include "basiclanguage.h"

#include "basicformatter.h"
#include "includewords.h"
#include "jumptarget.h"
#include "languagehost.h"
#include "lineops.h"
#include "linetext.h"
#include "parser.h"

TBasicLanguage::TBasicLanguage()
{
    FLanguageFile = QStringLiteral("Basic.txt");
    FDefaultBuild = QStringLiteral("BASIC %f %i");
    FDefaultCatalog = QStringLiteral("CATALOG %f %i");
}

bool TBasicLanguage::IsComment(const QString& S) const
{
    // Only the first non-blank character decides, so "  * note" is a comment and "X = 1 ! note" is
    // not.
    const QString s = linetext::trimLeftBlanks(S);
    return s.startsWith(u'!') || s.startsWith(u'*');
}

namespace {

bool isLabelChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'.' || u == u':' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z')
        || (u >= u'a' && u <= u'z');
}

bool isDigitsAndPoints(const QString& s)
{
    for (QChar c : s)
        if (c != u'.' && !(c.unicode() >= u'0' && c.unicode() <= u'9'))
            return false;
    return true;
}

}  // namespace

QString TBasicLanguage::GetLabel(const QString& S) const
{
    const QString s = linetext::trimLeftBlanks(S);
    if (s.isEmpty() || IsComment(s))
        return QString();
    qsizetype n = 0;
    // "10 PRINT" reads "10", which is digits and a label. "MAIN: X" reads "MAIN:", a label. "X:=1"
    // reads "X:", followed by "=", so no label. "PRINT X" reads "PRINT" with no colon, so no
    // label.
    while (n < s.size() && isLabelChar(s[n]))
        ++n;
    const QString read = s.left(n);
    if (read.isEmpty())
        return QString();
    if (isDigitsAndPoints(read))
        return read;
    if (read.endsWith(u':') && (n >= s.size() || s[n] != u'='))
        return read;
    return QString();
}

bool TBasicLanguage::IsLabel(const QString& S) const { return !GetLabel(S).isEmpty(); }

bool TBasicLanguage::extractInclude(const QString& S, QString& fn, QString& id) const
{
    const QStringList words = includewords::basicWords(S);
    for (int i = 0; i < words.size(); ++i) {
        const QString upper = words[i].toUpper();
        // The first include keyword found decides; readTarget reads file and item from the words
        // after it.
        if (upper == QLatin1String("INCLUDE") || upper == QLatin1String("$INCLUDE")
            || upper == QLatin1String("$BIND") || upper == QLatin1String("$CHAIN")
            || upper == QLatin1String("INSERT") || upper == QLatin1String("$INSERT"))
            return includewords::readTarget(words, i + 1, fn, id);
    }
    return false;
}

bool TBasicLanguage::extractItemReference(const QString& S, QString& fn, QString& id) const
{
    if (extractInclude(S, fn, id))
        return true;
    const QStringList words = includewords::basicWords(S);
    for (int i = 0; i + 1 < words.size(); ++i) {
        if (words[i].compare(QLatin1String("CALL"), Qt::CaseInsensitive) != 0)
            continue;
        // The arguments may touch the name: "CALL SUB(A, B)".
        const QString name = words[i + 1].section(u'(', 0, 0);
        // The first CALL decides; an empty or "@" name stops the search without trying later
        // CALLs.
        if (name.isEmpty() || name.startsWith(u'@'))
            return false;
        // fn is emptied so that only the name is reported.
        fn.clear();
        id = name;
        return true;
    }
    return false;
}

QString TBasicLanguage::GetItemAtCursor(TLanguageHost& h) const
{
    QString fn;
    QString id;
    // Only include lines give an item at the cursor; CALL references are not used here.
    if (extractInclude(h.getLineAtCursor(), fn, id))
        return fn + u' ' + id;
    return QString();
}

QString TBasicLanguage::GetJumpAtCursor(TLanguageHost& h) const { return jumpTargetAtCursor(h); }

QString TBasicLanguage::commentMarker() const
{
    // The loaded definition's AUTOCOMMENT entry overrides "*"; without a parser the marker is "*".
    if (FParser && FParser->Info().contains(QStringLiteral("AUTOCOMMENT")))
        return FParser->Info().value(QStringLiteral("AUTOCOMMENT"));
    return QStringLiteral("*");
}

void TBasicLanguage::CommentOut(TLanguageHost& h) const
{
    // The blank after the marker is what CommentIn removes again, so commenting out and back in
    // restores the lines.
    const QString prefix = commentMarker() + u' ';
    editRange(h, [&prefix](QStringList& lines) { lineops::prefixLines(lines, prefix); });
}

void TBasicLanguage::CommentIn(TLanguageHost& h) const
{
    editRange(h, [](QStringList& lines) {
        for (QString& line : lines) {
            qsizetype n = 0;
            // Every leading "!" and "*" goes, so "** X" loses both.
            while (n < line.size() && (line[n] == u'!' || line[n] == u'*'))
                ++n;
            line.remove(0, n);
            // only the blank that followed a marker goes: lines with blanks in
            // front of the marker stay as they are
            if (n > 0 && line.size() > 1 && line[0] == u' ')
                line.remove(0, 1);
        }
    });
}

void TBasicLanguage::Format(TLanguageHost& h) const
{
    QStringList lines = h.allLines();
    // The formatted text goes back to the host in one setAllLines call.
    TBasicFormatter::Format(lines, fFirstIndent, FIndentWidth);
    h.setAllLines(lines);
}
