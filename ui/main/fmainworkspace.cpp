// The workspace the main window keeps between runs: its layout, and the
// items that were open when it closed.
#include "fmain.h"

#include "accountsettings.h"
#include "basicmemo.h"
#include "devmanager.h"
#include "editorform.h"
#include "editorguard.h"
#include "editwindow.h"
#include "interaction.h"
#include "sidepanels.h"
#include "tabgroups.h"
#include "workspacestore.h"

namespace {

// The item a window shows for update, with its caret line; empty names for
// windows that show no server item or show it read-only.
TWorkspaceItem openItemOf(IEditWindow* window)
{
    // The names are fetched from any kind of window; only a TfEditorForm is then checked for
    // read-only or a local file, and only it supplies a caret line.
    TWorkspaceItem item;
    guardedCall([&] { return window->fetch(fcFileName, item.fileName); });
    guardedCall([&] { return window->fetch(fcItemName, item.itemName); });
    if (auto* editor = dynamic_cast<TfEditorForm*>(window)) {
        if (editor->IsReadOnly() || !editor->LocalPath().isEmpty())
            return {};
        item.line = editor->activeMemo() ? editor->activeMemo()->CurY() + 1 : 0;
    }
    return item;
}

QString itemNames(const QList<TWorkspaceItem>& items)
{
    QStringList names;
    for (const TWorkspaceItem& item : items)
        names << item.fileName + " " + item.itemName;
    // Each entry is the file and item name with a blank between them, and entries are joined by a
    // comma and a blank, as in "BP MAIN, BP SUB".
    return names.join(", ");
}

} // namespace

void TFMain::restoreWindowLayout()
{
    TWorkspaceStore().restoreWindow(*this, *fTabs);
    showSecondTabGroupState();
}

void TFMain::saveWorkspace()
{
    // Layout and side panel places are saved even without a connection; the open items belong to
    // the account, so they are saved only while connected, under the account's section.
    TWorkspaceStore().saveWindow(*this, *fTabs);
    if (fSidePanels)
        fSidePanels->savePlaces();
    if (!fManager->Connected())
        return;
    QList<TWorkspaceItem> items;
    for (IEditWindow* window : FEditors.items()) {
        TWorkspaceItem item = openItemOf(window);
        // An item counts as second when its page sits in the second tab group, so
        // offerLastOpenItems can move it back there.
        item.second = fTabs->tabSecond()->indexOf(dynamic_cast<QWidget*>(window)) >= 0;
        // Windows without both names, including read-only and local ones, are left out, and an
        // entry equal to one already listed is not added again.
        if (!item.fileName.isEmpty() && !item.itemName.isEmpty() && !items.contains(item))
            items.append(item);
    }
    TWorkspaceStore(fManager->AccountSettings().SectionName()).saveOpenItems(items);
}

void TFMain::offerLastOpenItems()
{
    const QList<TWorkspaceItem> items
        = TWorkspaceStore(fManager->AccountSettings().SectionName()).openItems();
    if (items.isEmpty())
        return;
    const QString text = items.size() == 1
        ? "This item was open when you last worked on this account: " + itemNames(items) + ". Open it again?"
        : "These items were open when you last worked on this account: " + itemNames(items)
            + ". Open them again?";
    // Any answer but Yes opens nothing.
    if (fUi->askQuestion(text, IInteraction::Buttons::YesNo) != IInteraction::Answer::Yes)
        return;
    for (const TWorkspaceItem& item : items) {
        openAtLine(item.fileName, item.itemName, item.line);
        // Documents of the second group go back there when the group came back.
        IEditWindow* opened = FEditors.findContaining(item.fileName, item.itemName);
        auto* page = dynamic_cast<QWidget*>(opened);
        // An item is moved only if it was in the second group, its window was found after opening,
        // and its page is still in the main group; otherwise it stays where openAtLine put it.
        if (!item.second || !page || fTabs->tabMain()->indexOf(page) < 0)
            continue;
        // The second group is shown before the first page is moved into it.
        if (!fTabs->secondShown())
            toggleSecondTabGroup();
        fTabs->moveToOther(page);
    }
}

void TFMain::showSidePanel(int kind)
{
    // Kinds outside pkExplorer to pkSelection, or a window without side panels, are ignored.
    if (fSidePanels && kind >= TSidePanels::pkExplorer && kind <= TSidePanels::pkSelection)
        fSidePanels->showPanel(static_cast<TSidePanels::TPanelKind>(kind));
}
