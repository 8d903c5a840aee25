/*
 * Routes a TItemRequest to the callback that matches it, and wraps the preview callback so the
 * caller gets the record back as a return value.
 */
#include "fileitemevents.h"

void TFileItemEvents::raiseRequest(
    TItemRequest request, QObject* sender, const QString& fileName, const QString& itemName) const
{
    const TFileItemEvent* event = nullptr;
    switch (request) {
    case TItemRequest::Edit:
        event = &OnOpenFile;
        break;
    case TItemRequest::View:
        event = &OnViewFile;
        break;
    case TItemRequest::Grid:
        event = &OnOpenGrid;
        break;
    case TItemRequest::History:
        event = &OnGetHistory;
        break;
    case TItemRequest::Delete:
        event = &OnDeleteItem;
        break;
    case TItemRequest::Copy:
        event = &OnCopyItem;
        break;
    case TItemRequest::WhereUsed:
        event = &OnWhereUsed;
        break;
    }
    // event stays null for a request the switch does not list, and a listed callback with no
    // handler set is skipped.
    if (event && *event)
        (*event)(sender, fileName, itemName);
}

QString TFileItemEvents::fetchPreview(QObject* sender, const QString& fileName, const QString& itemName) const
{
    QString record;
    if (OnGetPreview)
        OnGetPreview(sender, fileName, itemName, record);
    return record;
}
