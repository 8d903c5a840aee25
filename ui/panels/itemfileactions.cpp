/*
 * Deletes or copies one item on the server through the development manager's session. It asks the
 * user through IInteraction and explains every refusal in one message. Both operations go through
 * lockItem, which opens the file and reads the target under a lock. From then on, each path either
 * gives that lock back with Release or hands it to a Delete or Write. A success is reported to the
 * manager with noteItemChange.
 */
#include "itemfileactions.h"

#include "customsession.h"
#include "devmanager.h"
#include "interaction.h"

TItemFileActions::TItemFileActions(TDevManager& manager, IInteraction& ui)
    : fManager(manager)
    , fUi(ui)
{
}

// Builds one sentence, e.g. "BP MAIN was not deleted: there is no connection.", where `what` is
// the past participle and `reason` ends the sentence.
void TItemFileActions::refuse(
    const QString& what, const QString& fileName, const QString& itemName, const QString& reason)
{
    fUi.showMessage(fileName + QLatin1Char(' ') + itemName + QStringLiteral(" was not ") + what
        + QStringLiteral(": ") + reason);
}

// On true the item's lock is held even when the record does not exist, so every caller must end it
// with Release, Delete or Write.
bool TItemFileActions::lockItem(
    const QString& what, const QString& fileName, const QString& itemName, int& fileNo, bool& exists)
{
    TCustomSession* session = fManager.Session();
    if (!session) {
        refuse(what, fileName, itemName, QStringLiteral("there is no connection."));
        return false;
    }
    if (!session->OpenFile(fileName, fileNo)) {
        refuse(what, fileName, itemName,
            QStringLiteral("the file cannot be opened (") + session->GetLastError() + QStringLiteral(")."));
        return false;
    }
    // Lock asks Read to take the item's lock; Locked comes back set when another user holds it,
    // and LockedBy names that user.
    TSessionLock lock;
    lock.Lock = true;
    QString record;
    exists = session->Read(fileNo, itemName, record, lock);
    if (lock.Locked) {
        refuse(what, fileName, itemName,
            QStringLiteral("it is locked by user ") + lock.LockedBy + QLatin1Char('.'));
        return false;
    }
    return true;
}

bool TItemFileActions::deleteItem(const QString& fileName, const QString& itemName, const QString& warning)
{
    if (fUi.askQuestion(warning + QStringLiteral("Delete item ") + itemName + QStringLiteral(" from file ")
                + fileName + QStringLiteral("? This cannot be undone."),
            IInteraction::Buttons::YesNo)
        != IInteraction::Answer::Yes)
        return false;
    const QString what = QStringLiteral("deleted");
    int fileNo = 0;
    bool exists = false;
    if (!lockItem(what, fileName, itemName, fileNo, exists))
        return false;
    // lockItem returned true, so Session() was non-null there and this dereference holds.
    TCustomSession& session = *fManager.Session();
    // There is nothing to delete, but the lock taken on the missing record is given back before
    // refusing.
    if (!exists) {
        session.Release(fileNo, itemName);
        refuse(what, fileName, itemName, QStringLiteral("it is not on the server."));
        return false;
    }
    TSessionLock release; // deleting lets the lock go
    if (!session.Delete(fileNo, itemName, release)) {
        // The error text is taken before Release makes another session call.
        const QString reason = session.GetLastError();
        session.Release(fileNo, itemName);
        refuse(what, fileName, itemName, reason + QLatin1Char('.'));
        return false;
    }
    // A deletion carries an empty record.
    fManager.noteItemChange({ TDevManager::ItemChange::Deleted, fileName, itemName, {} });
    return true;
}

bool TItemFileActions::copyItem(
    const QString& fileName, const QString& itemName, const QString& toFileName, const QString& toItemName)
{
    const QString what = QStringLiteral("copied");
    // Both checks come before any server call, so a bad target touches nothing.
    if (toFileName.isEmpty() || toItemName.isEmpty()) {
        refuse(what, fileName, itemName, QStringLiteral("the copy needs a file and an item name."));
        return false;
    }
    if (toFileName == fileName && toItemName == itemName) {
        refuse(what, fileName, itemName, QStringLiteral("the copy would be the item itself."));
        return false;
    }
    QString record;
    int sourceNo = 0;
    // The development manager reports a source it cannot read.
    if (fManager.OpenItemReadOnly(fileName, itemName, record, sourceNo) < 0)
        return false;
    // The source is read before the target is locked, so an unreadable source leaves no lock
    // behind.
    int fileNo = 0;
    bool exists = false;
    if (!lockItem(what, toFileName, toItemName, fileNo, exists))
        return false;
    TCustomSession& session = *fManager.Session();
    if (exists
        && fUi.askQuestion(toFileName + QLatin1Char(' ') + toItemName
                   + QStringLiteral(" exists already. Do you wish to overwrite it?"),
               IInteraction::Buttons::YesNo)
            != IInteraction::Answer::Yes) {
        // Declining to overwrite shows no message; only the target's lock is given back.
        session.Release(fileNo, toItemName);
        return false;
    }
    TSessionLock release; // writing lets the lock go
    if (!session.Write(fileNo, toItemName, record, release)) {
        const QString reason = session.GetLastError();
        session.Release(fileNo, toItemName);
        refuse(what, fileName, itemName, reason + QLatin1Char('.'));
        return false;
    }
    fManager.noteItemChange({ TDevManager::ItemChange::Saved, toFileName, toItemName, record });
    return true;
}
