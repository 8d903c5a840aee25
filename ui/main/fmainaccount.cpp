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
#include <QWidget>

namespace {

// The commands that need no server: they stay enabled while disconnected.
const QStringList kWithoutServer = { "appMenu", "connectAnother", "exit", "settings", "about", "shortcuts" };

// Disabled until a window that can use them is active.
const QStringList kNeedAWindow = { "save", "build", "catalog" };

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
}

bool TFMain::disconnectAccount()
{
    if (!fManager->Connected() && !fManager->Server())
        return true;
    if (!FEditors.canCloseAll())
        return false;
    // Every window has agreed: each closes now and goes at once, releasing
    // its lock while the connection is still there.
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
    delete fSidePanels.data();
    fXref->disconnected();
    fManager->Disconnect();
    fTimer->timer().stop();
    fIndicator->hide();
    setWindowTitle(ProductCaption());
    fRibbon->setToolTip(ProductCaption());
    enableCommandsForConnection(false);
    return true;
}

bool TFMain::connectToAnotherAccount()
{
    if (!disconnectAccount())
        return false;
    std::unique_ptr<TCustomSession> session;
    if (!runConnectionDialog(session))
        return false;
    return connectWith(std::move(session));
}
