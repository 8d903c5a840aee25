// The development manager's hub: construction, the connection it is given,
// its messages and output, the observers of item changes and the events it
// raises for the windows. Opening, saving, building, the lists and the
// connection's loss and return each have a file of their own.
#include "devmanager.h"

#include "accountsettings.h"
#include "customsession.h"
#include "developerserver.h"
#include "interaction.h"
#include "makedeveloperserver.h"
#include "settings.h"
#include "snippets.h"

TDevManager::TDevManager(const QString& settingsFile, const QString& shippedFolder)
    : FAccountSettings(std::make_unique<TAccountSettings>(settingsFile))
    , fSettings(std::make_unique<TSettings>(settingsFile, shippedFolder))
    , fSnippets(std::make_unique<TSnippets>())
    , fMakeSession(MakeSession)
{
}

TDevManager::~TDevManager() = default;

bool TDevManager::Init(std::unique_ptr<TCustomSession> session, IInteraction* mainForm)
{
    if (!session)
        return false;
    std::unique_ptr<TCustomDeveloperServer> server = MakeDeveloperServer(session->DBType());
    if (!server)
        return false;
    fMainForm = mainForm;
    if (!session->interaction())
        session->setInteraction(mainForm);
    TCustomSession* connected = session.get();
    server->setSession(std::move(session));
    server->setMainForm(mainForm);
    FServer = std::move(server);
    if (!FServer->doConnected())
        return false;

    FConnected = true;
    FAccountSettings->Host = connected->Host();
    FAccountSettings->Account = connected->Account();
    FAccountSettings->Load();
    // The snippet file is the user's, not the account's: it is read into an
    // empty store only, with the first connection, so that connecting again
    // adds nothing twice (what the user added since is in the file already).
    if (fSnippets->Snippets().empty() && !fSettings->SnippetFile.isEmpty()) {
        QString problem;
        fSnippets->load(fSettings->SnippetFileToRead(), &problem);
        if (!problem.isEmpty())
            reportError(problem);
    }
    return true;
}

void TDevManager::Disconnect()
{
    FServer.reset();
    fCheckFiles.clear();
    FConnected = false;
    fConnectionLost = false;
    fLastError.clear();
}

TCustomSession* TDevManager::Session() const { return FServer ? FServer->Session() : nullptr; }

bool TDevManager::usesInterface() const { return FServer && FServer->usesInterface(); }

void TDevManager::message(const QString& text)
{
    if (fMainForm)
        fMainForm->showMessage(text);
}

void TDevManager::reportError(const QString& text)
{
    if (fMainForm)
        fMainForm->showError(text);
}

void TDevManager::OutputText(const QString& text)
{
    fLastOutput = text;
    if (OnOutput)
        OnOutput(text);
}

// A failed save, open or release: the reason is kept and goes to the output.
void TDevManager::reportFailure(
    const QString& what, const QString& fileName, const QString& itemName, const QString& reason)
{
    OutputText(what + QStringLiteral(" failed: ") + fileName + QLatin1Char(' ') + itemName
        + QStringLiteral(": ") + reason);
    noteFailure(reason);
}

int TDevManager::addItemChangeObserver(ItemChangeObserver observer)
{
    const int id = fNextObserver++;
    fItemObservers.insert(id, std::move(observer));
    return id;
}

void TDevManager::removeItemChangeObserver(int id) { fItemObservers.remove(id); }

void TDevManager::noteItemChange(const ItemChange& change)
{
    // An observer may remove itself while it is told.
    const QMap<int, ItemChangeObserver> observers = fItemObservers;
    for (const ItemChangeObserver& observer : observers)
        observer(change);
}

void TDevManager::showEditor(const QString& fileName, const QString& itemName)
{
    if (OnShowEditor)
        OnShowEditor(fileName, itemName);
}

void TDevManager::viewEditor(const QString& fileName, const QString& itemName)
{
    if (OnViewEditor)
        OnViewEditor(fileName, itemName);
}

void TDevManager::showEditorAtLine(const QString& fileName, const QString& itemName, int line)
{
    if (OnShowEditorAtLine)
        OnShowEditorAtLine(fileName, itemName, line);
}

void TDevManager::showReferences(const QStringList& lines)
{
    if (OnShowReferences)
        OnShowReferences(lines);
}
