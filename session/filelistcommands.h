#pragma once

#include "customsession.h"

#include <QString>

// The select commands that list the files of an account, per family and
// category. An empty text means the family runs no command for the category
// (its session answers on its own: UniData has no pointer list, jBASE and D3
// answer an empty system and source list).
QString UniVerseFileListCommand(TFileListFlags Flags);
QString UniDataFileListCommand(TFileListFlags Flags);
QString OpenQMFileListCommand(TFileListFlags Flags);
QString D3FileListCommand(TFileListFlags Flags);

// jBASE lists its files from two selects: F and Q pointers of the MD, and the
// directories of the account ("]D" ids, shown without that suffix).
QString JBaseMDFilesCommand();
QString JBaseDirectoriesCommand();
QString JBasePointersCommand();
