/*
 * Provides the UniData flavour of the UniObjects session: it passes database type 2 to the
 * component and builds file lists from a UniData file-list command.
 */
#include "udtsession.h"

#include "filelistcommands.h"

TUDTSession::TUDTSession(std::shared_ptr<IUOComponentFactory> Factory)
    : TUOSession(std::move(Factory))
{
    FDBDescription = QStringLiteral("Rocket UniData");
    FUODBType = 2;
}

int TUDTSession::DBType() { return dbUniData; }

bool TUDTSession::GetFileList(TFileListFlags Flags, QString& List)
{
    const QString command = UniDataFileListCommand(Flags);
    if (command.isEmpty())
        return false; // UniData keeps no pointer list
    return ExecuteSelect(command, List);
}
