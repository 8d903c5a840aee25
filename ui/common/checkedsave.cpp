/*
 * Saves a record after checking that the server still holds the text the window loaded, asks the
 * user before overwriting a copy changed meanwhile, and turns each failure into a reason for the
 * caller.
 */
#include "checkedsave.h"

#include "devmanager.h"
#include "interaction.h"

namespace {

// The manager's last error, or a general refusal when the manager gave none.
QString refusal(TDevManager& manager)
{
    const QString error = manager.LastError();
    return error.isEmpty() ? QStringLiteral("the server refused it") : error;
}

} // namespace

bool SaveRecordChecked(TDevManager* manager, IInteraction& ui, int fileNo, QString& fileName,
    QString& itemName, QString& record, const QString& loadedText, QString& why)
{
    why.clear();
    if (!manager) {
        why = QStringLiteral("there is no connection");
        return false;
    }
    QString serverText;
    switch (manager->saveItemChecked(fileNo, fileName, itemName, record, loadedText, serverText)) {
    case srSaved:
        return true;
    case srFailed:
        why = refusal(*manager);
        return false;
    case srChangedOnServer:
        break;
    }
    // Only a copy changed on the server gets here; any answer but Yes leaves the server's copy
    // untouched.
    const QString question = fileName + QLatin1Char(' ') + itemName
        + QStringLiteral(
            " has been changed on the server since it was opened. Overwrite it with your changes?");
    if (ui.askQuestion(question, IInteraction::Buttons::YesNo) != IInteraction::Answer::Yes) {
        why = QStringLiteral("it was changed on the server and not overwritten");
        return false;
    }
    // After Yes the plain save writes without the check, so the other change is overwritten.
    if (manager->saveItem(fileNo, fileName, itemName, record))
        return true;
    why = refusal(*manager);
    return false;
}
