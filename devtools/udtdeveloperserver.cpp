/*
 * The UniData server: the file search tests the record with its field marks turned into CHAR(1),
 * key help always fails with an empty text, and sessions are made for the UniData family.
 */
#include "udtdeveloperserver.h"

#include "customsession.h"
#include "evalsearch.h"

bool TUDTDeveloperServer::hasLegacyDicts() const { return false; }

bool TUDTDeveloperServer::SearchFile(const TEditorFileSearch& search, QString& list)
{
    // Field marks become CHAR(1) so that the pattern can match across them.
    return RunEvalSearch(Session(), search, QStringLiteral("CONVERT(@FM,CHAR(1),@RECORD)"), list);
}

bool TUDTDeveloperServer::KeyHelp(const QString& context, const QString& keyword, QString& text)
{
    Q_UNUSED(context);
    Q_UNUSED(keyword);
    text.clear();
    return false;
}

std::unique_ptr<TCustomSession> TUDTDeveloperServer::CreateDefaultSession()
{
    return familySession(dbUniData);
}
