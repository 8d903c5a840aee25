#pragma once

#include <QList>
#include <QString>

class IEditWindow;

// The open document windows, in opening order. Does not own them.
class TEditorList {
public:
    void add(IEditWindow* window) { fEditors << window; }
    void remove(IEditWindow* window) { fEditors.removeAll(window); }
    bool isEmpty() const { return fEditors.isEmpty(); }
    int count() const { return fEditors.size(); }
    const QList<IEditWindow*>& items() const { return fEditors; }

    // The first window that shows file/item, or nullptr. A window that
    // raises is taken as not showing it.
    IEditWindow* findContaining(const QString& fileName, const QString& itemName) const;

    // Asks every window canClose in order; the first refusal stops the walk
    // and answers false. A window that raises refuses.
    bool canCloseAll() const;

    // Sends an argument-less action to every window, walking the list as it
    // stood at the start; an exception from a window ends the walk.
    void sendToAll(int action) const;

private:
    QList<IEditWindow*> fEditors;
};
