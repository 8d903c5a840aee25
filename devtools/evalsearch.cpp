/*
 * Builds and runs a sorted select that keeps the items of one file whose record expression
 * contains a search word. The word becomes a literal expression: plain characters are quoted and
 * unsafe ones are spelled out as CHAR codes. For a case-blind search both sides are wrapped in
 * UPCASE. RunEvalSearch runs what EvalSearchCommand builds; an empty word or a file name that
 * cannot be quoted yields an empty command and no search.
 */
#include "evalsearch.h"

#include "commandnames.h"
#include "customsession.h"
#include "editorfilesearch.h"

#include <QStringList>

namespace {

// Characters that may not stand inside the literal: the three quote
// characters, and marks and control characters, which would break the
// command line.
bool needsCharCode(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'"' || u == u'\'' || u == u'\\' || u < 0x20 || u == 0x7F || (u >= 0xFB && u <= 0xFF);
}

// The word as an expression: 'say ':CHAR(34):'hi':CHAR(34).
QString literalOf(const QString& word)
{
    QStringList pieces;
    QString run;
    for (QChar c : word) {
        if (!needsCharCode(c)) {
            run += c;
            continue;
        }
        // Each run of plain characters is single-quoted and each unsafe character is its own CHAR
        // piece, all joined by colons: ab"c gives 'ab':CHAR(34):'c'.
        if (!run.isEmpty())
            pieces << QLatin1Char('\'') + run + QLatin1Char('\'');
        run.clear();
        pieces << QStringLiteral("CHAR(%1)").arg(c.unicode());
    }
    if (!run.isEmpty())
        pieces << QLatin1Char('\'') + run + QLatin1Char('\'');
    return pieces.join(QLatin1Char(':'));
}

QString upcased(const QString& expression)
{
    return QStringLiteral("UPCASE(") + expression + QLatin1Char(')');
}

} // namespace

QString EvalSearchCommand(const TEditorFileSearch& search, const QString& recordExpression)
{
    const auto file = QuotedCommandFileName(search.FileName);
    if (search.SearchWord.isEmpty() || !file)
        return QString();
    QString tested = recordExpression;
    QString word = literalOf(search.SearchWord);
    if (search.IgnoreCase) {
        tested = upcased(tested);
        word = upcased(word);
    }
    // INDEX with occurrence 1 returns the position of the first match, so any value above 0 means
    // the record holds the word.
    return QStringLiteral("SSELECT ") + *file + QStringLiteral(" WITH EVAL \"INDEX(") + tested
        + QLatin1Char(',') + word + QStringLiteral(",1)\" > 0");
}

bool RunEvalSearch(
    TCustomSession* session, const TEditorFileSearch& search, const QString& recordExpression, QString& list)
{
    list.clear();
    const QString command = EvalSearchCommand(search, recordExpression);
    if (!session || command.isEmpty())
        return false;
    return session->ExecuteSelect(command, list);
}
