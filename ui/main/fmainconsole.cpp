// The main window's side of the console panel and of Run.
#include "fmain.h"

#include "accountsettings.h"
#include "commandtable.h"
#include "console.h"
#include "consolecommands.h"
#include "customsession.h"
#include "devmanager.h"
#include "editordialogs.h"
#include "editwindow.h"
#include "interaction.h"
#include "paneldock.h"
#include "workspacestore.h"

#include <QAction>
#include <QStatusBar>
#include <QTabWidget>

namespace {

const QString kNoRunCommand = QStringLiteral(
    "Run is not available: this server has no RUN command (the development server compiles programs but does "
    "not run them)");

QString accountKey(TDevManager& manager) { return manager.AccountSettings().SectionName(); }

} // namespace

// The console is a page of the bottom tab group, after the pages already there.
void TFMain::buildConsole()
{
    fConsole = new TfConsole(this);
    fConsoleDialogs = std::make_unique<TStandardEditorDialogs>(this, *fUi);
    fConsole->setManager(fManager.get());
    fConsole->setInteraction(fUi, windowDialogs ? windowDialogs : fConsoleDialogs.get());
    fConsole->OnHistoryChanged = [this](const QStringList& lines) {
        if (fManager->Connected())
            TWorkspaceStore(accountKey(*fManager)).saveConsoleHistory(lines);
    };
    fDock->tabBase()->addTab(fConsole, "Console");
}

// After connecting: the account's history and words, and whether Run can work.
void TFMain::consoleConnected()
{
    fConsole->setInteraction(fUi, windowDialogs ? windowDialogs : fConsoleDialogs.get());
    fConsole->setHistory(TWorkspaceStore(accountKey(*fManager)).consoleHistory());
    fConsole->loadCompletion();
    fRunCheckedFor = nullptr;
    refreshRunCommand();
}

void TFMain::showConsole()
{
    QTabWidget* group = fDock->tabBase();
    group->setCurrentWidget(fConsole);
    fConsole->focusCommandLine();
}

// A family whose programs run by a command of the account needs that verb
// in the command dictionary (jBASE runs a catalogued program by its name).
bool TFMain::serverRunsPrograms(QString& reason)
{
    TCustomSession* session = fManager->Session();
    if (!session || !fManager->Connected()) {
        reason = QStringLiteral("Run needs a connection");
        return false;
    }
    if (session != fRunCheckedFor) {
        fRunCheckedFor = session;
        QString verb;
        const bool mdFamily = session->DBType() == dbD3 || session->DBType() == dbJBase;
        const bool found = session->DBType() == dbJBase
            || session->QuickRead(
                mdFamily ? QStringLiteral("MD") : QStringLiteral("VOC"), QStringLiteral("RUN"), verb);
        fNoRunReason = found ? QString() : kNoRunCommand;
    }
    reason = fNoRunReason;
    return reason.isEmpty();
}

void TFMain::refreshRunCommand()
{
    QString reason;
    const bool runs = serverRunsPrograms(reason);
    for (const char* id : { "run", "runDrop" }) {
        QAction* action = fCommands->action(id);
        action->setEnabled(runs);
        const QString hint = fCommands->command(id)->hint;
        action->setToolTip(runs ? hint : reason);
        action->setStatusTip(runs ? hint : reason);
    }
    if (!runs)
        statusBar()->showMessage(reason);
}

void TFMain::runProgram(bool askArguments)
{
    QString reason;
    if (!serverRunsPrograms(reason)) {
        statusBar()->showMessage(reason);
        return;
    }
    IEditWindow* window = activeEditor();
    QString fileName, itemName;
    if (!window || !fRouter.can(cpBuild) || !window->fetch(fcFileName, fileName)
        || !window->fetch(fcItemName, itemName) || fileName.isEmpty() || itemName.isEmpty()) {
        statusBar()->showMessage("Run needs a program of the server open in an editor", 10000);
        return;
    }
    const TWorkspaceStore store(accountKey(*fManager));
    QString arguments = store.runArguments(fileName, itemName);
    if (askArguments) {
        if (!fUi->inputQuery("Run with Arguments", "Command line for " + itemName, arguments))
            return;
        store.saveRunArguments(fileName, itemName, arguments.trimmed());
    }
    QString command;
    if (!ConsoleCommands::RunCommand(
            fManager->Session()->DBType(), fileName, itemName, arguments, command, reason)) {
        fUi->showError(reason);
        return;
    }
    bool ready = false;
    try {
        ready = window->doAction(acPrepareRun);
    } catch (...) {
    }
    if (!ready) {
        statusBar()->showMessage(itemName + " was not run: it did not save or build without errors", 10000);
        return;
    }
    showConsole();
    fConsole->enter(command);
}
