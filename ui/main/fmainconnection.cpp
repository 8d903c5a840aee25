// The main window's side of the connection: the status-bar indicator and the
// Reconnect command.
#include "fmain.h"

#include "connectionindicator.h"
#include "customsession.h"
#include "devmanager.h"
#include "editwindow.h"
#include "interaction.h"
#include "settings.h"
#include "uiinteraction.h"

#include <QStatusBar>

void TFMain::buildConnectionIndicator()
{
    fIndicator = new TConnectionIndicator(this);
    fIndicator->hide();
    statusBar()->addPermanentWidget(fIndicator);
    connect(fIndicator, &TConnectionIndicator::reconnectRequested, this, [this] { reconnect(); });
    fManager->OnConnectionChanged = [this](bool connected) { connectionChanged(connected); };
}

// The development manager says once in the output pane that the server
// cannot be reached, and again when it is connected again.
void TFMain::connectionChanged(bool connected)
{
    fIndicator->setConnected(connected);
    fIndicator->show();
}

bool TFMain::askPassword(QString& password)
{
    TCustomSession* session = fManager->Session();
    const QString prompt = QStringLiteral("Password of %1 for account %2 on %3")
                               .arg(session->User(), session->Account(), session->Host());
    password.clear();
    // The real dialogs hide what is typed; a test's interaction answers it.
    if (auto* dialogs = dynamic_cast<TUiInteraction*>(fUi))
        return dialogs->passwordQuery(QStringLiteral("Reconnect"), prompt, password);
    return fUi->inputQuery(QStringLiteral("Reconnect"), prompt, password);
}

bool TFMain::reconnect()
{
    if (!fManager->Connected() || !fManager->Session())
        return false;
    QString password;
    if (!askPassword(password))
        return false;
    const bool ok = fManager->Reconnect(password);
    password.fill(QLatin1Char(' '));
    password.clear();
    if (!ok) {
        fUi->showError(QStringLiteral("Could not connect again: ") + fManager->LastError());
        return false;
    }
    FEditors.sendToAll(acReconnected);
    return true;
}
