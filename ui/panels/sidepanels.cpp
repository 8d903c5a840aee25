/*
 * Builds, docks and wires the main window's five side panels and remembers where each stood.
 * createAll loads the account's kept panel places and recent items, creates each panel through
 * createPanel, and then fills the main window's hooks. Each panel's close callback calls
 * noteClosed, which records its tab group and the page before it. A later showPanel recreates the
 * panel there through dock. The QPointer fields are the only record of the open panels. placeOf
 * and savePlaces turn these fields and the closed places back into kept places.
 */
#include "sidepanels.h"

#include "accountsettings.h"
#include "devmanager.h"
#include "editwindow.h"
#include "explorer.h"
#include "fmain.h"
#include "focusreturn.h"
#include "itemfileactions.h"
#include "newitemdialog.h"
#include "paneldock.h"
#include "promptsdialog.h"
#include "searchpanel.h"
#include "selection.h"
#include "snippetspanel.h"
#include "uiinteraction.h"
#include "xrefworkbench.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace {

// Width handed to the dock for every panel.
const int kPanelWidth = 200;

} // namespace

// Parented to the main window, so it is destroyed along with it.
TSidePanels::TSidePanels(TFMain& main, TPanelDock& dock, TDevManager& manager)
    : QObject(&main)
    , fMain(main)
    , fDock(dock)
    , fManager(manager)
{
}

TSidePanels::~TSidePanels()
{
    // Panels still here (a floating one has no parent to take it along) go
    // without calling back.
    fClosing = true;
    // The manager outlives this object, so its saved-item hook must not keep calling into it.
    fManager.OnItemSaved = nullptr;
    // The panels are copied first and the fields cleared, so the close callbacks run during the
    // deletes find nothing left to clear; a panel already gone is a null QPointer, and deleting it
    // does nothing.
    const QList<QPointer<TPinnedForm>> panels { fExplorer.data(), fRecent.data(), fFind.data(),
        fSnippets.data(), fSelection.data() };
    fExplorer = fRecent = nullptr;
    fFind = nullptr;
    fSnippets = nullptr;
    fSelection = nullptr;
    for (const QPointer<TPinnedForm>& panel : panels)
        delete panel.data();
}

QStringList TSidePanels::panelCaptions()
{
    // Indexed by TPanelKind: captions[kind] below needs this order to match the enum.
    return { "Explorer", "Recent List", "Search", "Snippets", "Selection" };
}

void TSidePanels::attachItemEvents(TFileItemEvents& panel)
{
    panel.OnOpenFile = [this](QObject*, const QString& f, const QString& i) { fMain.openForEdit(f, i); };
    panel.OnViewFile = [this](QObject*, const QString& f, const QString& i) { fMain.openReadOnly(f, i); };
    panel.OnOpenGrid = [this](QObject*, const QString& f, const QString& i) { fMain.openInGrid(f, i); };
    panel.OnGetHistory = [this](QObject*, const QString& f, const QString& i) { fMain.openHistory(f, i); };
    panel.OnWhereUsed
        = [this](QObject*, const QString& f, const QString& i) { fMain.xref().whereUsedOfItem(f, i); };
    panel.OnGetPreview = [this](QObject*, const QString& f, const QString& i, QString& record) {
        int fileNo = 0;
        // The preview is the record opened read-only; the file number it reports is discarded.
        fManager.OpenItemReadOnly(f, i, true, record, fileNo);
    };
}

void TSidePanels::attachExplorerEvents(TfExplorer& panel)
{
    panel.OnNewItem = [this](QObject*, const QString& f) { fMain.newItemInFile(f); };
    panel.OnOpenDictionary = [this](QObject*, const QString& f) { fMain.openDictionaryEditor(f); };
    panel.OnFindInFile = [this](QObject*, const QString& f) { findInFile(f); };
    panel.OnDeleteItem = [this](QObject*, const QString& f, const QString& i) { deleteItem(f, i); };
    panel.OnCopyItem = [this](QObject*, const QString& f, const QString& i) { copyItem(f, i); };
}

void TSidePanels::dock(TPinnedForm* panel, TPanelKind kind, QTabWidget* group)
{
    // take removes both entries, so a remembered place or start group is used once only.
    const TPlace place = fClosedAt.take(kind);
    QTabWidget* start = fStartGroup.take(kind);
    // Priority: the place the panel was closed from, then the group createAll chose, then the
    // group given.
    QTabWidget* target = place.group ? place.group.data() : start ? start : group;
    fDock.dockPanel(panel, target, kPanelWidth);
    if (!place.group)
        return;
    // Only a panel coming back to a closed place is moved: it goes right after the page that
    // preceded it. If that page is gone or no longer in the group, indexOf gives -1 and the panel
    // becomes the first tab. Example: a preceding page at index 2 puts the panel at 3.
    const int after = place.after ? target->indexOf(place.after) : -1;
    target->tabBar()->moveTab(target->indexOf(panel), after + 1);
}

void TSidePanels::noteClosed(TPanelKind kind, TPinnedForm* panel)
{
    // The panel is going: its tab group and the page before it are where it
    // comes back.
    if (fClosing)
        return;
    auto* group = qobject_cast<QTabWidget*>(panel->PinDockOwner());
    const int index = group ? group->indexOf(panel) : -1;
    // A panel that was first, or not found in a group, records no preceding page; a null group
    // leaves dock to fall back to the start or default group.
    fClosedAt.insert(kind, { group, index > 0 ? group->widget(index - 1) : nullptr });
}

TfExplorer* TSidePanels::createExplorer(bool recentList)
{
    auto* panel = new TfExplorer;
    // The explorer and the recent list share a class; only the kind, the pointer cleared on close
    // and the loading differ.
    const TPanelKind kind = recentList ? pkRecent : pkExplorer;
    dock(panel, kind, fDock.tabLeft());
    panel->Manager = &fManager;
    attachItemEvents(*panel);
    panel->OnClosePlugin = [this, recentList, kind, panel](QObject*) {
        noteClosed(kind, panel);
        (recentList ? fRecent : fExplorer) = nullptr;
    };
    if (recentList) {
        panel->SetExplorerType(TExplorerType::etRecent);
        // The recent list is filled from the kept items, which createAll loads before any panel is
        // made.
        for (const TWorkspaceItem& item : fRecentItems)
            panel->AddToRecent(item.fileName, item.itemName);
    } else {
        // Only the explorer offers file actions and loads file lists.
        attachExplorerEvents(*panel);
        panel->GetFileLists();
    }
    return panel;
}

TfSearch* TSidePanels::createSearch()
{
    auto* panel = new TfSearch;
    dock(panel, pkSearch, fDock.tabRight());
    // Each button maps to a different main-window find action.
    panel->OnFind = [this](QObject*, const TFindInfo& info) { fMain.findFromPanel(acFind, info); };
    panel->OnFindAll = [this](QObject*, const TFindInfo& info) { fMain.findFromPanel(acFindUse, info); };
    panel->OnReplace = [this](QObject*, const TFindInfo& info) { fMain.findFromPanel(acReplace, info); };
    panel->OnReplaceAll
        = [this](QObject*, const TFindInfo& info) { fMain.findFromPanel(acReplaceAll, info); };
    panel->OnClosePlugin = [this, panel](QObject*) {
        noteClosed(pkSearch, panel);
        fFind = nullptr;
    };
    return panel;
}

TfSnippets* TSidePanels::createSnippets()
{
    auto* panel = new TfSnippets;
    dock(panel, pkSnippets, fDock.tabRight());
    panel->Manager = &fManager;
    panel->OnInsertSnippet = [this](QObject*, const QString& text) { fMain.insertSnippet(text); };
    panel->OnClosePlugin = [this, panel](QObject*) {
        noteClosed(pkSnippets, panel);
        fSnippets = nullptr;
    };
    // Loaded after Manager is set, since loading reads the snippets through it.
    panel->loadSnippets();
    return panel;
}

TfSelection* TSidePanels::createSelection()
{
    auto* panel = new TfSelection;
    dock(panel, pkSelection, fDock.tabLeft());
    panel->Manager = &fManager;
    attachItemEvents(*panel);
    // A hit opens with the caret on the word, in the line listed.
    panel->OnOpenMatch = [this, panel](QObject*, const QString& f, const QString& i, int line) {
        // The word and case rule are read when the line is opened, so they are those of the
        // panel's last successful search.
        fMain.openAtText(f, i, panel->searchedWord(), !panel->searchIgnoredCase(), line);
    };
    panel->OnClosePlugin = [this, panel](QObject*) {
        noteClosed(pkSelection, panel);
        fSelection = nullptr;
    };
    // Called after Manager is set, since GetFileList does nothing without one.
    panel->GetFileList();
    return panel;
}

TPinnedForm* TSidePanels::createPanel(TPanelKind kind)
{
    switch (kind) {
    case pkExplorer:
        // Storing the new panel here is what lets panel() and showPanel find it later.
        return fExplorer = createExplorer(false);
    case pkRecent:
        return fRecent = createExplorer(true);
    case pkSearch:
        return fFind = createSearch();
    case pkSnippets:
        return fSnippets = createSnippets();
    case pkSelection:
        return fSelection = createSelection();
    }
    return nullptr;
}

TPinnedForm* TSidePanels::panel(TPanelKind kind) const
{
    switch (kind) {
    case pkExplorer:
        return fExplorer;
    case pkRecent:
        return fRecent;
    case pkSearch:
        return fFind;
    case pkSnippets:
        return fSnippets;
    case pkSelection:
        return fSelection;
    }
    return nullptr;
}

TPinnedForm* TSidePanels::showPanel(TPanelKind kind)
{
    TPinnedForm* shown = panel(kind);
    if (!shown)
        shown = createPanel(kind);
    // A panel with no parent widget is floating and has no tab group to bring forward.
    if (auto* group = qobject_cast<QTabWidget*>(shown->parentWidget() ? shown->PinDockOwner() : nullptr))
        group->setCurrentWidget(shown);
    shown->PinRestore();
    shown->raise();
    return shown;
}

QList<TPinnedForm*> TSidePanels::createAll()
{
    // Places and recent items are kept per account settings section.
    fStore = TWorkspaceStore(fManager.AccountSettings().SectionName());
    // Read before the panels are made, because creating the recent list reads fRecentItems.
    fRecentItems = fStore.recentItems();
    createInKeptPlaces(fStore.panelPlaces());
    if (fExplorer)
        fDock.tabLeft()->setCurrentWidget(fExplorer);
    // A kept place may have put the search panel elsewhere, so it is made current only if it is
    // really in the right group.
    if (fFind && fDock.tabRight()->indexOf(fFind) >= 0)
        fDock.tabRight()->setCurrentWidget(fFind);
    // Hooked up after the panels exist, since the hooks call into them.
    attachMainHooks();
    return { fExplorer.data(), fRecent.data(), fFind.data(), fSnippets.data(), fSelection.data() };
}

QTabWidget* TSidePanels::groupNamed(const QString& name) const
{
    // A panel kept in an unknown or empty group name gets null here and is treated as having no
    // kept group.
    for (QTabWidget* group : { fDock.tabLeft(), fDock.tabRight(), fDock.tabBase() }) {
        if (group->objectName() == name)
            return group;
    }
    return nullptr;
}

// The panels are made in the order of their kept places, each in its kept
// group; a panel kept as closed is not made, but noted where it comes back.
// Without kept places every panel goes to its own group in the usual order.
void TSidePanels::createInKeptPlaces(const QMap<QString, TPanelPlace>& kept)
{
    const QStringList captions = panelCaptions();
    QList<TPanelKind> order { pkExplorer, pkRecent, pkSearch, pkSnippets, pkSelection };
    // Sorts by kept index; the stable sort keeps the enum order among equal indexes, such as
    // panels with no kept place.
    std::stable_sort(order.begin(), order.end(), [&](TPanelKind a, TPanelKind b) {
        return kept.value(captions[a]).index < kept.value(captions[b]).index;
    });
    QList<TPanelKind> closed;
    for (TPanelKind kind : order) {
        const TPanelPlace place = kept.value(captions[kind]);
        QTabWidget* group = groupNamed(place.group);
        // A closed panel stays closed only when its kept group still exists; otherwise it is made
        // in its default group.
        if (group && place.closed) {
            closed << kind;
            continue;
        }
        if (group)
            fStartGroup.insert(kind, group);
        createPanel(kind);
    }
    // Closed places are worked out only after every open panel exists, so the page before them can
    // be found.
    for (TPanelKind kind : closed) {
        const TPanelPlace place = kept.value(captions[kind]);
        QTabWidget* group = groupNamed(place.group);
        // Example: kept at index 4 in a group of 2 pages, before is 1, so the panel comes back
        // after page 1, at index 2; index 0 gives no preceding page.
        const int before = qMin(place.index, group->count()) - 1;
        fClosedAt.insert(kind, { group, before >= 0 ? group->widget(before) : nullptr });
    }
}

TPanelPlace TSidePanels::placeOf(TPanelKind kind) const
{
    if (TPinnedForm* shown = panel(kind)) {
        auto* group = qobject_cast<QTabWidget*>(shown->PinDockOwner());
        // A panel not docked in a tab group has no place, and savePlaces leaves it out.
        if (!group)
            return {};
        const int index = group->indexOf(shown); // a floating panel goes back to the end of its group
        return { group->objectName(), index < 0 ? group->count() : index, false };
    }
    const TPlace closed = fClosedAt.value(kind);
    if (!closed.group)
        return {};
    // If the preceding page is gone, before is -1 and the kept index is 0.
    const int before = closed.after ? closed.group->indexOf(closed.after) : -1;
    return { closed.group->objectName(), before + 1, true };
}

void TSidePanels::savePlaces() const
{
    QMap<QString, TPanelPlace> places;
    const QStringList captions = panelCaptions();
    for (TPanelKind kind : { pkExplorer, pkRecent, pkSearch, pkSnippets, pkSelection }) {
        const TPanelPlace place = placeOf(kind);
        // Panels with no group are left out, so the next createAll puts them in their default
        // group.
        if (!place.group.isEmpty())
            places.insert(captions[kind], place);
    }
    fStore.savePanelPlaces(places);
}

void TSidePanels::addRecent(const QString& fileName, const QString& itemName)
{
    // Only items named on the server are listed (a new window has no file).
    if (fileName.isEmpty() || itemName.isEmpty())
        return;
    // The open recent list is told each time; the kept list only grows by items it does not
    // already contain.
    if (fRecent)
        fRecent->AddToRecent(fileName, itemName);
    const TWorkspaceItem item { fileName, itemName, 0 };
    if (fRecentItems.contains(item))
        return;
    fRecentItems.append(item);
    // Saved at once on each new item, so it survives the run.
    fStore.saveRecentItems(fRecentItems);
}

void TSidePanels::itemSaved(const QString& fileName, const QString& itemName)
{
    if (fExplorer)
        fExplorer->itemSaved(fileName, itemName);
    addRecent(fileName, itemName);
}

void TSidePanels::findInFile(const QString& fileName)
{
    // pkSelection always creates a TfSelection, so the cast holds.
    auto* selection = static_cast<TfSelection*>(showPanel(pkSelection));
    // Only names the file; the search waits for the user's text.
    selection->fileBox()->setEditText(fileName);
    selection->searchBox()->selectAll();
    selection->searchBox()->setFocus();
}

void TSidePanels::deleteItem(const QString& fileName, const QString& itemName)
{
    // Deleting is refused while a window holds the item.
    if (fMain.editors().findContaining(fileName, itemName)) {
        fMain.ui().showMessage(
            fileName + " " + itemName + " is open in a window. Close the window before deleting the item.");
        return;
    }
    const QString warning = fMain.xref().deleteWarning(fileName, itemName);
    // The explorer and the output change only after the delete succeeds.
    if (!TItemFileActions(fManager, fMain.ui()).deleteItem(fileName, itemName, warning))
        return;
    if (fExplorer)
        fExplorer->itemDeleted(fileName, itemName);
    fMain.appendOutput("Deleted " + fileName + " " + itemName);
}

void TSidePanels::copyItem(const QString& fileName, const QString& itemName)
{
    QString toFile = fileName;
    QString toItem = itemName;
    // Without the main window's name prompt, or if it is cancelled, nothing is copied; the prompt
    // starts with the source file and item.
    if (!fMain.askItemName || !fMain.askItemName(toFile, toItem, true))
        return;
    if (!TItemFileActions(fManager, fMain.ui()).copyItem(fileName, itemName, toFile, toItem))
        return;
    if (fExplorer)
        fExplorer->itemSaved(toFile, toItem);
    fMain.appendOutput("Copied " + fileName + " " + itemName + " to " + toFile + " " + toItem);
}

void TSidePanels::attachMainHooks()
{
    fMain.onItemOpened
        = [this](const QString& fileName, const QString& itemName) { addRecent(fileName, itemName); };
    fManager.OnItemSaved
        = [this](const QString& fileName, const QString& itemName) { itemSaved(fileName, itemName); };
    fMain.onAccountSettingsChanged = [this] {
        if (fExplorer) {
            fExplorer->DoLoadSources();
            fExplorer->DoLoadFavourites();
        }
    };
    fMain.openSearchPanel = [this] { openSearchPanel(); };
    if (!fMain.chooseTemplate) {
        // The hook outlives these panels (it is kept when they are made again).
        fMain.chooseTemplate = [main = &fMain](QString& templateName, QString& category) {
            const TFocusReturn focusBack;
            TfNew dialog(main->manager().Settings(), main);
            return dialog.ShowNew(templateName, category);
        };
    }
    // Snippet prompts get their own dialog wherever the main window shows
    // real dialogs; a main window answering through another interaction
    // (a recorder) keeps its own prompt route.
    if (dynamic_cast<TUiInteraction*>(&fMain.ui())) {
        // Like the template hook, it captures only the main window.
        fMain.askPrompts = [main = &fMain](const QStringList& names, QStringList& answers) {
            const TFocusReturn focusBack;
            TfPrompts dialog(main);
            return dialog.GetPrompts("Enter Prompts", names, answers);
        };
    }
}

void TSidePanels::openSearchPanel()
{
    showPanel(pkSearch);
    // showPanel recreates the search panel if needed, so fFind is set here.
    fFind->searchBox()->selectAll();
    fFind->searchBox()->setFocus();
}
