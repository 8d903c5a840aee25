// Opening document windows and the editor keys of the main window.
#include "fmain.h"

#include "capture.h"
#include "commandtable.h"
#include "devmanager.h"
#include "editorguard.h"
#include "editwindow.h"
#include "helpviewer.h"
#include "interaction.h"
#include "keywordreference.h"
#include "paneldock.h"
#include "settings.h"
#include "sidepanels.h"
#include "tabgroups.h"
#include "versionhist.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QStandardPaths>
#include <QStatusBar>

bool TFMain::openedAlready(const QString& fileName, const QString& itemName)
{
    IEditWindow* window = FEditors.findContaining(fileName, itemName);
    if (!window)
        return false;
    guardedCall([&] { return window->setActive(); });
    return true;
}

void TFMain::openForEdit(const QString& fileName, const QString& itemName)
{
    openItemForEdit(fileName, itemName, std::nullopt);
}

void TFMain::openItemForEdit(
    const QString& fileName, const QString& itemName, const std::optional<QString>& text)
{
    if (openedAlready(fileName, itemName))
        return;
    TSourceEditorRequest request;
    request.restoredText = text;
    const int result = fManager->OpenItem(fileName, itemName, request.record, request.fileNo, true);
    if (result == orNotOpened)
        return;
    request.fileName = fileName;
    request.itemName = itemName;
    request.readOnly = result == orReadOnly;
    request.openedForUpdate = true;
    finishSourceEditor(makeSourceEditor(request), request, true);
}

void TFMain::openAtLine(const QString& fileName, const QString& itemName, int line)
{
    if (IEditWindow* open = FEditors.findContaining(fileName, itemName)) {
        if (auto* page = dynamic_cast<QWidget*>(open))
            fTabs->showDocument(page);
        activateEditor(open);
    } else {
        openForEdit(fileName, itemName);
    }
    IEditWindow* active = fRouter.activeEditor();
    const bool arrived = active && guardedCall([&] { return active->contains(fileName, itemName); });
    if (arrived && line > 0)
        fRouter.doAction(acGoToLine, line);
}

void TFMain::openReadOnly(const QString& fileName, const QString& itemName)
{
    if (openedAlready(fileName, itemName))
        return;
    TSourceEditorRequest request;
    if (fManager->OpenItemReadOnly(fileName, itemName, false, request.record, request.fileNo) == orNotOpened)
        return;
    request.fileName = fileName;
    request.itemName = itemName;
    request.readOnly = true;
    finishSourceEditor(makeSourceEditor(request), request, true);
}

void TFMain::openInGrid(const QString& fileName, const QString& itemName)
{
    if (openedAlready(fileName, itemName))
        return;
    QString record;
    int fileNo = 0;
    if (fManager->OpenItem(fileName, itemName, record, fileNo, true) == orNotOpened)
        return;
    // The grid editor is always editable, also when the open said read-only.
    openGridWindow(fileName, itemName, fileNo, record);
}

void TFMain::openLocalFile(const QString& path, const QString& text)
{
    TSourceEditorRequest request;
    request.localPath = path;
    request.record = text;
    request.caption = QFileInfo(path).fileName();
    request.hint = path;
    finishSourceEditor(makeSourceEditor(request), request, false);
}

void TFMain::newSourceEditor(const QString& text)
{
    TSourceEditorRequest request;
    request.itemName = "Untitled";
    request.record = text;
    // A new item joins the recent list once it is saved under a name.
    finishSourceEditor(makeSourceEditor(request), request, false);
}

void TFMain::newItemInFile(const QString& fileName)
{
    TSourceEditorRequest request;
    request.fileName = fileName;
    request.caption = "Untitled";
    finishSourceEditor(makeSourceEditor(request), request, false);
}

void TFMain::openHistory(const QString& fileName, const QString& itemName)
{
    QString history;
    if (!fManager->getHistory(fileName, itemName, history)) {
        fUi->showError("Unable to get history for " + itemName);
        return;
    }
    try {
        auto* window = new TfVersionHist;
        window->setInteraction(fUi);
        window->setDialogs(windowDialogs);
        window->setLanguages(fLanguages.get());
        window->setSyntaxPath(fManager->Settings().SyntaxFolder());
        window->setLanguage(fManager->Settings().DefaultLanguage);
        window->showVersion(fileName, itemName, history);
        addDocument(window, window->windowTitle(), fileName + " " + itemName);
    } catch (...) {
    }
}

void TFMain::newCapture()
{
    try {
        auto* window = new TfCapture;
        window->setInteraction(fUi);
        window->setDialogs(windowDialogs);
        window->OnOutput = [this](QObject*, const QString& text) { appendOutput(text); };
        addDocument(window, window->windowTitle(), "Capture");
        if (FEditors.items().contains(window))
            fRouter.doAction(acFocus);
    } catch (...) {
    }
}

void TFMain::showKeyHelp(const QString& context, const QString& keyword)
{
    QString text;
    const bool fromServer = fManager->getHelp(context, keyword, text) && !text.isEmpty();
    if (!fromServer && !keywordReference().lookup(keyword, text)) {
        statusBar()->showMessage("No help for " + keyword, 10000);
        return;
    }
    auto* help = qobject_cast<TfHelp*>(helpViewer());
    if (!help)
        return;
    statusBar()->clearMessage();
    help->showKeywordHelp(context, keyword, text);
    fTabs->showDocument(help);
    activateEditor(help);
}

// The single help viewer, made on first use.
QWidget* TFMain::helpViewer()
{
    if (fHelp)
        return fHelp;
    try {
        auto* window = new TfHelp;
        window->setInteraction(fUi);
        window->setDialogs(windowDialogs);
        window->OnOutput = [this](QObject*, const QString& text) { appendOutput(text); };
        addDocument(window, window->windowTitle(), "Help");
        fHelp = window;
    } catch (...) {
    }
    return fHelp;
}

QStringList TFMain::keywordReferenceFolders() const
{
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return { fManager->Settings().HelpFolder(), user.isEmpty() ? QString() : user + "/help" };
}

TKeywordReference& TFMain::keywordReference()
{
    if (!fKeywordReference) {
        fKeywordReference = std::make_unique<TKeywordReference>();
        fKeywordReference->loadFolders(keywordReferenceFolders());
        for (const QString& problem : fKeywordReference->problems())
            appendOutput("Keyword reference: " + problem);
    }
    return *fKeywordReference;
}

QWidget* TFMain::makeSourceEditor(const TSourceEditorRequest& given)
{
    TSourceEditorRequest request = given;
    if (request.localPath.isEmpty()) {
        if (!request.itemName.isEmpty())
            request.caption = request.itemName;
        request.hint = request.fileName + " " + request.itemName;
    }
    if (request.readOnly)
        request.caption += " (Read only)";
    try {
        return sourceEditorFactory ? sourceEditorFactory(request) : nullptr;
    } catch (...) {
        return nullptr;
    }
}

void TFMain::finishSourceEditor(QWidget* window, const TSourceEditorRequest& given, bool addToRecentList)
{
    if (!window)
        return;
    QString caption = window->windowTitle();
    if (caption.isEmpty())
        caption = given.localPath.isEmpty() ? given.itemName : QFileInfo(given.localPath).fileName();
    const QString hint = given.localPath.isEmpty() ? given.fileName + " " + given.itemName : given.localPath;
    addDocument(window, caption, hint);
    IEditWindow* editor = dynamic_cast<IEditWindow*>(window);
    if (!editor || !FEditors.items().contains(editor))
        return;
    if (addToRecentList && onItemOpened)
        onItemOpened(given.fileName, given.itemName);
    fRouter.doAction(acFocus);
}

void TFMain::editorKey(int& key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_F1 && (shift & Qt::ShiftModifier)) {
        fRouter.doAction(acKeyHelp);
        return;
    }
    const QString id = fCommands->commandForKey(QKeySequence(key | int(shift)));
    static const QStringList editorKeys
        = { "save", "saveAsRecord", "findNext", "format", "build", "catalog", "findPanel" };
    if (id.isEmpty() || !editorKeys.contains(id))
        return;
    fCommands->run(id);
    key = 0;
}

void TFMain::createSidePanels()
{
    // Explorer, recent list, search, snippets and selection, in that order;
    // the side-panel set owns them and fills the panel hooks.
    fSidePanels = new TSidePanels(*this);
    fSidePanels->createAll();
    resizeDocks(
        { fDock->dockOf(fDock->tabLeft()), fDock->dockOf(fDock->tabRight()) }, { 220, 220 }, Qt::Horizontal);
}
