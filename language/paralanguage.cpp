/*
 * Paragraph language rules: a comment is a line whose first character after blanks is "*", a label
 * is the leading digit run of any other line, and commenting out and in are range edits made with
 * the shared line commands.
 */
#include "paralanguage.h"

#include "jumptarget.h"
#include "languagehost.h"
#include "lineops.h"
#include "linetext.h"

TParaLanguage::TParaLanguage() { FLanguageFile = QStringLiteral("Paragraph.txt"); }

bool TParaLanguage::IsComment(const QString& S) const { return linetext::trimLeftBlanks(S).startsWith(u'*'); }

QString TParaLanguage::GetLabel(const QString& S) const
{
    if (IsComment(S))
        return QString();
    return lineops::leadingNumber(S);
}

bool TParaLanguage::IsLabel(const QString& S) const { return !GetLabel(S).isEmpty(); }

QString TParaLanguage::GetJumpAtCursor(TLanguageHost& h) const { return jumpTargetAtCursor(h); }

void TParaLanguage::CommentOut(TLanguageHost& h) const
{
    editRange(h, [](QStringList& lines) { lineops::prefixLines(lines, QStringLiteral("* ")); });
}

void TParaLanguage::CommentIn(TLanguageHost& h) const
{
    // Strips every leading "*" and the blanks around them, so a line commented out twice comes
    // back in one step.
    editRange(h, [](QStringList& lines) { lineops::stripMarker(lines, u'*'); });
}
