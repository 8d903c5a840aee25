#pragma once

#include "editordialogs.h"
#include "editorservices.h"

#include <QMap>
#include <QStringList>

#include <optional>

// Records what the source editor asks of the server side and answers from
// its fields.
struct FakeEditorServices : IEditorServices {
    QStringList calls; // "save BP MAIN" ...
    QStringList savedRecords; // records handed to a save that was not stopped by the check
    QStringList commands; // build and catalog commands
    QString listing; // what build and catalog answer as their compiler listing
    QStringList references;
    QStringList loadedRecords; // the loaded records handed to saveItemChecked
    bool saveResult = true;
    QString error = "the server cannot be reached"; // lastError after a failed save
    QString recordAfterSave; // the server's changed record; empty keeps it
    // When set, the server's copy: a checked save compares against it (and
    // answers srChangedOnServer when it differs) and a save replaces it.
    std::optional<QString> serverCopy;
    int openResult = orUpdate; // answer of openItem / openItemReadOnly
    int reopenedFileNo = 7;
    QString buildCommand, catalogCommand, autoSaveFolder;
    QString host = "srv", description = "C:\\accounts\\dev";

    TSaveResult saveItemChecked(int, QString& fileName, QString& itemName, QString& record,
        const QString& loaded, QString& serverRecord) override
    {
        calls << "save " + fileName + " " + itemName;
        loadedRecords << loaded;
        if (serverCopy && *serverCopy != loaded) {
            serverRecord = *serverCopy;
            return srChangedOnServer;
        }
        savedRecords << record;
        if (!saveResult)
            return srFailed;
        if (!recordAfterSave.isEmpty())
            record = recordAfterSave;
        if (serverCopy)
            serverCopy = record;
        return srSaved;
    }
    QString lastError() const override { return error; }
    int openItem(const QString& fileName, const QString& itemName, QString& record, int& fileNo) override
    {
        calls << "open " + fileName + " " + itemName;
        record = serverCopy.value_or(QString());
        fileNo = reopenedFileNo;
        return openResult;
    }
    int openItemReadOnly(
        const QString& fileName, const QString& itemName, QString& record, int& fileNo) override
    {
        calls << "view " + fileName + " " + itemName;
        record = serverCopy.value_or(QString());
        fileNo = reopenedFileNo;
        return openResult == orUpdate ? orReadOnly : openResult;
    }
    // Items readItemQuietly answers, by "FILE ITEM"; with none listed every
    // item reads as the server's copy.
    QMap<QString, QString> readableItems;
    bool readItemQuietly(const QString& fileName, const QString& itemName, QString& record) override
    {
        calls << "read " + fileName + " " + itemName;
        if (!readableItems.isEmpty()) {
            record = readableItems.value(fileName + " " + itemName);
            return readableItems.contains(fileName + " " + itemName);
        }
        record = serverCopy.value_or(QString());
        return serverCopy.has_value();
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
    QString build(const QString&, const QString&, const QString& command, QString&) override
    {
        commands << "build " + command;
        return listing;
    }
    QString publish(const QString&, const QString&, const QString& command, QString&) override
    {
        commands << "catalog " + command;
        return listing;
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
    void showEditorAtLine(const QString& fileName, const QString& itemName, int line) override
    {
        calls << "show " + fileName + " " + itemName + " at " + QString::number(line);
    }
    void showReferences(const QStringList& lines) override { references = lines; }
    // What the explorer would list.
    QStringList fileNameList;
    QMap<QString, QStringList> itemNameLists;
    QStringList fileNames() override
    {
        calls << "files";
        return fileNameList;
    }
    QStringList itemNames(const QString& fileName) override
    {
        calls << "items " + fileName;
        return itemNameLists.value(fileName);
    }
    // The catalog: CALL name to "FILE ITEM".
    QMap<QString, QString> catalog;
    bool calledItem(const QString& name, QString& fileName, QString& itemName) override
    {
        if (!catalog.contains(name))
            return false;
        fileName = catalog.value(name).section(u' ', 0, 0);
        itemName = catalog.value(name).section(u' ', 1);
        return true;
    }
};

// Dialogs that answer from fields; a cancelled dialog answers false.
struct FakeEditorDialogs : IEditorDialogs {
    bool itemNameOk = false;
    QString fileName, itemName;
    int itemNameAsked = 0;
    QString askedWith; // "FILE ITEM": the names the last item-name dialog started with
    QString localPath; // the local file chosen; empty cancels

    bool askItemName(bool, QString& file, QString& item) override
    {
        ++itemNameAsked;
        askedWith = file + " " + item;
        if (!itemNameOk)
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
    bool askPrinter(QPrinter&) override { return false; }
};
