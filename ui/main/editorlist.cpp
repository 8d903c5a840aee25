/*
 * Asks each open window in turn, every query wrapped by guardedCall, so a window that raises
 * counts as not showing the item or as refusing; the first hit ends the walk.
 */
#include "editorlist.h"

#include "editorguard.h"
#include "editwindow.h"

IEditWindow* TEditorList::findContaining(const QString& fileName, const QString& itemName) const
{
    for (IEditWindow* window : fEditors) {
        if (guardedCall([&] { return window->contains(fileName, itemName); }))
            return window;
    }
    return nullptr;
}

bool TEditorList::canCloseAll() const
{
    for (IEditWindow* window : fEditors) {
        if (!guardedCall([&] { return window->canClose(); }))
            return false;
    }
    return true;
}

void TEditorList::sendToAll(int action) const
{
    // A copy, so an action that adds or removes windows cannot change the list being walked.
    const QList<IEditWindow*> snapshot = fEditors;
    try {
        for (IEditWindow* window : snapshot)
            window->doAction(action);
    } catch (...) {
    }
}
