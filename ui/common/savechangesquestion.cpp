/*
 * Builds the unsaved-changes prompt; an empty item name selects the new-item wording whatever the
 * file name is.
 */
#include "savechangesquestion.h"

QString SaveChangesQuestion(const QString& fileName, const QString& itemName)
{
    const QString what = itemName.isEmpty()
        ? QStringLiteral("New item has not been saved")
        : fileName + QLatin1Char(' ') + itemName + QStringLiteral(" has been modified");
    return what + QStringLiteral(". Do you wish to save changes?");
}
