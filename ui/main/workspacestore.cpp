/*
 * Keeps the workbench's state between runs in one QSettings store. store() opens that store afresh
 * for every read and write, so the methods stand alone and need no call order. The window's
 * geometry, dock state, second tab group and splitter sizes live under "Workspace", and the panel
 * places are an array under "Workspace/Panels". The recent and open lists, console history and run
 * arguments go under "Accounts/<account>/". Each list writer removes its old array before writing,
 * and each writer and reader skips entries that lack their names.
 */
#include "workspacestore.h"

#include "statestore.h"
#include "tabgroups.h"

#include <QMainWindow>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>

namespace {

// These two names together pick the QSettings store; changing either one reads and writes a
// different store, so everything kept before seems lost.
const char* const kOrganisation = "Ostrel";
const char* const kProduct = "Torvane";
// Raised when the layout of the main window changes shape, so that an old
// dock layout is not forced onto new docks.
const int kLayoutVersion = 1;

// Each call returns a new QSettings object; what a method sets is written back when its object is
// destroyed at the method's end.
QSettings store()
{
    ProtectDamagedStateStore(QLatin1String(kProduct)); // kept aside before anything is written over it
    return QSettings(QLatin1String(kOrganisation), QLatin1String(kProduct));
}

} // namespace

TWorkspaceStore::TWorkspaceStore(const QString& account)
    : fAccount(account)
{
}

void TWorkspaceStore::saveWindow(const QMainWindow& window, const TTabGroups& tabs) const
{
    QSettings settings = store();
    settings.beginGroup(QStringLiteral("Workspace"));
    settings.setValue(QStringLiteral("Geometry"), window.saveGeometry());
    // The version is kept with the dock state; restoreState ignores a state written with another
    // version and leaves the docks as they are.
    settings.setValue(QStringLiteral("DockState"), window.saveState(kLayoutVersion));
    // isVisibleTo rather than isVisible, so the group counts as open even when this runs while the
    // window itself is already hidden.
    settings.setValue(QStringLiteral("SecondTabGroup"), tabs.tabSecond()->isVisibleTo(&window));
    settings.setValue(QStringLiteral("TabGroupSizes"), tabs.centre()->saveState());
}

bool TWorkspaceStore::restoreWindow(QMainWindow& window, TTabGroups& tabs) const
{
    QSettings settings = store();
    settings.beginGroup(QStringLiteral("Workspace"));
    // Geometry marks that saveWindow ever ran; without it nothing is restored.
    if (!settings.contains(QStringLiteral("Geometry")))
        return false;
    window.restoreGeometry(settings.value(QStringLiteral("Geometry")).toByteArray());
    window.restoreState(settings.value(QStringLiteral("DockState")).toByteArray(), kLayoutVersion);
    // The group is opened only when it was kept open and is hidden now, because toggleSecond would
    // hide a shown group; the kept splitter sizes then replace the half width toggleSecond gave
    // it.
    if (settings.value(QStringLiteral("SecondTabGroup")).toBool() && tabs.tabSecond()->isHidden())
        tabs.toggleSecond(tabs.centre()->width());
    tabs.centre()->restoreState(settings.value(QStringLiteral("TabGroupSizes")).toByteArray());
    return true;
}

QMap<QString, TPanelPlace> TWorkspaceStore::panelPlaces() const
{
    QSettings settings = store();
    QMap<QString, TPanelPlace> places;
    // beginReadArray gives 0 when no array was written, so an empty map comes back.
    const int count = settings.beginReadArray(QStringLiteral("Workspace/Panels"));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        const QString caption = settings.value(QStringLiteral("Caption")).toString();
        const TPanelPlace place { settings.value(QStringLiteral("Group")).toString(),
            settings.value(QStringLiteral("Index")).toInt(),
            settings.value(QStringLiteral("Closed")).toBool() };
        // Entries without a caption or group are dropped; a later entry with the same caption
        // replaces an earlier one.
        if (!caption.isEmpty() && !place.group.isEmpty())
            places.insert(caption, place);
    }
    settings.endArray();
    return places;
}

void TWorkspaceStore::savePanelPlaces(const QMap<QString, TPanelPlace>& places) const
{
    QSettings settings = store();
    // Removing first drops old entries beyond the new count, which beginWriteArray alone would
    // leave in place.
    settings.remove(QStringLiteral("Workspace/Panels"));
    settings.beginWriteArray(QStringLiteral("Workspace/Panels"));
    int index = 0;
    for (auto place = places.cbegin(); place != places.cend(); ++place) {
        settings.setArrayIndex(index++);
        settings.setValue(QStringLiteral("Caption"), place.key());
        settings.setValue(QStringLiteral("Group"), place->group);
        settings.setValue(QStringLiteral("Index"), place->index);
        // Closed is written only when true; a missing key reads back as false.
        if (place->closed)
            settings.setValue(QStringLiteral("Closed"), true);
    }
    settings.endArray();
}

QString TWorkspaceStore::accountKey(const QString& name) const
{
    // The account's section name may hold blanks and slashes; keep it one key.
    QString account = fAccount;
    // Only slash and backslash are replaced, so for example "host a/b" becomes "host a_b" and the
    // key "Accounts/host a_b/Recent".
    account.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return QStringLiteral("Accounts/") + account + QLatin1Char('/') + name;
}

QList<TWorkspaceItem> TWorkspaceStore::readItems(const QString& key) const
{
    QSettings settings = store();
    QList<TWorkspaceItem> items;
    const int count = settings.beginReadArray(accountKey(key));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        // Group is stored as 2 for the second tab group and left out otherwise, so any other value
        // reads as tabMain; a missing Line reads as 0, meaning unknown.
        TWorkspaceItem item { settings.value(QStringLiteral("File")).toString(),
            settings.value(QStringLiteral("Item")).toString(),
            settings.value(QStringLiteral("Line")).toInt(),
            settings.value(QStringLiteral("Group")).toInt() == 2 };
        // The same test as in writeItems, so nothing read back differs from what could have been
        // written.
        if (!item.fileName.isEmpty() && !item.itemName.isEmpty())
            items.append(item);
    }
    settings.endArray();
    return items;
}

void TWorkspaceStore::writeItems(const QString& key, const QList<TWorkspaceItem>& items) const
{
    QSettings settings = store();
    settings.remove(accountKey(key));
    settings.beginWriteArray(accountKey(key));
    int index = 0;
    for (const TWorkspaceItem& item : items) {
        if (item.fileName.isEmpty() || item.itemName.isEmpty())
            continue;
        // The index counts only the items actually written, so skipped items leave no gaps in the
        // array.
        settings.setArrayIndex(index++);
        settings.setValue(QStringLiteral("File"), item.fileName);
        settings.setValue(QStringLiteral("Item"), item.itemName);
        // A line of 0 is not written and reads back as 0.
        if (item.line > 0)
            settings.setValue(QStringLiteral("Line"), item.line);
        if (item.second)
            settings.setValue(QStringLiteral("Group"), 2);
    }
    settings.endArray();
}

QList<TWorkspaceItem> TWorkspaceStore::recentItems() const { return readItems(QStringLiteral("Recent")); }

void TWorkspaceStore::saveRecentItems(const QList<TWorkspaceItem>& items) const
{
    writeItems(QStringLiteral("Recent"), items);
}

QList<TWorkspaceItem> TWorkspaceStore::openItems() const { return readItems(QStringLiteral("OpenItems")); }

void TWorkspaceStore::saveOpenItems(const QList<TWorkspaceItem>& items) const
{
    writeItems(QStringLiteral("OpenItems"), items);
}

QStringList TWorkspaceStore::consoleHistory() const
{
    // The whole history is one string-list value; a missing value gives an empty list.
    return store().value(accountKey(QStringLiteral("ConsoleHistory"))).toStringList();
}

void TWorkspaceStore::saveConsoleHistory(const QStringList& lines) const
{
    QSettings settings = store();
    settings.setValue(accountKey(QStringLiteral("ConsoleHistory")), lines);
}

// Keyed by the file and item in one value, since either name may hold any
// character a settings key would read as a separator.
QString TWorkspaceStore::runArguments(const QString& fileName, const QString& itemName) const
{
    QSettings settings = store();
    const QVariantMap arguments = settings.value(accountKey(QStringLiteral("RunArguments"))).toMap();
    // A missing entry gives an empty string. The key is the file name, the separator character,
    // then the item name.
    return arguments.value(fileName + QChar(0xFE) + itemName).toString();
}

void TWorkspaceStore::saveRunArguments(
    const QString& fileName, const QString& itemName, const QString& arguments) const
{
    QSettings settings = store();
    // The whole map is read, changed and written back; empty arguments remove the entry, so blanks
    // never pile up in it.
    QVariantMap all = settings.value(accountKey(QStringLiteral("RunArguments"))).toMap();
    if (arguments.isEmpty())
        all.remove(fileName + QChar(0xFE) + itemName);
    else
        all.insert(fileName + QChar(0xFE) + itemName, arguments);
    settings.setValue(accountKey(QStringLiteral("RunArguments")), all);
}
