/*
 * Default behaviour of a language. The base class finds no comments, labels or includes, answering
 * false or empty, and its commenting and formatting do nothing. Line edits go through editRange,
 * which reads the host's line range, changes it with lineops and writes it back. Label movement
 * depends on IsLabel and GetLabel, so it moves the caret only in a language that overrides them.
 */
#include "customlanguage.h"

#include "languagehost.h"
#include "lineops.h"
#include "parser.h"

#include <QStringList>

TCustomLanguage::TCustomLanguage() = default;
TCustomLanguage::~TCustomLanguage() = default;

void TCustomLanguage::setParser(std::unique_ptr<TParser> value) { FParser = std::move(value); }

// The lines are changed in memory and written back in one SetLineRange call. Which lines the range
// covers is up to the host.
void TCustomLanguage::editRange(TLanguageHost& h, const std::function<void(QStringList&)>& change) const
{
    QStringList lines;
    h.getLineRange(lines);
    change(lines);
    h.SetLineRange(lines);
}

bool TCustomLanguage::IsComment(const QString&) const { return false; }
bool TCustomLanguage::IsLabel(const QString&) const { return false; }
bool TCustomLanguage::extractInclude(const QString&, QString&, QString&) const { return false; }

bool TCustomLanguage::extractItemReference(const QString& S, QString& fn, QString& id) const
{
    // By default, the only item reference is an include.
    return extractInclude(S, fn, id);
}
QString TCustomLanguage::GetLabel(const QString&) const { return QString(); }

QString TCustomLanguage::GetJumpAtCursor(TLanguageHost& h) const { return h.fullWordAtCaret(); }
QString TCustomLanguage::GetItemAtCursor(TLanguageHost& h) const { return h.fullWordAtCaret(); }
QString TCustomLanguage::GetLineAtCursor(TLanguageHost& h) const { return h.getLineAtCursor(); }
QString TCustomLanguage::GetTokenAtCursor(TLanguageHost& h) const { return h.GetTokenAtCursor(); }
QString TCustomLanguage::GetWordAtCursor(TLanguageHost& h) const { return h.GetWordAtCursor(); }

void TCustomLanguage::CommentIn(TLanguageHost&) const {}
void TCustomLanguage::CommentOut(TLanguageHost&) const {}
void TCustomLanguage::Format(TLanguageHost&) const {}

void TCustomLanguage::Indent(TLanguageHost& h, int w) const
{
    editRange(h, [w](QStringList& lines) { lineops::indent(lines, w); });
}

void TCustomLanguage::OutDent(TLanguageHost& h, int w) const
{
    editRange(h, [w](QStringList& lines) { lineops::outdent(lines, w); });
}

void TCustomLanguage::TrimF(TLanguageHost& h) const
{
    editRange(h, [](QStringList& lines) { lineops::trimFront(lines); });
}

void TCustomLanguage::TrimB(TLanguageHost& h) const
{
    editRange(h, [](QStringList& lines) { lineops::trimBack(lines); });
}

void TCustomLanguage::Resequence(TLanguageHost& h, const QString& StartChar, int Delta) const
{
    editRange(h, [&](QStringList& lines) { lineops::resequence(lines, StartChar, Delta); });
}

void TCustomLanguage::Sequence(TLanguageHost& h, const QString& ReplaceChar, int Starting, int) const
{
    // The fourth argument is not used.
    editRange(h, [&](QStringList& lines) { lineops::sequence(lines, ReplaceChar, Starting); });
}

void TCustomLanguage::Expand(TLanguageHost& h, const QString& Mask) const
{
    editRange(h, [&](QStringList& lines) { lineops::expand(lines, Mask); });
}

void TCustomLanguage::NextLabel(TLanguageHost& h) const
{
    // Searches down from the line after the caret. With no label below, the caret stays where it
    // is; the search does not wrap.
    for (int line = h.caretLine() + 1; line < h.lineCount(); ++line) {
        if (IsLabel(h.lineText(line))) {
            h.moveCaretToLine(line);
            return;
        }
    }
}

// The first line of the text is never looked at.
void TCustomLanguage::PrevLabel(TLanguageHost& h) const
{
    for (int line = h.caretLine() - 1; line >= 1; --line) {
        if (IsLabel(h.lineText(line))) {
            h.moveCaretToLine(line);
            return;
        }
    }
}

void TCustomLanguage::GoToLabel(TLanguageHost& h, const QString& value) const
{
    if (value.isEmpty())
        return;  // every unlabelled line has the empty label
    const QString withColon = value + u':';
    for (int line = 1; line < h.lineCount(); ++line) {
        const QString label = GetLabel(h.lineText(line));
        if (label == value || label == withColon) {
            h.moveCaretToLine(line);
            return;
        }
    }
}
