// Run: the active program saved, built when its text changed since its last
// clean build, and run in the console with the family's run command.
#include "fmain.h"

#include "accountsettings.h"
#include "commandtable.h"
#include "console.h"
#include "consolecommands.h"
#include "customsession.h"
#include "devmanager.h"
#include "editorguard.h"
#include "editwindow.h"
#include "interaction.h"
#include "outputpane.h"
#include "paneldock.h"
#include "workspacestore.h"

#include <QStatusBar>
#include <QTabWidget>

namespace {

const QString kNoRunCommand = QStringLiteral(
    "Run is not available: the server has no RUN command (the development server compiles programs but does "
    "not run them)");
const int kMessageTime = 10000;

} // namespace

// A family whose programs run by a command of the account needs that verb
// in its command dictionary (jBASE runs a catalogued program by its name).
// The answer is kept for the session it was asked of.
bool TFMain::serverRunsPrograms(QString& reason)
{
    TCustomSession* session = fManager->Session();
    if (!session || !fManager->Connected()) {
        reason = QStringLiteral("Run needs a connection");
        return false;
    }
    if (session != fRunCheckedFor) {
        fRunCheckedFor = session;
        const int family = session->DBType();
        QString verb;
        const bool found = family == dbJBase
            || session->QuickRead(
                family == dbD3 ? QStringLiteral("MD") : QStringLiteral("VOC"), QStringLiteral("RUN"), verb);
        fNoRunReason = found ? QString() : kNoRunCommand;
    }
    reason = fNoRunReason;
    return reason.isEmpty();
}

// Run is offered for a program the active window can build, on a server
// that runs programs; otherwise its tooltip says why.
void TFMain::offerRun(bool programActive, const QString& programRefusal)
{
    QString reason;
    const bool runs = serverRunsPrograms(reason);
    for (const char* id : { "run", "runDrop" })
        offerCommand(id, runs && programActive, runs ? programRefusal : reason);
}

// Right after connecting no window is active yet: only the server's refusal
// shows, beside what the connection has said already (commands the account
// cannot serve).
void TFMain::refreshRunCommand()
{
    offerRun(false, QString());
    QString reason;
    if (!fManager->Connected() || serverRunsPrograms(reason))
        return;
    const QString shown = statusBar()->currentMessage();
    statusBar()->showMessage(shown.isEmpty() || shown.contains(reason) ? reason : shown + QStringLiteral("  ") + reason);
}

bool TFMain::activeProgram(QString& fileName, QString& itemName)
{
    IEditWindow* window = activeEditor();
    return window && guardedCall([&] {
        return window->can(cpBuild) && window->fetch(fcFileName, fileName)
            && window->fetch(fcItemName, itemName) && !fileName.isEmpty() && !itemName.isEmpty();
    });
}

void TFMain::runProgram(bool askArguments)
{
    QString reason;
    if (!serverRunsPrograms(reason)) {
        statusBar()->showMessage(reason, kMessageTime);
        return;
    }
    QString fileName, itemName;
    if (!activeProgram(fileName, itemName)) {
        statusBar()->showMessage(
            QStringLiteral("Run needs a program of the server open in an editor"), kMessageTime);
        return;
    }
    const TWorkspaceStore store(fManager->AccountSettings().SectionName());
    QString arguments = store.runArguments(fileName, itemName);
    if (askArguments) {
        if (!fUi->inputQuery(QStringLiteral("Run with Arguments"),
                QStringLiteral("Command line for ") + itemName + QStringLiteral(" (kept for the next run)"),
                arguments))
            return;
        arguments = arguments.trimmed();
        store.saveRunArguments(fileName, itemName, arguments);
    }
    QString command;
    if (!ConsoleCommands::RunCommand(
            fManager->Session()->DBType(), fileName, itemName, arguments, command, reason)) {
        fUi->showError(reason);
        return;
    }
    // The save and the build would end a command that waits in the console anyway.
    fConsole->stop();
    IEditWindow* window = activeEditor();
    if (!guardedCall([&] { return window->doAction(acPrepareRun); })) {
        fDock->tabBase()->setCurrentWidget(fOutput);
        statusBar()->showMessage(
            itemName + QStringLiteral(" was not run: it did not save or build without errors"), kMessageTime);
        return;
    }
    showConsole();
    fConsole->runCommand(command);
}
