#pragma once

#include "editordialogs.h"
#include "editorservices.h"

#include <QStringList>

// Records what the source editor asks of the server side and answers from
// its fields.
struct FakeEditorServices : IEditorServices {
    QStringList calls; // "save BP MAIN" ...
    QStringList savedRecords; // records handed to saveItem / saveItemAs
    QStringList commands; // build and catalog commands
    QStringList references;
    bool saveResult = true;
    QString recordAfterSave; // the server's changed record; empty keeps it
    QString buildCommand, catalogCommand, autoSaveFolder;
    QString host = "srv", description = "C:\\accounts\\dev";

    bool saveItem(int, QString& fileName, QString& itemName, QString& record) override
    {
        calls << "save " + fileName + " " + itemName;
        savedRecords << record;
        if (!recordAfterSave.isEmpty())
            record = recordAfterSave;
        return saveResult;
    }
    bool saveItemAs(int&, const QString& oldFile, const QString& oldItem, QString& newFile, QString& newItem,
        QString& record) override
    {
        calls << "saveAs " + oldFile + " " + oldItem + " -> " + newFile + " " + newItem;
        savedRecords << record;
        return saveResult;
    }
    bool releaseItem(int, const QString& fileName, const QString& itemName, bool closing) override
    {
        calls << "release " + fileName + " " + itemName + (closing ? " closing" : "");
        return true;
    }
    void build(const QString&, const QString&, const QString& command, QString&) override
    {
        commands << "build " + command;
    }
    void publish(const QString&, const QString&, const QString& command, QString&) override
    {
        commands << "catalog " + command;
    }
    QString accountBuildCommand() const override { return buildCommand; }
    QString accountCatalogCommand() const override { return catalogCommand; }
    QString autoSavePath() const override { return autoSaveFolder; }
    QString sessionHost() const override { return host; }
    QString sessionConnectionDescription() const override { return description; }
    void showEditor(const QString& fileName, const QString& itemName) override
    {
        calls << "show " + fileName + " " + itemName;
    }
    void viewEditor(const QString& fileName, const QString& itemName) override
    {
        calls << "view " + fileName + " " + itemName;
    }
    void showReferences(const QStringList& lines) override { references = lines; }
};

// Dialogs that answer from fields; a cancelled dialog answers false.
struct FakeEditorDialogs : IEditorDialogs {
    bool itemNameOk = false;
    QString fileName, itemName;
    int itemNameAsked = 0;

    bool askItemName(bool, QString& file, QString& item) override
    {
        ++itemNameAsked;
        if (!itemNameOk)
            return false;
        file = fileName;
        item = itemName;
        return true;
    }
    bool askSequence(bool, QString&, int&) override { return false; }
    bool askLocalPath(QString&) override { return false; }
    bool askPrinter(QPrinter&) override { return false; }
};
