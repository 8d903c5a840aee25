// Building and cataloguing an item, and calling the account's handler
// subroutines.
#include "devmanager.h"

#include "accountsettings.h"
#include "customsession.h"
#include "developerserver.h"
#include "devmanagercalls.h"
#include "recordtext.h"

using namespace DevManagerCalls;

// The verdict is the file name, a space, the item name and then the success or failure text, so
// "BP" and "MAIN" with ok give "BP MAIN Built Successfully"; when the reply yields no listing,
// only the verdict is shown.
void TDevManager::outputInterfaceResult(const QString& fileName, const QString& itemName, bool ok,
    const QString& success, const QString& failure, const QString& reply)
{
    // The listing first and the verdict last, where the eye ends up.
    const QString listing = RecordToEditorText(reply);
    const QString verdict = fileName + QLatin1Char(' ') + itemName + (ok ? success : failure);
    OutputText(listing.isEmpty() ? verdict : listing + CrLf + verdict);
}

void TDevManager::outputCommand(const QString& command)
{
    TCustomSession* session = Session();
    if (!session)
        return;
    QString output;
    // Output of a command that ran is shown exactly as it came back.
    if (session->Execute(command, output)) {
        OutputText(output);
        return;
    }
    // A command that could not be run at all must not look like a quiet success.
    const QString error = session->GetLastError();
    // Output and error are joined by a CRLF only when both are non-empty; otherwise they are
    // simply concatenated, so an empty one adds no blank line.
    OutputText(error.isEmpty() || output.isEmpty() ? output + error : output + CrLf + error);
    // The failed command may be the first sign that the server is gone; checkConnection reports
    // that only once.
    checkConnection(error);
}

bool TDevManager::Build(
    const QString& fileName, const QString& itemName, const QString& command, QString& record)
{
    fLastOutput.clear(); // a build that writes nothing leaves no older listing behind
    // Routes are tried in order: development interface, then the account's build handler, then the
    // plain command. Every route returns true, and the outcome is only shown as output.
    if (usesInterface()) {
        QString reply;
        const int status = FServer->apiBuild(fileName, itemName, record, reply);
        outputInterfaceResult(fileName, itemName, status == 0, QStringLiteral(" Built Successfully"),
            QStringLiteral(" Build Error"), reply);
        return true;
    }
    if (!FAccountSettings->BuildHandler.isEmpty()) {
        QString flag;
        QString spare;
        QString errorText;
        // The handler's errorText is shown as the listing only when the call went through; a call
        // that failed has already been reported by CallHandler.
        if (CallHandler(FAccountSettings->BuildHandler, fileName, itemName, record, flag, spare, errorText))
            OutputText(RecordToEditorText(errorText));
        return true;
    }
    outputCommand(command);
    return true;
}

bool TDevManager::Publish(
    const QString& fileName, const QString& itemName, const QString& command, QString& record)
{
    fLastOutput.clear(); // a build that writes nothing leaves no older listing behind
    // Unlike Build there is no handler route: without the interface the command is run directly.
    if (usesInterface()) {
        QString reply;
        const int status = FServer->apiCatalog(fileName, itemName, record, reply);
        outputInterfaceResult(fileName, itemName, status == 0, QStringLiteral(" Cataloged Successfully"),
            QStringLiteral(" Catalog Error"), reply);
        return true;
    }
    outputCommand(command);
    return true;
}

bool TDevManager::CallHandler(const QString& handler, const QString& fileName, const QString& itemName,
    QString& record, QString& flag, QString& spare, QString& errorText)
{
    TCustomSession* session = Session();
    // The subroutine gets these six arguments in this order and may rewrite them; entries 2 to 5
    // are read back into record, flag, spare and errorText.
    QStringList args = { fileName, itemName, record, flag, spare, errorText };
    // Starting at NotConnected keeps a reason when there is no session; Attempt clears and refills
    // it otherwise.
    QString reason = NotConnected;
    // A list that comes back with other than six entries also counts as failure, though Attempt
    // then leaves reason empty.
    if (!session
        || !Attempt(
            *session, [&] { return session->Call(handler, args); }, reason,
            QStringLiteral("Unable to call handler ") + handler)
        || args.size() != 6) {
        reportError(QStringLiteral("Unable to call handler ") + handler);
        noteFailure(reason);
        return false;
    }
    record = args.at(2);
    flag = args.at(3);
    spare = args.at(4);
    errorText = args.at(5);
    return true;
}
