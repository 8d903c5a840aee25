/*
 * The UniVerse server: the EVAL search tests the whole record, and key help reads the keyword's
 * record from the first of four help files that holds it.
 */
#include "uvdeveloperserver.h"

#include "customsession.h"
#include "evalsearch.h"

#include <QStringList>

namespace {

// Searched in this order; the first file that holds the key gives the help text.
const QStringList HelpFiles = { QStringLiteral("BASIC.HELP"), QStringLiteral("SYS.HELP"),
    QStringLiteral("USER.HELP"), QStringLiteral("SQL.HELP") };

bool readHelp(TCustomSession* session, const QString& key, QString& text)
{
    for (const QString& file : HelpFiles) {
        QString record;
        if (session->QuickRead(file, key, record)) {
            text = record;
            return true;
        }
    }
    return false;
}

} // namespace

bool TUVDeveloperServer::SearchFile(const TEditorFileSearch& search, QString& list)
{
    return RunEvalSearch(Session(), search, QStringLiteral("@RECORD"), list);
}

bool TUVDeveloperServer::KeyHelp(const QString& context, const QString& keyword, QString& text)
{
    Q_UNUSED(context);
    text.clear();
    TCustomSession* session = Session();
    if (!session)
        return false;
    // A function name typed with its opening bracket is filed as NAME().
    QString key = keyword.toUpper();
    if (key.endsWith(QLatin1Char('(')))
        key += QLatin1Char(')');
    // The upper-cased key is tried in every file first, then the keyword as typed; for example
    // "oconv(" looks for "OCONV()" and then for "oconv(".
    return readHelp(session, key, text) || readHelp(session, keyword, text);
}

std::unique_ptr<TCustomSession> TUVDeveloperServer::CreateDefaultSession()
{
    return familySession(dbUniVerse);
}
