#pragma once

#include "explorer.h"
#include "searchpanel.h"
#include "selection.h"
#include "snippetspanel.h"

#include "workspacestore.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class QTabWidget;
class TDevManager;
class TFMain;
class TPanelDock;

// Creates the side panels of the main window once it is connected, docks
// them, answers their events through the main window's own operations and
// fills the main window's panel hooks (recent list, Find Next, account
// settings, template and prompt dialogs). The main window keeps no further
// knowledge of the panels: a panel that closes is forgotten here.
class TSidePanels : public QObject {
    Q_OBJECT
public:
    // The panels, in the order of the "Panels" drop-down.
    enum TPanelKind { pkExplorer, pkRecent, pkSearch, pkSnippets, pkSelection };
    static QStringList panelCaptions();

    // The panels dock into `dock` and reach the server through `manager`;
    // what they ask of the workbench (opening items, messages, the
    // cross-reference) goes to `main`.
    TSidePanels(TFMain& main, TPanelDock& dock, TDevManager& manager);
    ~TSidePanels() override;

    // Explorer, recent list, search, snippets and selection, in that order;
    // each docked, given the development manager, wired and loaded. Where
    // the places of the panels were kept (savePlaces), each goes back to its
    // group and place, and one that was closed stays closed (showPanel
    // brings it back there).
    QList<TPinnedForm*> createAll();
    // Keeps the group and place of every panel, open or closed, for the
    // next createAll (of this run or the next).
    void savePlaces() const;

    // Find Next without a find text: the search panel (created again when
    // it was closed) comes forward, restored, with its search box selected.
    void openSearchPanel();
    // Brings the panel forward; a closed one is made again and docked in
    // the group and place it was closed from.
    TPinnedForm* showPanel(TPanelKind kind);
    TPinnedForm* panel(TPanelKind kind) const;

    // "Find in File...": the selection panel comes forward with the file
    // named and its search box focused.
    void findInFile(const QString& fileName);
    // The recent list as it is kept between runs.
    const QList<TWorkspaceItem>& recentItems() const { return fRecentItems; }

    TfExplorer* explorer() const { return fExplorer; }
    TfExplorer* recent() const { return fRecent; }
    TfSearch* search() const { return fFind; }
    TfSnippets* snippets() const { return fSnippets; }
    TfSelection* selection() const { return fSelection; }

private:
    // Where a closed panel stood: its group, and the page before it (none
    // when it was the first).
    struct TPlace {
        QPointer<QTabWidget> group;
        QPointer<QWidget> after;
    };

    TPinnedForm* createPanel(TPanelKind kind);
    TPanelPlace placeOf(TPanelKind kind) const;
    QTabWidget* groupNamed(const QString& name) const;
    void createInKeptPlaces(const QMap<QString, TPanelPlace>& kept);
    void dock(TPinnedForm* panel, TPanelKind kind, QTabWidget* group);
    void noteClosed(TPanelKind kind, TPinnedForm* panel);
    TfExplorer* createExplorer(bool recentList);
    TfSearch* createSearch();
    TfSnippets* createSnippets();
    TfSelection* createSelection();
    void attachItemEvents(TFileItemEvents& panel);
    void attachMainHooks();
    void attachExplorerEvents(TfExplorer& panel);
    void itemSaved(const QString& fileName, const QString& itemName);
    void addRecent(const QString& fileName, const QString& itemName);
    void deleteItem(const QString& fileName, const QString& itemName);
    void copyItem(const QString& fileName, const QString& itemName);

    TFMain& fMain;
    TPanelDock& fDock;
    TDevManager& fManager;
    QPointer<TfExplorer> fExplorer;
    QPointer<TfExplorer> fRecent;
    QPointer<TfSearch> fFind;
    QPointer<TfSnippets> fSnippets;
    QPointer<TfSelection> fSelection;
    QHash<int, TPlace> fClosedAt;
    QHash<int, QPointer<QTabWidget>> fStartGroup; // where createAll puts each panel first
    QList<TWorkspaceItem> fRecentItems;
    TWorkspaceStore fStore;
    bool fClosing = false;
};
