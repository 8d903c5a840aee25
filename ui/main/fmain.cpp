/*
 * Builds and drives the main workbench window. The constructor creates the manager and the
 * language registry before the widgets, because the layout reads the languages. connectWith
 * finishes start-up once a session exists. addDocument registers each document window with
 * FEditors and wires its callbacks. The router's active editor, the editor list and the caret
 * place are shared by activation, button refresh, navigation and closing. Closing asks every
 * window canClose before saving the workspace and sending acClosing, and the destructor clears the
 * callbacks before it deletes anything.
 */
#include "fmain.h"

#include "accountsettings.h"
#include "basicmemo.h"
#include "colourtheme.h"
#include "commandtable.h"
#include "customlanguage.h"
#include "customsession.h"
#include "developerserver.h"
#include "devmanager.h"
#include "droppanels.h"
#include "editoraids.h"
#include "editorform.h"
#include "editordialogs.h"
#include "editorguard.h"
#include "editwindow.h"
#include "findinfo.h"
#include "keywordreference.h"
#include "languagefactory.h"
#include "outputpane.h"
#include "paneldock.h"
#include "parser.h"
#include "pinnedform.h"
#include "problemslist.h"
#include "productversion.h"
#include "ribbon.h"
#include "screenfit.h"
#include "searchresults.h"
#include "settings.h"
#include "sidepanels.h"
#include "statestore.h"
#include "systemtimer.h"
#include "tabgroups.h"
#include "uiinteraction.h"
#include "xrefworkbench.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QSessionManager>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The compiler patterns of every loaded language that has some; patterns
// that cannot be used are described in `problems`.
QList<TCompileMessageReader> compileMessageReaders(const TLanguageFactory& languages, QStringList& problems)
{
    QStringList names;
    languages.languageNames(names);
    // Sorted, so readers and problem lines come in language-name order whatever order the factory
    // gives.
    names.sort();
    QList<TCompileMessageReader> readers;
    for (const QString& name : names) {
        const TCustomLanguage* language = languages.languageByName(name);
        // A name the factory no longer resolves, or a language without a parser, adds nothing.
        if (!language || !language->Parser())
            continue;
        TCompileMessageReader reader = TCompileMessageReader::fromInfo(language->Parser()->Info());
        for (const QString& problem : reader.problems())
            problems.append(name + ": " + problem);
        // An empty reader is dropped; its problems were already added to `problems` above.
        if (!reader.isEmpty())
            readers.append(std::move(reader));
    }
    return readers;
}

} // namespace

TFMain::TFMain(IInteraction* interaction, QWidget* parent, const TProgramPlaces& places)
    : QMainWindow(parent)
{
    // Without an interaction the window makes its own, and fOwnUi keeps it alive as long as the
    // window.
    if (!interaction) {
        fOwnUi = std::make_unique<TUiInteraction>(this);
        interaction = fOwnUi.get();
    }
    fUi = interaction;
    setWindowTitle(ProductCaption());
    fClosing = false;
    fManager = std::make_unique<TDevManager>(places.settingsFile, places.shippedFolder);
    // A non-empty text is only shown as an error; start-up carries on.
    if (const QString damage = ProtectDamagedStateStore(); !damage.isEmpty())
        fUi->showError(damage);
    ColourTheme::apply(fManager->Settings().Editor.theme);
    // Runs before buildLayout creates fXref; OnFindCalledItem tests fXref for null, so it answers
    // false until then.
    attachManager();
    // Loaded before buildLayout, which builds the output pane's compiler message readers from
    // these languages.
    fLanguages = std::make_unique<TLanguageFactory>(*fUi);
    fLanguages->load(fManager->Settings().SyntaxFolder());
    fFindInfo = std::make_unique<TFindInfo>();
    // The default factory; callers may replace it after construction.
    sourceEditorFactory = [this](const TSourceEditorRequest& request) { return createEditorForm(request); };
    fCommands = std::make_unique<TCommandTable>(this, fRouter);
    buildLayout();
    buildCommands();
    buildRibbon();
    buildDropPanels();
    buildLanguagePanel();
    buildConnectionIndicator();
    buildConsole();
    // Shortcuts stay off until connectWith succeeds and turns them back on.
    fCommands->setShortcutsEnabled(false);
    // The timer reads these callbacks when it needs them, so changed settings and connection state
    // apply without restarting it.
    fTimer = new TSystemTimer(this);
    // The ping also finds a connection that has gone, so it runs whatever
    // the account's keep-alive setting says, until the loss is known.
    fTimer->pingEnabled = [this] { return fManager->Connected() && !fManager->ConnectionLost(); };
    fTimer->autosaveInterval = [this] { return fManager->Settings().AutosaveInterval; };
    fTimer->ping = [this] { fManager->Ping(); };
    // Every listed window gets acAutoSave; a window that raises ends that round for the windows
    // after it.
    fTimer->autosaveAll = [this] { FEditors.sendToAll(acAutoSave); };
    fTimer->timer().start();
    watchSessionManager();
    ScreenFit::resizeInside(this, QSize(1200, 800));
    restoreWindowLayout();
}

TFMain::~TFMain()
{
    // Stopped first, so no ping or autosave fires during teardown.
    fTimer->timer().stop();
    // Document windows and panels go before the development manager they use;
    // they must not call back into a window that is being destroyed.
    const QList<IEditWindow*> windows = FEditors.items();
    for (IEditWindow* window : windows) {
        window->OnActivateEditor = nullptr;
        window->OnCloseEditor = nullptr;
        window->OnOutput = nullptr;
    }
    // Deleted as QWidget; a window that is not a QWidget casts to null, and deleting null does
    // nothing.
    for (IEditWindow* window : windows)
        delete dynamic_cast<QWidget*>(window);
    // QPointer gives null when the panels are already gone, so this delete is then a no-op.
    delete fSidePanels.data();
    delete fXref;
    fXref = nullptr;
    // The router lets go of the active window before the manager it may use is reset last.
    fRouter.setActiveEditor(nullptr);
    fManager.reset();
}

void TFMain::watchSessionManager()
{
#ifndef QT_NO_SESSIONMANAGER
    // The desktop's end of session is answered like SIGTERM; its request to
    // keep the state only writes the copies.
    if (qGuiApp) {
        connect(
            qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { endSession(); });
        connect(qGuiApp, &QGuiApplication::saveStateRequest, this,
            [this](QSessionManager&) { writeAutoSaveCopies(); });
    }
#endif
}

void TFMain::attachManager()
{
    fManager->OnOutput = [this](const QString& text) { appendOutput(text); };
    fManager->OnShowReferences = [this](const QStringList& lines) { showReferences(lines); };
    // Answers false while no cross-reference workbench exists, before buildLayout or after the
    // destructor sets fXref to null.
    fManager->OnFindCalledItem = [this](const QString& name, QString& fileName, QString& itemName) {
        return fXref && fXref->calledItem(name, fileName, itemName);
    };
    fManager->OnShowEditor = [this](const QString& f, const QString& i) { openForEdit(f, i); };
    fManager->OnViewEditor = [this](const QString& f, const QString& i) { openReadOnly(f, i); };
    fManager->OnShowEditorAtLine
        = [this](const QString& f, const QString& i, int line) { openAtLine(f, i, line); };
}

void TFMain::buildLayout()
{
    fTabs = new TTabGroups(this);
    setCentralWidget(fTabs->centre());
    connect(fTabs, &TTabGroups::closeRequested, this, &TFMain::closeTab);
    // Only pages that are registered document windows become active; other pages are ignored.
    connect(fTabs, &TTabGroups::pageShown, this, [this](QWidget* page) {
        if (IEditWindow* window = editorOf(page))
            activateEditor(window);
    });
    fDock = new TPanelDock(this);
    fOutput = new TOutputPane(this);
    fResults = new TSearchResults(this);
    // Tab order matters: Output is 0, Search Results 1, Problems 2; showReferences addresses
    // Search Results by index 1.
    fDock->tabBase()->addTab(fOutput, "Output");
    QStringList patternProblems;
    fOutput->setMessageReaders(compileMessageReaders(*fLanguages, patternProblems));
    if (!patternProblems.isEmpty())
        fUi->showError("These compiler message patterns are not regular expressions and are not used:\n"
            + patternProblems.join('\n'));
    connect(fOutput, &TOutputPane::openMessage, this, &TFMain::openCompileMessage);
    fDock->tabBase()->addTab(fResults, "Search Results");
    // Search Results stays hidden until showReferences first fills it.
    fDock->tabBase()->setTabVisible(1, false);
    connect(
        fResults, &TSearchResults::goToLine, this, [this](int line) { fRouter.doAction(acGoToLine, line); });
    fProblems = new TProblemsList(this);
    fDock->tabBase()->addTab(fProblems, "Problems");
    connect(
        fProblems, &TProblemsList::goToLine, this, [this](int line) { fRouter.doAction(acGoToLine, line); });
    fXref = new TXrefWorkbench(*this);
    // Gives the bottom dock a starting height of 160 pixels.
    resizeDocks({ fDock->dockOf(fDock->tabBase()) }, { 160 }, Qt::Vertical);
}

IEditWindow* TFMain::editorOf(QWidget* page) const
{
    auto* window = dynamic_cast<IEditWindow*>(page);
    // Also refuses an IEditWindow that is not in FEditors, such as one already closed.
    return window && FEditors.items().contains(window) ? window : nullptr;
}

bool TFMain::startUp()
{
    // Without a settings file the settings dialog opens; a load error is reported first, since its
    // defaults are not written back.
    if (!fManager->Settings().HasIniFile) {
        if (!fManager->Settings().LoadError.isEmpty())
            fUi->showError("The settings file could not be read, so defaults apply and it is not written: "
                + fManager->Settings().LoadError);
        showSettings();
    }
    std::unique_ptr<TCustomSession> session;
    if (!runConnectionDialog(session))
        return false;
    return connectWith(std::move(session));
}

bool TFMain::connectWith(std::unique_ptr<TCustomSession> session)
{
    // A refused session returns false before any command, caption or panel changes.
    if (!fManager->Init(std::move(session), fUi))
        return false;
    enableCommandsForConnection(true);
    consoleConnected();
    const QString caption = ProductCaption() + " - " + fManager->Server()->Title();
    setWindowTitle(caption);
    fRibbon->setToolTip(caption);
    // The clock restarts from now and the timer runs again for the new connection.
    fTimer->restartClock(QDateTime::currentDateTime());
    fTimer->timer().start();
    connectionChanged(true);
    listAutoSavedCopies();
    createSidePanels();
    fXref->connected();
    fShown = true;
    fCommands->setShortcutsEnabled(true);
    offerLastOpenItems();
    return true;
}

void TFMain::appendOutput(const QString& text) { fOutput->appendOutput(text); }

void TFMain::showReferences(const QStringList& lines)
{
    fResults->showReferences(lines);
    fDock->tabBase()->setTabVisible(1, true);
    fDock->tabBase()->setCurrentIndex(1);
}

void TFMain::activateEditor(IEditWindow* window)
{
    // The router is updated first, so refreshButtons asks the new window.
    fRouter.setActiveEditor(window);
    refreshButtons();
    if (auto* editor = dynamic_cast<TfEditorForm*>(window); editor && editor->activeMemo())
        noteCaret(window, editor->activeMemo()->caretLine() + 1);
    showProblemsOf(window);
}

void TFMain::noteCaret(IEditWindow* window, int line)
{
    TNavigationPlace here;
    // A window that raises does not stop the place from being noted; only that name is affected.
    guardedCall([&] { return window->fetch(fcFileName, here.fileName); });
    guardedCall([&] { return window->fetch(fcItemName, here.itemName); });
    here.line = line;
    // Back and Forward jumps are not recorded as moves, but fPlace still follows the caret.
    if (!fNavigating)
        fNavigation.moved(fPlace, here);
    fPlace = here;
}

void TFMain::navigate(bool back)
{
    const std::optional<TNavigationPlace> place = back ? fNavigation.back(fPlace) : fNavigation.forward(fPlace);
    if (!place)
        return;
    // Set around openAtLine so the noteCaret calls it triggers do not add history.
    fNavigating = true;
    openAtLine(place->fileName, place->itemName, place->line);
    fNavigating = false;
}

void TFMain::showProblemsOf(IEditWindow* window)
{
    const auto* form = dynamic_cast<TfEditorForm*>(window);
    // A window that is not a source editor shows an empty list, clearing the previous window's
    // problems.
    fProblems->showProblems(form ? form->aids()->problems() : TCheckProblems());
}

void TFMain::refreshButtons()
{
    IEditWindow* window = fRouter.activeEditor();
    // With no active window the buttons keep their last state.
    if (!window)
        return;
    try {
        const bool canSave = window->can(cpSave);
        const bool canBuild = window->can(cpBuild);
        const bool canCatalog = window->can(cpCatalog);
        fCommands->action("save")->setEnabled(canSave);
        QString refusal;
        // The refusal is fetched only when something is refused, and Build, Catalog and Run share
        // it.
        if (!canBuild || !canCatalog)
            window->fetch(fcBuildRefusal, refusal);
        offerCommand("build", canBuild, refusal);
        offerCommand("catalog", canCatalog, refusal);
        offerRun(canBuild, refusal);
    } catch (...) {
        // A window that raises while answering is no longer treated as active.
        fRouter.setActiveEditor(nullptr);
    }
}

// A command the active window cannot run says why in its tooltip and
// status tip; enabled again it has its own hint back.
void TFMain::offerCommand(const QString& id, bool enabled, const QString& refusal)
{
    QAction* action = fCommands->action(id);
    const TCommandDef* def = fCommands->command(id);
    if (!action || !def)
        return;
    action->setEnabled(enabled);
    // For example, a disabled build with refusal "no compiler" gets tooltip "Build: no compiler"
    // and that status tip; once enabled, it gets the hint, or the caption when the hint is empty.
    const QString hint = def->hint.isEmpty() ? def->caption : def->hint;
    const QString reason = enabled || refusal.isEmpty() ? QString() : refusal;
    action->setToolTip(reason.isEmpty() ? hint : def->caption + QStringLiteral(": ") + reason);
    action->setStatusTip(reason.isEmpty() ? def->hint : reason);
}

void TFMain::closeEditor(IEditWindow* window)
{
    // The help window pointer is dropped when that window closes.
    if (fHelp && dynamic_cast<IEditWindow*>(fHelp.data()) == window)
        fHelp = nullptr;
    FEditors.remove(window);
    // The router is cleared only when the closing window was the active one.
    if (fRouter.activeEditor() == window)
        fRouter.setActiveEditor(nullptr);
}

void TFMain::closeTab(QWidget* window)
{
    // Activating first makes acClose reach this tab's window rather than the one active before.
    if (IEditWindow* editor = editorOf(window))
        activateEditor(editor);
    fRouter.doAction(acClose);
}

void TFMain::addDocument(QWidget* window, const QString& caption, const QString& hint)
{
    IEditWindow* editor = dynamic_cast<IEditWindow*>(window);
    // Widgets that are not document windows are not added.
    if (!editor)
        return;
    try {
        // Qt deletes the window when it closes; OnCloseEditor takes it off the list.
        window->setAttribute(Qt::WA_DeleteOnClose);
        editor->Manager = fManager.get();
        editor->OnActivateEditor = [this](QObject*, IEditWindow* w) { activateEditor(w); };
        editor->OnCloseEditor = [this](QObject*, IEditWindow* w) { closeEditor(w); };
        // Listed before its tab is added, so a pageShown raised while the tab is added already
        // finds it through editorOf.
        FEditors.add(editor);
        window->setWindowTitle(caption);
        fTabs->addDocument(window, caption, hint);
        activateEditor(editor);
    } catch (...) {
    }
}

void TFMain::toggleSecondTabGroup()
{
    const int left = fDock->tabLeft()->isVisible() ? fDock->tabLeft()->width() : 0;
    const int right = fDock->tabRight()->isVisible() ? fDock->tabRight()->width() : 0;
    // The width left between visible side docks; for example, 1200 wide with a visible 250-wide
    // left dock and a hidden right dock gives 950.
    fTabs->toggleSecond(width() - left - right);
    showSecondTabGroupState();
}

void TFMain::moveToOtherTabGroup()
{
    auto* page = dynamic_cast<QWidget*>(fRouter.activeEditor());
    if (!page)
        return;
    // Opens the second group first when it is shut, so there is a group to move into.
    if (!fTabs->secondShown())
        toggleSecondTabGroup();
    fTabs->moveToOther(page);
}

void TFMain::showSecondTabGroupState()
{
    if (QAction* toggle = fCommands->action("secondTabs"))
        toggle->setText(fTabs->secondShown() ? "Close Second Tabgroup" : "Open Second Tabgroup");
}

bool TFMain::closeQuery()
{
    // Once closing has been agreed, later queries pass without asking the windows again.
    if (fClosing)
        return true;
    if (!FEditors.canCloseAll())
        return false;
    fClosing = true;
    return true;
}

void TFMain::closeEvent(QCloseEvent* event)
{
    if (!closeQuery()) {
        event->ignore();
        return;
    }
    // The workspace is saved while every window is still listed; only after that do the windows
    // get acClosing.
    saveWorkspace();
    FEditors.sendToAll(acClosing);
    event->accept();
}
