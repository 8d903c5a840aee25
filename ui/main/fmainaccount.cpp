// The main window's side of choosing the account: the connection dialog,
// Disconnect and Connect to Another Account.
#include "fmain.h"

#include "commandtable.h"
#include "connectdialog.h"
#include "connectionindicator.h"
#include "customsession.h"
#include "devmanager.h"
#include "editwindow.h"
#include "productversion.h"
#include "ribbon.h"
#include "sidepanels.h"
#include "systemtimer.h"
#include "xrefworkbench.h"

#include <QAction>
#include <QStatusBar>
#include <QWidget>

namespace {

// The commands that need no server: they stay enabled while disconnected.
const QStringList kWithoutServer
    = { "appMenu", "connectAnother", "reconnect", "exit", "settings", "about", "shortcuts", "commandPalette" };

// Disabled until a window that can use them is active.
const QStringList kNeedAWindow = { "save", "build", "catalog", "run", "runDrop" };

// Offered only where the account carries the server development interface.
const QStringList kNeedTheInterface = { "history", "properties" };

} // namespace

bool TFMain::runConnectionDialog(std::unique_ptr<TCustomSession>& session)
{
    if (connectionDialog)
        return connectionDialog(session);
    TfConnect dialog(*fUi, this);
    dialog.setProductName("Torvane");
    dialog.setHasQM(true);
    return dialog.ShowConnect(session);
}

void TFMain::enableCommandsForConnection(bool connected)
{
    for (const TCommandDef& def : fCommands->commands()) {
        const bool enabled = connected ? !kNeedAWindow.contains(def.id) : kWithoutServer.contains(def.id);
        fCommands->action(def.id)->setEnabled(enabled);
    }
    if (connected)
        offerInterfaceCommands();
}

// Version history and properties come from the server development
// interface; on an account without it they are disabled and say why, in
// their tooltip and, when pointed at, in the status line.
void TFMain::offerInterfaceCommands()
{
    const bool offered = fManager->HasInterface();
    for (const QString& id : kNeedTheInterface) {
        QAction* action = fCommands->action(id);
        const QString hint = fCommands->command(id)->hint;
        const QString tip
            = offered ? hint : hint + QStringLiteral(": not available. ") + TDevManager::NoInterfaceReason();
        action->setEnabled(offered);
        action->setToolTip(tip);
        action->setStatusTip(offered ? QString() : tip);
    }
    if (!offered)
        statusBar()->showMessage(QStringLiteral("Version history and properties are not available. ")
            + TDevManager::NoInterfaceReason());
}

bool TFMain::disconnectAccount()
{
    if (!fManager->Connected() && !fManager->Server())
        return true;
    if (!FEditors.canCloseAll())
        return false;
    closeAccount();
    return true;
}

// Every window has agreed to close: each goes now, releasing its lock while
// the connection is still there, then the connection goes. The account is
// remembered so that Reconnect can come back to it.
void TFMain::closeAccount()
{
    if (TCustomSession* session = fManager->Session())
        fLastAccount = { session->DBType(), session->Host(), session->Account(), session->User() };
    FEditors.sendToAll(acClosing);
    for (IEditWindow* window : QList<IEditWindow*>(FEditors.items())) {
        delete dynamic_cast<QWidget*>(window);
        closeEditor(window); // forgotten also when it did not say so itself
    }
    fRouter.setActiveEditor(nullptr);
    // The panels' hooks go with them; new panels set their own.
    onItemOpened = nullptr;
    onAccountSettingsChanged = nullptr;
    openSearchPanel = nullptr;
    if (fSidePanels)
        fSidePanels->savePlaces(); // the next account's panels stand where these stood
    delete fSidePanels.data();
    fXref->disconnected();
    fManager->Disconnect();
    fTimer->timer().stop();
    fIndicator->hide();
    setWindowTitle(ProductCaption());
    fRibbon->setToolTip(ProductCaption());
    enableCommandsForConnection(false);
}

// The new account is asked for first; the open windows close (after the
// usual save questions) only once its connection stands, so that a cancelled
// or failed connection leaves the work as it was.
bool TFMain::connectToAnotherAccount()
{
    std::unique_ptr<TCustomSession> session;
    if (!runConnectionDialog(session) || !session)
        return false;
    const bool hadAccount = fManager->Connected() || fManager->Server();
    if (hadAccount && !FEditors.canCloseAll()) {
        session->CloseConnection();
        return false;
    }
    if (hadAccount)
        closeAccount();
    return connectWith(std::move(session));
}
