#pragma once

#include "devmanager.h"
#include "savecheck.h"

#include <QString>
#include <QStringList>

// What the source editor window needs from the server side: the item
// operations of the development manager, two account and global settings
// and the session's names for the autosave copy. The window talks to the
// development manager only through this, so that it can be tried without a
// server.
// Saves go through the checked save (ICheckedSaveTarget).
class IEditorServices : public ICheckedSaveTarget {
public:
    // Opens the item again (after a new connection): with its lock, or for
    // viewing only. Answers a TOpenResult.
    virtual int openItem(const QString& fileName, const QString& itemName, QString& record, int& fileNo) = 0;
    virtual int openItemReadOnly(
        const QString& fileName, const QString& itemName, QString& record, int& fileNo)
        = 0;
    // Reads an item's text without a lock and without telling the user when
    // it cannot (for words taken from included items); false when it cannot.
    virtual bool readItemQuietly(const QString& fileName, const QString& itemName, QString& record) = 0;
    virtual bool saveItemAs(int& fileNo, const QString& oldFileName, const QString& oldItemName,
        QString& newFileName, QString& newItemName, QString& record)
        = 0;
    virtual bool releaseItem(int fileNo, const QString& fileName, const QString& itemName, bool clientClosing)
        = 0;
    // Build and catalog write their listing to the output and answer it.
    virtual QString build(
        const QString& fileName, const QString& itemName, const QString& command, QString& record)
        = 0;
    virtual QString publish(
        const QString& fileName, const QString& itemName, const QString& command, QString& record)
        = 0;

    virtual QString accountBuildCommand() const = 0;
    virtual QString accountCatalogCommand() const = 0;
    virtual QString autoSavePath() const = 0;
    virtual QString sessionHost() const = 0;
    virtual QString sessionConnectionDescription() const = 0;

    virtual void showEditor(const QString& fileName, const QString& itemName) = 0;
    virtual void viewEditor(const QString& fileName, const QString& itemName) = 0;
    // Opens the item, or goes to its open window, at a line (from 1).
    virtual void showEditorAtLine(const QString& fileName, const QString& itemName, int line) = 0;
    virtual void showReferences(const QStringList& lines) = 0;
    // The names the explorer lists, for completion: the account's source and
    // regular files, and the items of one file. Empty when they cannot be read.
    virtual QStringList fileNames() { return {}; }
    virtual QStringList itemNames(const QString& fileName)
    {
        Q_UNUSED(fileName);
        return {};
    }
    // The item the account's catalog names for a CALL of `name`; false when
    // it is not known.
    virtual bool calledItem(const QString& name, QString& fileName, QString& itemName)
    {
        Q_UNUSED(name);
        Q_UNUSED(fileName);
        Q_UNUSED(itemName);
        return false;
    }
};

// The services of a development manager. Without a manager every operation
// fails quietly and every setting is empty.
class TManagerServices : public IEditorServices {
public:
    explicit TManagerServices(TDevManager* manager)
        : fManager(manager)
    {
    }
    TDevManager* manager() const { return fManager; }

    TSaveResult saveItemChecked(int fileNo, QString& fileName, QString& itemName, QString& record,
        const QString& loadedRecord, QString& serverRecord) override;
    QString lastError() const override;
    int openItem(const QString& fileName, const QString& itemName, QString& record, int& fileNo) override;
    int openItemReadOnly(
        const QString& fileName, const QString& itemName, QString& record, int& fileNo) override;
    bool readItemQuietly(const QString& fileName, const QString& itemName, QString& record) override;
    bool saveItemAs(int& fileNo, const QString& oldFileName, const QString& oldItemName, QString& newFileName,
        QString& newItemName, QString& record) override;
    bool releaseItem(
        int fileNo, const QString& fileName, const QString& itemName, bool clientClosing) override;
    QString build(
        const QString& fileName, const QString& itemName, const QString& command, QString& record) override;
    QString publish(
        const QString& fileName, const QString& itemName, const QString& command, QString& record) override;
    QString accountBuildCommand() const override;
    QString accountCatalogCommand() const override;
    QString autoSavePath() const override;
    QString sessionHost() const override;
    QString sessionConnectionDescription() const override;
    void showEditor(const QString& fileName, const QString& itemName) override;
    void viewEditor(const QString& fileName, const QString& itemName) override;
    void showEditorAtLine(const QString& fileName, const QString& itemName, int line) override;
    void showReferences(const QStringList& lines) override;
    QStringList fileNames() override;
    QStringList itemNames(const QString& fileName) override;
    bool calledItem(const QString& name, QString& fileName, QString& itemName) override;

private:
    TDevManager* fManager;
};
