#include "sidepanels.h"

#include "devmanager.h"
#include "editwindow.h"
#include "explorer.h"
#include "fmain.h"
#include "focusreturn.h"
#include "newitemdialog.h"
#include "paneldock.h"
#include "promptsdialog.h"
#include "searchpanel.h"
#include "selection.h"
#include "snippetspanel.h"
#include "uiinteraction.h"

#include <QLineEdit>
#include <QTabWidget>

namespace {

const int kPanelWidth = 200;

} // namespace

TSidePanels::TSidePanels(TFMain& main)
    : QObject(&main)
    , fMain(main)
{
}

TSidePanels::~TSidePanels()
{
    // Panels still here (a floating one has no parent to take it along) go
    // without calling back.
    const QList<QPointer<TPinnedForm>> panels { fExplorer.data(), fRecent.data(), fFind.data(),
        fSnippets.data(), fSelection.data() };
    fExplorer = fRecent = nullptr;
    fFind = nullptr;
    fSnippets = nullptr;
    fSelection = nullptr;
    for (const QPointer<TPinnedForm>& panel : panels)
        delete panel.data();
}

void TSidePanels::attachItemEvents(TFileItemEvents& panel)
{
    panel.OnOpenFile = [this](QObject*, const QString& f, const QString& i) { fMain.openForEdit(f, i); };
    panel.OnViewFile = [this](QObject*, const QString& f, const QString& i) { fMain.openReadOnly(f, i); };
    panel.OnOpenGrid = [this](QObject*, const QString& f, const QString& i) { fMain.openInGrid(f, i); };
    panel.OnGetHistory = [this](QObject*, const QString& f, const QString& i) { fMain.openHistory(f, i); };
    panel.OnGetPreview = [this](QObject*, const QString& f, const QString& i, QString& record) {
        int fileNo = 0;
        fMain.manager().OpenItemReadOnly(f, i, true, record, fileNo);
    };
}

TfExplorer* TSidePanels::createExplorer(bool recentList)
{
    auto* panel = new TfExplorer;
    fMain.panelDock().dockPanel(panel, fMain.panelDock().tabLeft(), kPanelWidth);
    panel->Manager = &fMain.manager();
    attachItemEvents(*panel);
    panel->OnClosePlugin = [this, recentList](QObject*) { (recentList ? fRecent : fExplorer) = nullptr; };
    return panel;
}

TfSearch* TSidePanels::createSearch()
{
    auto* panel = new TfSearch;
    fMain.panelDock().dockPanel(panel, fMain.panelDock().tabRight(), kPanelWidth);
    panel->OnFind = [this](QObject*, const TFindInfo& info) { fMain.findFromPanel(acFind, info); };
    panel->OnFindAll = [this](QObject*, const TFindInfo& info) { fMain.findFromPanel(acFindUse, info); };
    panel->OnReplace = [this](QObject*, const TFindInfo& info) { fMain.findFromPanel(acReplace, info); };
    panel->OnReplaceAll
        = [this](QObject*, const TFindInfo& info) { fMain.findFromPanel(acReplaceAll, info); };
    panel->OnClosePlugin = [this](QObject*) { fFind = nullptr; };
    return panel;
}

TfSnippets* TSidePanels::createSnippets()
{
    auto* panel = new TfSnippets;
    fMain.panelDock().dockPanel(panel, fMain.panelDock().tabRight(), kPanelWidth);
    panel->Manager = &fMain.manager();
    panel->OnInsertSnippet = [this](QObject*, const QString& text) { fMain.insertSnippet(text); };
    panel->OnClosePlugin = [this](QObject*) { fSnippets = nullptr; };
    return panel;
}

TfSelection* TSidePanels::createSelection()
{
    auto* panel = new TfSelection;
    fMain.panelDock().dockPanel(panel, fMain.panelDock().tabLeft(), kPanelWidth);
    panel->Manager = &fMain.manager();
    attachItemEvents(*panel);
    panel->OnClosePlugin = [this](QObject*) { fSelection = nullptr; };
    return panel;
}

QList<TPinnedForm*> TSidePanels::createAll()
{
    fExplorer = createExplorer(false);
    fMain.panelDock().tabLeft()->setCurrentWidget(fExplorer);
    fExplorer->GetFileLists();
    fRecent = createExplorer(true);
    fRecent->SetExplorerType(TExplorerType::etRecent);
    fFind = createSearch();
    fMain.panelDock().tabRight()->setCurrentWidget(fFind);
    fSnippets = createSnippets();
    fSnippets->loadSnippets();
    fSelection = createSelection();
    fSelection->GetFileList();
    attachMainHooks();
    return { fExplorer.data(), fRecent.data(), fFind.data(), fSnippets.data(), fSelection.data() };
}

void TSidePanels::attachMainHooks()
{
    fMain.onItemOpened = [this](const QString& fileName, const QString& itemName) {
        if (fRecent)
            fRecent->AddToRecent(fileName, itemName);
    };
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
        fMain.askPrompts = [main = &fMain](const QStringList& names, QStringList& answers) {
            const TFocusReturn focusBack;
            TfPrompts dialog(main);
            return dialog.GetPrompts("Enter Prompts", names, answers);
        };
    }
}

void TSidePanels::openSearchPanel()
{
    if (!fFind)
        fFind = createSearch();
    fMain.panelDock().tabRight()->setCurrentWidget(fFind);
    fFind->PinRestore();
    fFind->searchBox()->selectAll();
    fFind->searchBox()->setFocus();
}
