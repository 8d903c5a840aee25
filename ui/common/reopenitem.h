#pragma once

#include <QString>

class TDevManager;

// How a window's item came back after the connection was made again.
struct TReopenedItem {
    bool opened = false; // the item could be read on the new session
    int fileNo = 0; // the file handle on the new session (plain and handler routes)
    // Why the window can no longer save its item (empty when it can): the
    // lock it held is someone else's now, or the item could not be opened.
    QString readOnlyReason;
};

// Opens a window's item again on the new session, the way it was first
// opened: for update (taking its lock back) when `forUpdate`, else for
// viewing. The record read is not handed back: the window keeps its text,
// and the record it loaded stays the base of its next checked save, so a
// change made meanwhile is still caught there.
TReopenedItem ReopenItem(
    TDevManager& manager, const QString& fileName, const QString& itemName, bool forUpdate);

// What a window shows in its caption while it cannot save: " (Read only: <reason>)".
QString ReadOnlyNote(const QString& reason);
