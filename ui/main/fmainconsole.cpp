// The main window's side of the console panel: its page beside Output, the
// account's history kept between runs, and its session after a connection.
#include "fmain.h"

#include "accountsettings.h"
#include "console.h"
#include "devmanager.h"
#include "editordialogs.h"
#include "paneldock.h"
#include "workspacestore.h"

#include <QDockWidget>
#include <QTabWidget>

// The console is a page of the bottom tab group, after the pages already there.
void TFMain::buildConsole()
{
    fConsole = new TfConsole(this);
    fConsoleDialogs = std::make_unique<TStandardEditorDialogs>(this, *fUi);
    fConsole->setManager(fManager.get());
    fConsole->OnHistoryChanged = [this](const QStringList& lines) {
        if (fManager->Connected())
            TWorkspaceStore(fManager->AccountSettings().SectionName()).saveConsoleHistory(lines);
    };
    fDock->tabBase()->addTab(fConsole, "Console");
}

// After connecting: the account's history and words, and whether Run can work.
void TFMain::consoleConnected()
{
    fConsole->setInteraction(fUi, windowDialogs ? windowDialogs : fConsoleDialogs.get());
    fConsole->sessionChanged();
    fConsole->setHistory(TWorkspaceStore(fManager->AccountSettings().SectionName()).consoleHistory());
    fConsole->loadCompletion();
    fRunCheckedFor = nullptr;
    refreshRunCommand();
}

// The bottom group is made tall enough for a report of some lines.
void TFMain::showConsole()
{
    if (QDockWidget* dock = fDock->dockOf(fDock->tabBase())) {
        dock->show();
        const int wanted = height() / 3;
        if (dock->height() < wanted)
            resizeDocks({ dock }, { wanted }, Qt::Vertical);
    }
    fDock->tabBase()->setCurrentWidget(fConsole);
    fConsole->focusCommandLine();
}
