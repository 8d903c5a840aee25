#pragma once

#include <QString>

class IInteraction;
class TDevManager;

// Deleting and copying one item of the connected account, as the explorer
// offers them. Both honour the record locks of other users and tell the
// user why nothing happened; they answer whether the server changed.
class TItemFileActions {
public:
    TItemFileActions(TDevManager& manager, IInteraction& ui);

    // Asks "Delete ... ?" naming the item, after `warning` when there is one
    // (what uses the item); deletes it under its lock.
    bool deleteItem(const QString& fileName, const QString& itemName, const QString& warning = QString());
    // Writes a copy of the record under another file and name; an existing
    // target is overwritten only when the user agrees.
    bool copyItem(const QString& fileName, const QString& itemName, const QString& toFileName,
        const QString& toItemName);

private:
    // Opens the file and takes the item's lock; false (reported) when the
    // file cannot be opened or another user holds the lock. `exists` tells
    // whether the record was there.
    bool lockItem(
        const QString& what, const QString& fileName, const QString& itemName, int& fileNo, bool& exists);
    void refuse(const QString& what, const QString& fileName, const QString& itemName, const QString& reason);

    TDevManager& fManager;
    IInteraction& fUi;
};
