/*
 * Reopens an item on a new session through TDevManager, for update or read-only. It turns the
 * outcome into the reason the window can no longer save, and ReadOnlyNote builds the caption text
 * that shows that reason.
 */
#include "reopenitem.h"

#include "devmanager.h"

TReopenedItem ReopenItem(
    TDevManager& manager, const QString& fileName, const QString& itemName, bool forUpdate)
{
    TReopenedItem result;
    QString record;
    const int opened = forUpdate ? manager.OpenItem(fileName, itemName, record, result.fileNo, true)
                                 : manager.OpenItemReadOnly(fileName, itemName, record, result.fileNo);
    result.opened = opened != orNotOpened;
    if (!result.opened) {
        const QString why = manager.LastError();
        result.readOnlyReason = QStringLiteral("it could not be opened again")
            + (why.isEmpty() ? QString() : QStringLiteral(": ") + why);
    } else if (forUpdate && opened == orReadOnly) {
        result.readOnlyReason = QStringLiteral("another user holds its lock now");
    }
    return result;
}

QString ReadOnlyNote(const QString& reason)
{
    return QStringLiteral(" (Read only: ") + reason + QLatin1Char(')');
}
