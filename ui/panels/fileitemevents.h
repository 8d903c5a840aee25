#pragma once

#include "editwindow.h"

#include <QString>

// What the user can ask for an item from a side panel's item pop-up.
enum class TItemRequest { Edit, View, Grid, History, Delete, Copy, WhereUsed };

// The events the explorer, the recent list and the selection panel raise
// with a file name and an item name. The panels open nothing themselves:
// the main window answers these. Each is raised only when assigned.
class TFileItemEvents {
public:
    TFileItemEvent OnOpenFile; // open the item for editing
    TFileItemEvent OnViewFile; // open the item read-only
    TFileItemEvent OnOpenGrid; // open the item in the record grid editor
    TFileItemEvent OnGetHistory; // show the item's version history
    TFileItemVarRecEvent OnGetPreview; // read the record for the preview
    TFileItemEvent OnDeleteItem; // delete the item (after asking)
    TFileItemEvent OnCopyItem; // copy the item under another name
    TFileItemEvent OnWhereUsed; // list the CALLs and includes that reach the item

protected:
    ~TFileItemEvents() = default;

    void raiseRequest(
        TItemRequest request, QObject* sender, const QString& fileName, const QString& itemName) const;
    // The record through OnGetPreview; empty when it is not assigned.
    QString fetchPreview(QObject* sender, const QString& fileName, const QString& itemName) const;
};
