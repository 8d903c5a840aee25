// The main window's side of the connection: the status-bar indicator and the
// Reconnect command.
#include "fmain.h"

#include "connectionindicator.h"
#include "console.h"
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

bool TFMain::askPassword(const TLastAccount& account, QString& password)
{
    const QString prompt
        = QStringLiteral("Password of %1 for account %2 on %3").arg(account.user, account.account, account.host);
    password.clear();
    // The real dialogs hide what is typed; a test's interaction answers it.
    if (auto* dialogs = dynamic_cast<TUiInteraction*>(fUi))
        return dialogs->passwordQuery(QStringLiteral("Reconnect"), prompt, password);
    return fUi->inputQuery(QStringLiteral("Reconnect"), prompt, password);
}

bool TFMain::reconnect()
{
    if (!fManager->Connected() || !fManager->Session())
        return reconnectToLastAccount();
    TCustomSession* session = fManager->Session();
    QString password;
    if (!askPassword({ session->DBType(), session->Host(), session->Account(), session->User() }, password))
        return false;
    const bool ok = fManager->Reconnect(password);
    password.fill(QLatin1Char(' '));
    password.clear();
    if (!ok) {
        fUi->showError(QStringLiteral("Could not connect again: ") + fManager->LastError());
        return false;
    }
    offerInterfaceCommands();
    fConsole->sessionChanged(); // the new connection is asked for the wide terminal again
    FEditors.sendToAll(acReconnected);
    return true;
}

// After Disconnect: the account left last, with a new session and the password asked again.
bool TFMain::reconnectToLastAccount()
{
    if (fLastAccount.family == dbNone)
        return false;
    QString password;
    if (!askPassword(fLastAccount, password))
        return false;
    std::unique_ptr<TCustomSession> session;
    QString failure;
    if (!sessionMaker(fLastAccount.family, session) || !session || !session->CreateSession())
        failure = session ? session->GetLastError() : QStringLiteral("Cannot create session object");
    else if (!session->OpenConnection(fLastAccount.host, fLastAccount.account, fLastAccount.user, password, {}))
        failure = session->GetLastError();
    password.fill(QLatin1Char(' '));
    password.clear();
    if (!failure.isEmpty() || !session) {
        fUi->showError(QStringLiteral("Could not connect again: ") + failure);
        return false;
    }
    return connectWith(std::move(session));
}
