#pragma once

#include <QString>

class IInteraction;
class TDevManager;

// Saves a document window's record under a new name through the
// development manager: the item the window had is released first. On
// success `fileNo`, `fileName`, `itemName` and `record` are what the server
// saved; when nothing was written the window's names stay and the user is
// told why.
bool SaveUnderNewName(TDevManager* manager, IInteraction& ui, int& fileNo, QString& fileName,
    QString& itemName, const QString& newFileName, const QString& newItemName, QString& record);
