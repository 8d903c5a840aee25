#pragma once

#include "editordialogs.h"

#include <QPrinter>
#include <QString>

// The dialogs of the document windows, answered from fields: the item name
// and the local path are handed out when set (cancelled when empty), and
// the printer prints to a PDF file when a path is set.
struct FakeWindowDialogs : IEditorDialogs {
    QString fileName, itemName;
    QString localPath;
    QString pdfPath;
    int printerAsked = 0;

    bool askItemName(bool, QString& file, QString& item) override
    {
        if (itemName.isEmpty())
            return false;
        file = fileName;
        item = itemName;
        return true;
    }
    bool askSequence(bool, QString&, int&) override { return false; }
    bool askLocalPath(QString& path) override
    {
        if (localPath.isEmpty())
            return false;
        path = localPath;
        return true;
    }
    bool askPrinter(QPrinter& printer) override
    {
        ++printerAsked;
        if (pdfPath.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        return true;
    }
};
