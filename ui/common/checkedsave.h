#pragma once

#include <QString>

class IInteraction;
class TDevManager;

// Saves a record through the development manager after making sure that the
// server's copy is still `loadedText`, the one the window loaded or last
// saved. When someone changed it meanwhile, the user decides whether to
// overwrite it. The manager may redirect the save and change the record;
// the caller adopts names and record after a true answer. False when nothing
// reached the server, with the reason in `why`.
bool SaveRecordChecked(TDevManager* manager, IInteraction& ui, int fileNo, QString& fileName,
    QString& itemName, QString& record, const QString& loadedText, QString& why);
