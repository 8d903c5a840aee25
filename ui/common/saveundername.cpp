/*
 * Wraps the manager's save-as with what a window needs around it: a missing connection and a
 * failed save both end in one error message to the user, and the window's names change only once
 * the save has succeeded.
 */
#include "saveundername.h"

#include "devmanager.h"
#include "interaction.h"
#include "savecheck.h"

bool SaveUnderNewName(TDevManager* manager, IInteraction& ui, int& fileNo, QString& fileName,
    QString& itemName, const QString& newFileName, const QString& newItemName, QString& record)
{
    if (!manager) {
        ui.showError(
            TSaveCheck::NotSavedMessage(newFileName, newItemName, QStringLiteral("there is no connection")));
        return false;
    }
    if (!fileName.isEmpty() && !itemName.isEmpty())
        manager->releaseItem(fileNo, fileName, itemName, false);
    // Working copies handed to saveItemAs; whatever they hold afterwards, not the names asked for,
    // goes into the error message or becomes the window's names.
    QString savedFile = newFileName;
    QString savedItem = newItemName;
    if (!manager->saveItemAs(fileNo, fileName, itemName, savedFile, savedItem, record)) {
        ui.showError(TSaveCheck::NotSavedMessage(savedFile, savedItem, manager->LastError()));
        return false;
    }
    fileName = savedFile;
    itemName = savedItem;
    return true;
}
