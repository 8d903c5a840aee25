#pragma once

#include "explorer.h"
#include "searchpanel.h"
#include "selection.h"
#include "snippetspanel.h"

#include <QList>
#include <QObject>
#include <QPointer>

class TFMain;

// Creates the side panels of the main window once it is connected, docks
// them, answers their events through the main window's own operations and
// fills the main window's panel hooks (recent list, Find Next, account
// settings, template and prompt dialogs). The main window keeps no further
// knowledge of the panels: a panel that closes is forgotten here.
class TSidePanels : public QObject {
    Q_OBJECT
public:
    explicit TSidePanels(TFMain& main);
    ~TSidePanels() override;

    // Explorer, recent list, search, snippets and selection, in that order;
    // each docked, given the development manager, wired and loaded.
    QList<TPinnedForm*> createAll();

    // Find Next without a find text: the search panel (created again when
    // it was closed) comes forward, restored, with its search box selected.
    void openSearchPanel();

    TfExplorer* explorer() const { return fExplorer; }
    TfExplorer* recent() const { return fRecent; }
    TfSearch* search() const { return fFind; }
    TfSnippets* snippets() const { return fSnippets; }
    TfSelection* selection() const { return fSelection; }

private:
    TfExplorer* createExplorer(bool recentList);
    TfSearch* createSearch();
    TfSnippets* createSnippets();
    TfSelection* createSelection();
    void attachItemEvents(TFileItemEvents& panel);
    void attachMainHooks();

    TFMain& fMain;
    QPointer<TfExplorer> fExplorer;
    QPointer<TfExplorer> fRecent;
    QPointer<TfSearch> fFind;
    QPointer<TfSnippets> fSnippets;
    QPointer<TfSelection> fSelection;
};
