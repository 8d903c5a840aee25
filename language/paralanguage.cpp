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
    QStringList lines;
    h.getLineRange(lines);
    lineops::prefixLines(lines, QStringLiteral("* "));
    h.SetLineRange(lines);
}

void TParaLanguage::CommentIn(TLanguageHost& h) const
{
    QStringList lines;
    h.getLineRange(lines);
    lineops::stripMarker(lines, u'*');
    h.SetLineRange(lines);
}
