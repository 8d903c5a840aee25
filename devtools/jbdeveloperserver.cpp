/*
 * The jBASE server: the file search tests the whole record through the EVAL search, key help
 * always fails with an empty text, and sessions are made for the jBASE family.
 */
#include "jbdeveloperserver.h"

#include "customsession.h"
#include "evalsearch.h"

bool TJBDeveloperServer::SearchFile(const TEditorFileSearch& search, QString& list)
{
    return RunEvalSearch(Session(), search, QStringLiteral("@RECORD"), list);
}

bool TJBDeveloperServer::KeyHelp(const QString& context, const QString& keyword, QString& text)
{
    Q_UNUSED(context);
    Q_UNUSED(keyword);
    text.clear();
    return false;
}

std::unique_ptr<TCustomSession> TJBDeveloperServer::CreateDefaultSession() { return familySession(dbJBase); }
