// The connection's loss and return: failures that show the server cannot be
// reached any more, the keep-alive, and Reconnect with a fresh session.
#include "devmanager.h"

#include "customsession.h"
#include "developerserver.h"
#include "devmanagercalls.h"

using namespace DevManagerCalls;

// Keeps the reason of a failed operation and asks the session whether the
// connection is gone. The first time it is, one line says so and the main
// window hears of it; later failures while it stays lost add nothing here.
void TDevManager::noteFailure(const QString& reason)
{
    fLastError = reason;
    checkConnection(reason);
}

void TDevManager::checkConnection(const QString& reason)
{
    TCustomSession* session = Session();
    if (fConnectionLost || !session || !session->ConnectionLost())
        return;
    fConnectionLost = true;
    OutputText(QStringLiteral("The server cannot be reached: ") + reason);
    if (OnConnectionChanged)
        OnConnectionChanged(false);
}

// Passes on the answer of a list or command operation, noticing a lost
// connection when it failed.
bool TDevManager::watched(bool ok)
{
    if (!ok) {
        TCustomSession* session = Session();
        checkConnection(session ? session->GetLastError() : NotConnected);
    }
    return ok;
}

bool TDevManager::Ping()
{
    TCustomSession* session = Session();
    if (!session)
        return false;
    QString reason;
    if (Attempt(
            *session, [&] { return session->Ping(); }, reason, QStringLiteral("The server did not answer")))
        return true;
    noteFailure(reason);
    return false;
}

// A fresh session of the same family, connected with the details of the
// current one and the password given (used here and nowhere kept).
bool TDevManager::connectNewSession(const QString& password, std::unique_ptr<TCustomSession>& fresh)
{
    TCustomSession* old = Session();
    if (!old) {
        fLastError = NotConnected;
        return false;
    }
    if (!fMakeSession || !fMakeSession(old->DBType(), fresh) || !fresh) {
        fLastError = QStringLiteral("Cannot create session object");
        return false;
    }
    QString reason;
    if (!Attempt(
            *fresh, [&] { return fresh->CreateSession(); }, reason,
            QStringLiteral("Cannot create session object"))
        || !Attempt(
            *fresh,
            [&] {
                return fresh->OpenConnection(old->Host(), old->Account(), old->User(), password, QString());
            },
            reason, QStringLiteral("Cannot connect"))) {
        fLastError = reason;
        return false;
    }
    fresh->setInteraction(old->interaction() ? old->interaction() : fMainForm);
    return true;
}

// The new session takes the place of the old one in the server object, and
// the development interface is probed again as at the first connection. A
// server that abandons the new connection leaves the old session in place.
bool TDevManager::Reconnect(const QString& password)
{
    std::unique_ptr<TCustomSession> fresh;
    if (!FServer || !connectNewSession(password, fresh))
        return false;
    std::unique_ptr<TCustomSession> old = FServer->exchangeSession(std::move(fresh));
    if (!FServer->doConnected()) {
        fLastError = QStringLiteral("The server refused the connection");
        fresh = FServer->exchangeSession(std::move(old));
        fresh->CloseConnection();
        return false;
    }
    try {
        old->CloseConnection();
    } catch (const std::exception&) {
        // a connection that is already gone cannot be closed any further
    }
    old.reset();
    fCheckFiles.clear(); // handles of the old session
    fConnectionLost = false;
    fLastError.clear();
    OutputText(
        QStringLiteral("Connected again to ") + Session()->Host() + QLatin1Char(' ') + Session()->Account());
    if (OnConnectionChanged)
        OnConnectionChanged(true);
    return true;
}

bool TDevManager::CheckServer()
{
    TCustomSession* session = Session();
    if (!session)
        return false;
    try {
        QString outData;
        QString errText;
        session->CallStdEx(QStringLiteral("trova.server"), 1, QString(), outData, errText);
        return !outData.isEmpty();
    } catch (...) {
        return false;
    }
}
