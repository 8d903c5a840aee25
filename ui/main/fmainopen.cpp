// Opening document windows and the editor keys of the main window.
#include "fmain.h"

#include "basicmemo.h"
#include "capture.h"
#include "commandtable.h"
#include "developerserver.h"
#include "devmanager.h"
#include "editorform.h"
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
#include "workspacestore.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QStandardPaths>
#include <QStatusBar>

// Looks for a window that already holds the file and item. If one does, it is activated, through
// guardedCall, and the result is true, so callers skip opening a second one.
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
    // The text is used only for a new editor; a window that is already open keeps its own text.
    if (!openedAlready(fileName, itemName))
        openNewEditor(fileName, itemName, text);
}

// Opens the item on the server for update. A not-opened result opens nothing, and a read-only
// result still opens an editor, but read-only. The item joins the recent list.
void TFMain::openNewEditor(const QString& fileName, const QString& itemName, const std::optional<QString>& text)
{
    TSourceEditorRequest request;
    request.restoredText = text;
    const int result = fManager->OpenItem(fileName, itemName, request.record, request.fileNo, true);
    if (result == orNotOpened)
        return;
    request.fileName = fileName;
    request.itemName = itemName;
    // openedForUpdate is set even when the server gave read-only access.
    request.readOnly = result == orReadOnly;
    request.openedForUpdate = true;
    finishSourceEditor(makeSourceEditor(request), request, true);
}

// Brings the item's window forward, or opens it. It then checks that the active editor really
// holds the item, because the open may have failed. Only then does it jump to the line; a line of
// 0 or less skips the jump, as openAtText uses.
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
    if (arrived && line > 0) {
        fRouter.doAction(acGoToLine, line);
        // The caret's new line counts for Back and Forward at once.
        if (auto* editor = dynamic_cast<TfEditorForm*>(active); editor && editor->activeMemo())
            noteCaret(active, editor->activeMemo()->caretLine() + 1);
    }
    // The jump came from another place (the output pane, a list): typing goes on in the text.
    if (arrived)
        fRouter.doAction(acFocus);
}

void TFMain::openCompileMessage(
    const QString& fileName, const QString& itemName, int line, int subLine, const QString& message)
{
    openAtLine(fileName, itemName, line);
    if (subLine <= 0)
        return;
    auto* program = dynamic_cast<TfEditorForm*>(fRouter.activeEditor());
    // Stops when the open failed or another window became active.
    if (!program || !program->contains(fileName, itemName))
        return;
    const std::optional<TIncludedItem> included = program->includedItemAt(line);
    if (!included)
        return;
    openAtLine(included->fileName, included->itemName, subLine);
    auto* editor = dynamic_cast<TfEditorForm*>(fRouter.activeEditor());
    if (editor && editor->contains(included->fileName, included->itemName))
        editor->showMessageAt(subLine, message);
}

void TFMain::openAtText(
    const QString& fileName, const QString& itemName, const QString& text, bool matchCase, int line)
{
    openAtLine(fileName, itemName, 0); // opens it, or brings its window forward
    auto* editor = dynamic_cast<TfEditorForm*>(fRouter.activeEditor());
    if (editor && editor->contains(fileName, itemName) && !text.isEmpty())
        editor->showFirstMatch(text, matchCase, line);
}

// The item is read without taking it for update, and the editor is always read-only.
void TFMain::openReadOnly(const QString& fileName, const QString& itemName)
{
    if (openedAlready(fileName, itemName))
        return;
    TSourceEditorRequest request;
    // The boolean argument here is false.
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
    // Opened for update, so the grid can save its changes back.
    if (fManager->OpenItem(fileName, itemName, record, fileNo, true) == orNotOpened)
        return;
    // The grid editor is always editable, also when the open said read-only.
    openGridWindow(fileName, itemName, fileNo, record);
}

// The caption is the file's name and the hint its full path. Local files never join the recent
// list.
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

// The item name stays empty, so makeSourceEditor keeps the "Untitled" caption.
void TFMain::newItemInFile(const QString& fileName)
{
    TSourceEditorRequest request;
    request.fileName = fileName;
    request.caption = "Untitled";
    finishSourceEditor(makeSourceEditor(request), request, false);
}

// Needs a server interface. On failure the error adds the server's last failure text when there is
// one. An exception while the history window is built is swallowed, and no window appears.
void TFMain::openHistory(const QString& fileName, const QString& itemName)
{
    QString history;
    if (!fManager->HasInterface()) {
        statusBar()->showMessage(TDevManager::NoInterfaceReason(), 10000);
        return;
    }
    if (!fManager->getHistory(fileName, itemName, history)) {
        const QString why = fManager->Server()->LastFailure();
        fUi->showError("Unable to get history for " + itemName + (why.isEmpty() ? QString() : ": " + why));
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
        window->onRestore = [this](const QString& file, const QString& item, const QString& record) {
            restoreVersion(file, item, record);
        };
        addDocument(window, window->windowTitle(), fileName + " " + itemName);
    } catch (...) {
    }
}

// The source editor that shows the item for update, if one does.
TfEditorForm* TFMain::editorShowing(const QString& fileName, const QString& itemName) const
{
    // Editors of local files are skipped, even when their file and item names match.
    for (IEditWindow* window : FEditors.items()) {
        auto* editor = dynamic_cast<TfEditorForm*>(window);
        if (editor && editor->FileName() == fileName && editor->ItemName() == itemName && editor->LocalPath().isEmpty())
            return editor;
    }
    return nullptr;
}

// An older version becomes the item's newest text: the item's editor (opened
// for update when none shows it) takes the version's text and saves it the
// usual way, under its lock, with the conflict check and the change
// description.
void TFMain::restoreVersion(const QString& fileName, const QString& itemName, const QString& record)
{
    TfEditorForm* editor = editorShowing(fileName, itemName);
    if (editor && editor->Modified()
        && fUi->askQuestion(fileName + " " + itemName
                   + " has changes that are not saved. Replace them with the older version?",
               IInteraction::Buttons::YesNo)
            != IInteraction::Answer::Yes)
        return;
    // openNewEditor returns nothing, so the editor is looked up again after the open.
    if (!editor) {
        openNewEditor(fileName, itemName);
        editor = editorShowing(fileName, itemName);
    }
    // Covers an open that failed or one that gave only read-only access.
    if (!editor || editor->IsReadOnly()) {
        fUi->showError("The version was not restored: " + fileName + " " + itemName
            + " could not be opened for update");
        return;
    }
    fTabs->showDocument(editor);
    activateEditor(editor);
    // The version's text is set and marked modified, so that Save writes it rather than seeing no
    // change.
    editor->setRec(record);
    editor->setModified(true);
    if (editor->Save())
        appendOutput("Restored an older version of " + fileName + " " + itemName);
}

// Focus moves to the capture window only when addDocument registered it; a failed construction is
// swallowed.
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
    if (keyword.trimmed().isEmpty()) {
        statusBar()->showMessage("No keyword at the cursor", 10000);
        return;
    }
    QString text;
    // Server help counts only when it is both found and non-empty. Otherwise the local keyword
    // reference is tried.
    const bool fromServer = fManager->getHelp(context, keyword, text) && !text.isEmpty();
    if (!fromServer && !keywordReference().lookup(keyword, text)) {
        statusBar()->showMessage("No help for " + keyword, 10000);
        return;
    }
    auto* help = qobject_cast<TfHelp*>(helpViewer());
    // The viewer can be null when its construction threw.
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
    // Cached after the first success. When construction throws, fHelp stays null and the next call
    // tries again.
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
    // The second folder is empty when the system gives no application data location.
    return { fManager->Settings().HelpFolder(), user.isEmpty() ? QString() : user + "/help" };
}

TKeywordReference& TFMain::keywordReference()
{
    // Loaded once, on first use; its load problems go to the output pane at that time only.
    if (!fKeywordReference) {
        fKeywordReference = std::make_unique<TKeywordReference>();
        fKeywordReference->loadFolders(keywordReferenceFolders());
        for (const QString& problem : fKeywordReference->problems())
            appendOutput("Keyword reference: " + problem);
    }
    return *fKeywordReference;
}

// Works on a copy, so the caller's request is unchanged. A server item's caption becomes its item
// name when it has one, and its hint becomes "file item". Read-only adds a suffix; for example
// PROG gives "PROG (Read only)". Returns null when there is no factory or the factory throws.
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

// A null window is ignored. An empty title falls back to the item name, or to the local file's
// name. The recent list and focus follow only when the window became a registered edit window.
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

// Shift+F1 asks for key help. Any other key and modifier pair is looked up in the command table,
// and only the listed editor commands run. The key is then set to 0 through the reference, and
// keys not handled stay unchanged.
void TFMain::editorKey(int& key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_F1 && (shift & Qt::ShiftModifier)) {
        fRouter.doAction(acKeyHelp);
        return;
    }
    const QString id = fCommands->commandForKey(QKeySequence(key | int(shift)));
    static const QStringList editorKeys
        = { "save", "saveAsRecord", "findNext", "format", "build", "catalog", "run", "findPanel" };
    if (id.isEmpty() || !editorKeys.contains(id))
        return;
    fCommands->run(id);
    key = 0;
}

void TFMain::createSidePanels()
{
    // Explorer, recent list, search, snippets and selection, in that order;
    // the side-panel set owns them and fills the panel hooks.
    // The widths the user gave the side groups are kept (with the window's
    // layout, and from one account to the next); the first run starts them
    // at a width of their own.
    const bool firstLayout = TWorkspaceStore().panelPlaces().isEmpty();
    fSidePanels = new TSidePanels(*this, *fDock, *fManager);
    fSidePanels->createAll();
    // Stored panel places are checked before the panels are created, and the 220-pixel widths are
    // set only when none are stored.
    if (firstLayout)
        resizeDocks({ fDock->dockOf(fDock->tabLeft()), fDock->dockOf(fDock->tabRight()) }, { 220, 220 },
            Qt::Horizontal);
}
