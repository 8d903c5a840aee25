/*
 * Specialises the UniObjects session for UniVerse. It sets the description and type code, and
 * lists files by running a select command.
 */
#include "uvsession.h"

#include "filelistcommands.h"

TUVSession::TUVSession(std::shared_ptr<IUOComponentFactory> Factory)
    : TUOSession(std::move(Factory))
{
    FDBDescription = QStringLiteral("Rocket UniVerse");
    FUODBType = 1;
}

int TUVSession::DBType() { return dbUniVerse; }

bool TUVSession::GetFileList(TFileListFlags Flags, QString& List)
{
    return ExecuteSelect(UniVerseFileListCommand(Flags), List);
}
