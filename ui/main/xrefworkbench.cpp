/*
 * Joins the cross-reference panel to the connected session. connected() builds a TXrefAccount for
 * the session's host and account, using a BASIC lexer. It also wires the account's progress,
 * refreshed and refreshFailed signals and registers an observer that passes item saves and deletes
 * on to the account. Each question first calls ready(). When no index has been read yet, ready()
 * stores the question in fAfterRefresh, shows the page and starts a refresh, and refreshed() then
 * runs that question once. disconnected() undoes connected() and runs before every new connection
 * and on destruction.
 */
#include "xrefworkbench.h"

#include "customlanguage.h"
#include "customsession.h"
#include "devmanager.h"
#include "editwindow.h"
#include "fmain.h"
#include "interaction.h"
#include "languagefactory.h"
#include "paneldock.h"
#include "sessionsource.h"
#include "settings.h"
#include "xrefaccount.h"
#include "xrefcache.h"
#include "xrefpanel.h"

#include <QSet>
#include <QTabWidget>

namespace {

// The separator between names in the list that getSourceFileList gives.
constexpr char16_t FieldMark = 0x00FE;
// Uses listed in the delete warning; more are counted.
constexpr int ListedUses = 20;

// The BASIC dialect whose lexer reads the account: the default language when
// it is a BASIC, else the first BASIC there is.
const TCustomLanguage* basicLanguage(TFMain& main)
{
    TLanguageFactory& languages = main.languages();
    // The default language wins only when it is a BASIC with a parser; otherwise the first such
    // language in languageNames order is taken.
    const TCustomLanguage* chosen = languages.languageByName(main.manager().Settings().DefaultLanguage);
    if (chosen && chosen->Family() == elBasic && chosen->Parser())
        return chosen;
    QStringList names;
    languages.languageNames(names);
    for (const QString& name : names) {
        const TCustomLanguage* language = languages.languageByName(name);
        if (language && language->Family() == elBasic && language->Parser())
            return language;
    }
    return nullptr;
}

} // namespace

TXrefWorkbench::TXrefWorkbench(TFMain& main)
    : QObject(&main)
    , fMain(main)
{
    fPanel = new TXrefPanel(&main);
    QTabWidget* tabs = main.panelDock().tabBase();
    // The page is added hidden; showPage makes it visible at the first question.
    tabs->setTabVisible(tabs->addTab(fPanel, "Where Used"), false);
    connect(fPanel, &TXrefPanel::openItem, &main, &TFMain::openAtLine);
    connect(fPanel, &TXrefPanel::refreshRequested, this, &TXrefWorkbench::refresh);
    connect(fPanel, &TXrefPanel::cancelRequested, this, [this] {
        // Cancel acts only while a refresh runs. The waiting question is dropped unanswered, and
        // fHasIndex keeps its value.
        if (fAccount && fAccount->refreshing()) {
            fAccount->cancelRefresh();
            fAfterRefresh = nullptr;
            fPanel->endProgress();
            fPanel->showStatus("Refresh cancelled; the index is as it was");
        }
    });
}

TXrefWorkbench::~TXrefWorkbench() { disconnected(); }

void TXrefWorkbench::connected()
{
    // Dropping the old account and observer first means a reconnection never leaves two observers
    // or two accounts.
    disconnected();
    TCustomSession* session = fMain.manager().Session();
    const TCustomLanguage* basic = basicLanguage(fMain);
    // Without a session or a BASIC language fAccount stays null, and ready() shows why at each
    // question.
    if (!session || !basic)
        return;
    fAccount
        = std::make_unique<TXrefAccount>(*basic, xrefcache::pathFor(session->Host(), session->Account()));
    connect(fAccount.get(), &TXrefAccount::progress, fPanel, &TXrefPanel::showProgress);
    connect(fAccount.get(), &TXrefAccount::refreshed, this, &TXrefWorkbench::refreshed);
    connect(fAccount.get(), &TXrefAccount::refreshFailed, this, [this](const QString& error) {
        fPanel->endProgress();
        fAfterRefresh = nullptr;
        fPanel->showStatus("The cross-reference could not be read: " + error);
    });
    fObserver = fMain.manager().addItemChangeObserver([this](const TDevManager::ItemChange& change) {
        if (!fAccount)
            return;
        // Any change other than Saved is passed on as a deletion.
        if (change.kind == TDevManager::ItemChange::Saved)
            fAccount->itemSaved(change.fileName, change.itemName, change.record);
        else
            fAccount->itemDeleted(change.fileName, change.itemName);
    });
    // Without a cache that can be trusted the account is read at the first
    // question, not at every connection.
    QString error;
    // The error text is not used; a failed load only leaves fHasIndex false, so the first question
    // starts a refresh.
    fHasIndex = fAccount->loadCache(error);
}

void TXrefWorkbench::disconnected()
{
    if (fObserver)
        fMain.manager().removeItemChangeObserver(fObserver);
    // 0 marks that no observer is registered.
    fObserver = 0;
    fAccount.reset();
    fHasIndex = false;
    fAfterRefresh = nullptr;
    if (fPanel)
        fPanel->endProgress();
}

bool TXrefWorkbench::ready(std::function<void()> question)
{
    if (!fAccount) {
        fMain.ui().showMessage("The cross-reference needs a connection and a BASIC language definition.");
        return false;
    }
    if (fHasIndex)
        return true;
    // The first question reads the account; it is answered when that is done.
    fAfterRefresh = std::move(question);
    showPage();
    // A running refresh is not started again; the stored question is answered when it ends.
    if (!fAccount->refreshing())
        refresh();
    return false;
}

void TXrefWorkbench::showPage()
{
    QTabWidget* tabs = fMain.panelDock().tabBase();
    const int index = tabs->indexOf(fPanel);
    tabs->setTabVisible(index, true);
    tabs->setCurrentIndex(index);
}

void TXrefWorkbench::refresh()
{
    if (!fAccount) {
        // With fAccount null, ready() only shows the message.
        ready({});
        return;
    }
    TDevManager* manager = &fMain.manager();
    fPanel->showStatus("Reading the account's source ...");
    fAccount->startRefresh(std::make_unique<TSessionXrefSource>(
        *manager->Session(), [manager](QStringList& files, QString& error) {
            QString list;
            if (!manager->getSourceFileList(list)) {
                error = "the source files cannot be listed";
                return false;
            }
            // SkipEmptyParts keeps a trailing or doubled separator from adding an empty file name.
            files = list.split(QChar(FieldMark), Qt::SkipEmptyParts);
            return true;
        }));
}

void TXrefWorkbench::refreshed(const TXrefChanges& changes)
{
    fPanel->endProgress();
    fHasIndex = true;
    const QString summary = "Cross-reference read again: " + changes.summary();
    fMain.appendOutput(summary);
    // std::exchange clears fAfterRefresh before the call, so the question's own ready() finds the
    // index and answers at once instead of being stored again.
    if (const std::function<void()> question = std::exchange(fAfterRefresh, nullptr))
        question();
    // Set after the question runs, so the summary replaces the status line the answered question
    // set.
    fPanel->showStatus(summary);
}

void TXrefWorkbench::whereUsed(const QString& name)
{
    // The lambda repeats this same call once the index has been read.
    if (!ready([this, name] { whereUsed(name); }))
        return;
    fPanel->showWhereUsed(name, fAccount->index().whereUsed(name));
    showPage();
}

void TXrefWorkbench::whereUsedOfItem(const QString& fileName, const QString& itemName)
{
    if (!ready([this, fileName, itemName] { whereUsedOfItem(fileName, itemName); }))
        return;
    fPanel->showWhereUsed(fileName + ' ' + itemName, fAccount->index().usesOf({ fileName, itemName }));
    showPage();
}

bool TXrefWorkbench::activeItem(QString& fileName, QString& itemName) const
{
    IEditWindow* editor = fMain.activeEditor();
    // False without an active editor or when either name is empty, as in a window never saved.
    return editor && editor->fetch(fcFileName, fileName) && editor->fetch(fcItemName, itemName)
        && !fileName.isEmpty() && !itemName.isEmpty();
}

void TXrefWorkbench::whereUsedInEditor(const QString& word)
{
    if (!ready([this, word] { whereUsedInEditor(word); }))
        return;
    QString fileName, itemName;
    const bool inItem = activeItem(fileName, itemName);
    const TXrefIndex& index = fAccount->index();
    if (!word.isEmpty()) {
        QList<TXrefHit> hits = index.whereUsed(word);
        // A word with no uses inside an item is tried as an EQU name; when it stands for a file,
        // the uses of that file are shown.
        if (hits.isEmpty() && inItem) {
            // An EQU name: the file it stands for.
            TXrefUse use;
            use.kind = TXrefUseKind::Open;
            use.name = word;
            use.viaName = true;
            const QString file = index.openedFile({ fileName, itemName }, use);
            if (!file.isEmpty())
                return whereUsed(file);
        }
        // Outside an item the word is searched even with no hits, so the panel says no uses are
        // known; with no hits inside an item, the uses of the item itself are shown. An empty word
        // outside an item does nothing.
        if (!hits.isEmpty() || !inItem)
            return whereUsed(word);
    }
    if (inItem)
        whereUsedOfItem(fileName, itemName);
}

void TXrefWorkbench::whereUsedCommand()
{
    QString word;
    IEditWindow* editor = fMain.activeEditor();
    // The editor's token is used whenever it can be fetched, even when empty; the dialog appears
    // only without an editor or a token.
    if (editor && editor->fetch(fcTokenAtCursor, word))
        return whereUsedInEditor(word.trimmed());
    QString name;
    if (fMain.ui().inputQuery("Where Used", "Subroutine, item or file name", name)
        && !name.trimmed().isEmpty())
        whereUsed(name.trimmed());
}

void TXrefWorkbench::callTree()
{
    if (!ready([this] { callTree(); }))
        return;
    QString fileName, itemName;
    if (!activeItem(fileName, itemName)) {
        fMain.ui().showMessage("Call Tree shows the calls of the item in the active editor.");
        return;
    }
    // Asked again at each opened branch: the account is gone after a disconnect.
    fPanel->showCallTree(
        [self = QPointer(this)]() -> const TXrefIndex* {
            return self && self->fAccount ? &self->fAccount->index() : nullptr;
        },
        { fileName, itemName });
    showPage();
}

void TXrefWorkbench::showUnused()
{
    if (!ready([this] { showUnused(); }))
        return;
    fPanel->showUnused(fAccount->index());
    showPage();
}

void TXrefWorkbench::showUnresolved()
{
    if (!ready([this] { showUnresolved(); }))
        return;
    fPanel->showUnresolved(fAccount->index());
    showPage();
}

bool TXrefWorkbench::calledItem(const QString& name, QString& fileName, QString& itemName) const
{
    if (!fAccount)
        return false;
    const TXrefCatalog& catalog = fAccount->index().catalog();
    const auto entry = catalog.entries.constFind(name);
    // A missing entry, or one with an empty file or item, gives false and leaves the outputs as
    // they were.
    if (entry == catalog.entries.constEnd() || entry->file.isEmpty() || entry->item.isEmpty())
        return false;
    fileName = entry->file;
    itemName = entry->item;
    return true;
}

QString TXrefWorkbench::deleteWarning(const QString& fileName, const QString& itemName) const
{
    if (!fAccount)
        return QString();
    const QList<TXrefHit> uses = fAccount->index().usesOf({ fileName, itemName });
    // An empty string means there is nothing to warn about.
    if (uses.isEmpty())
        return QString();
    QSet<QString> callers, includers;
    QStringList lines;
    for (const TXrefHit& hit : uses) {
        const QString from = hit.from.file + ' ' + hit.from.item;
        (hit.use.kind == TXrefUseKind::Include ? includers : callers).insert(from);
        if (lines.size() < ListedUses)
            lines << from + ':' + QString::number(hit.use.line) + ": " + hit.use.text;
    }
    if (uses.size() > ListedUses)
        lines << QString("... and %1 more").arg(uses.size() - ListedUses);
    QStringList said;
    if (!callers.isEmpty())
        said << QString("called by %1 item%2").arg(callers.size()).arg(callers.size() == 1 ? "" : "s");
    if (!includers.isEmpty())
        said << QString("included by %1 item%2").arg(includers.size()).arg(includers.size() == 1 ? "" : "s");
    // For example "SUB is called by 2 items and included by 1 item:", then the listed lines and a
    // blank line.
    return itemName + " is " + said.join(" and ") + ":\n" + lines.join('\n') + "\n\n";
}
