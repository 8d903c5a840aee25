#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QMainWindow;
class TTabGroups;

// One item of the workspace: a file, an item and, for an item open in an
// editor, the caret line (from 1; 0 when unknown).
struct TWorkspaceItem {
    QString fileName;
    QString itemName;
    int line = 0;
    bool second = false; // shown in the second tab group

    bool operator==(const TWorkspaceItem&) const = default;
};

// Where a side panel stood: the object name of its tab group ("tabLeft",
// "tabRight", "tabBase"), its place among the group's pages (from 0), and
// whether the user had closed it.
struct TPanelPlace {
    QString group;
    int index = 0;
    bool closed = false;

    bool operator==(const TPanelPlace&) const = default;
};

// What the workbench keeps between runs in the user's settings store
// (QSettings of the organisation and product): the window's geometry and
// dock layout with the panel widths, the second tab group, the place of
// each side panel, and per account the recent list, the items that were
// open, the console's history and the command line each program was last
// run with.
class TWorkspaceStore {
public:
    // `account` names the account's group ("host account"); the window part
    // needs none.
    explicit TWorkspaceStore(const QString& account = QString());

    void saveWindow(const QMainWindow& window, const TTabGroups& tabs) const;
    // Puts back what saveWindow kept; false when nothing was kept (the
    // window keeps its own start-up layout then).
    bool restoreWindow(QMainWindow& window, TTabGroups& tabs) const;

    // The side panels by caption; empty when none were kept.
    QMap<QString, TPanelPlace> panelPlaces() const;
    void savePanelPlaces(const QMap<QString, TPanelPlace>& places) const;

    // Items named by a file and an item only; an item without a file (a new
    // window never saved) is not kept.
    QList<TWorkspaceItem> recentItems() const;
    void saveRecentItems(const QList<TWorkspaceItem>& items) const;
    QList<TWorkspaceItem> openItems() const;
    void saveOpenItems(const QList<TWorkspaceItem>& items) const;
    QStringList consoleHistory() const;
    void saveConsoleHistory(const QStringList& lines) const;
    QString runArguments(const QString& fileName, const QString& itemName) const;
    void saveRunArguments(const QString& fileName, const QString& itemName, const QString& arguments) const;

private:
    QList<TWorkspaceItem> readItems(const QString& key) const;
    void writeItems(const QString& key, const QList<TWorkspaceItem>& items) const;
    QString accountKey(const QString& name) const;

    QString fAccount;
};
