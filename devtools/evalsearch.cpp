#include "evalsearch.h"

#include "customsession.h"
#include "editorfilesearch.h"

QString EvalSearchCommand(const TEditorFileSearch& search, const QString& recordExpression)
{
    const QString word = search.IgnoreCase ? search.SearchWord.toUpper() : search.SearchWord;
    QChar quote;
    for (QChar candidate : { QChar(u'"'), QChar(u'\''), QChar(u'\\') }) {
        if (!word.contains(candidate)) {
            quote = candidate;
            break;
        }
    }
    if (quote.isNull())
        return QString();

    const QString tested = search.IgnoreCase ? QStringLiteral("UPCASE(") + recordExpression + QLatin1Char(')')
                                             : recordExpression;
    return QStringLiteral("SSELECT ") + search.FileName + QStringLiteral(" WITH EVAL \"") + tested
        + QStringLiteral("\" LIKE ") + quote + QStringLiteral("...") + word + QStringLiteral("...") + quote;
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
