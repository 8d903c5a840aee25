#include "d3developerserver.h"

#include "customsession.h"
#include "dynarray.h"
#include "editorfilesearch.h"

#include <QStringList>

namespace {

const QString EndOfSearch = QStringLiteral("[2000]");

// The ids of the search command's output: every line up to the one that
// starts with "[2000]" (not kept) or up to an empty line (kept).
QString idsOfSearchOutput(const QString& output)
{
    const QString fm(FieldMark);
    QStringList ids;
    int pos = 1;
    while (pos <= output.size()) {
        const QString line = ScanToken(output, pos, fm);
        if (line.startsWith(EndOfSearch))
            break;
        ids.append(line);
        if (line.isEmpty())
            break;
    }
    return ids.join(FieldMark);
}

} // namespace

QString TD3DeveloperServer::Title()
{
    TCustomSession* session = Session();
    return session ? session->Host() : QString();
}

bool TD3DeveloperServer::hasModernDicts() const { return false; }

bool TD3DeveloperServer::hasPhrases() const { return false; }

bool TD3DeveloperServer::doConnected()
{
    return true; // the development interface is not used on D3
}

bool TD3DeveloperServer::SearchFile(const TEditorFileSearch& search, QString& list)
{
    list.clear();
    // The word answers the command's prompt as stacked input; a field mark in
    // it would answer further prompts, so such a word is refused.
    if (search.SearchWord.contains(FieldMark))
        return false;
    TCustomSession* session = Session();
    QString output;
    if (session
        && session->Execute(QStringLiteral("search ") + search.FileName + QStringLiteral(" (o"),
            search.SearchWord + FieldMark, output))
        list = idsOfSearchOutput(output);
    return true;
}

bool TD3DeveloperServer::KeyHelp(const QString& context, const QString& keyword, QString& text)
{
    Q_UNUSED(context);
    Q_UNUSED(keyword);
    text.clear();
    return false;
}

std::unique_ptr<TCustomSession> TD3DeveloperServer::CreateDefaultSession() { return familySession(dbD3); }
