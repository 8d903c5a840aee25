/*
 * Builds and keeps the explorer tree: one root node, categories under it, files under those and
 * items under the files. Each node stores its TNodeImage number in kImageRole, and that number
 * decides its icon, its context menu and what a double-click does. GetFileLists rebuilds the tree
 * from the manager's server lists and the account's source and favourite names. A file's items are
 * fetched only when its node is first expanded, double-clicked or refreshed. Item requests leave
 * through the TFileItemEvents callbacks.
 */
#include "explorer.h"

#include "accountsettings.h"
#include "customsession.h"
#include "devmanager.h"
#include "explorerimages.h"
#include "itempopup.h"
#include "listnames.h"
#include "naturalorder.h"
#include "panelcaption.h"
#include "sourcefiles.h"

#include <QAbstractButton>
#include <QMenu>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Holds the node's image number on column 0; imageOf reads it back and gives -1 for a null node.
const int kImageRole = Qt::UserRole + 1;
// On a file node: its item list has been asked of the server.
const int kLoadedRole = Qt::UserRole + 2;

// Categories are found again by their caption through rootChild, so these texts are their only
// key.
const char* const kFavourites = "Favourites";
const char* const kSourceFiles = "Source Files";

// Files are images 3 to 6. A recent file, image 2, is not one: it gets no item loading or file
// menu, and fileNodes skips it.
bool isFileImage(int image) { return image >= TfExplorer::niSystemFile && image <= TfExplorer::niSourceFile; }

// Shows the wait cursor on a widget for as long as it lives.
class TWaitCursor {
public:
    explicit TWaitCursor(QWidget* widget)
        : fWidget(widget)
    {
        fWidget->setCursor(Qt::WaitCursor);
    }
    ~TWaitCursor() { fWidget->unsetCursor(); }
    // Not copyable, so only one object unsets the cursor.
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    QWidget* fWidget;
};

} // namespace

TfExplorer::TfExplorer(QWidget* parent)
    : TPinnedForm(parent)
{
    // Closing frees the panel, and the destructor then raises OnClosePlugin.
    setAttribute(Qt::WA_DeleteOnClose);
    setPanelCaption(this, "Explorer");
    tvFiles = new QTreeWidget(body());
    tvFiles->setObjectName("tvFiles");
    tvFiles->setHeaderHidden(true);
    // Qt's own expand toggle is off, so a double-click does only what nodeDoubleClicked decides.
    tvFiles->setExpandsOnDoubleClick(false);
    // Long names keep their start and end; the whole name is in the tooltip.
    tvFiles->setTextElideMode(Qt::ElideMiddle);
    // The view then emits customContextMenuRequested with a viewport position, which contextMenuAt
    // maps to the screen.
    tvFiles->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tvFiles);
    connect(tvFiles, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem* node) { nodeDoubleClicked(node); });
    connect(tvFiles, &QTreeWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { contextMenuAt(at); });
    connect(tvFiles, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) { nodeExpanded(node); });
    // One popup serves every item. SetExplorerType may hide its Delete and Copy entries, and its
    // requests reach the selected item through itemRequested.
    fPopup = new TItemPopup(this);
    fPopup->addEntry(TItemRequest::Delete, "Delete Item...");
    fPopup->addEntry(TItemRequest::Copy, "Copy Item To...");
    fPopup->addEntry(TItemRequest::WhereUsed, "Where Used");
    fPopup->OnRequest = [this](TItemRequest request) { itemRequested(request); };
}

TfExplorer::~TfExplorer()
{
    // Runs while the panel is being destroyed.
    if (OnClosePlugin)
        OnClosePlugin(this);
}

int TfExplorer::imageOf(const QTreeWidgetItem* node) { return node ? node->data(0, kImageRole).toInt() : -1; }

QTreeWidgetItem* TfExplorer::addNode(QTreeWidgetItem* parent, const QString& caption, int image)
{
    // A null parent makes a top-level node. GetFileLists and SetExplorerType each add one, the
    // root, which the other methods read as topLevelItem(0).
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvFiles);
    node->setText(0, caption);
    node->setToolTip(0, caption);
    node->setData(0, kImageRole, image);
    node->setIcon(0, explorerImage(image));
    // A file shows its expand arrow until its list is known to be empty.
    if (isFileImage(image))
        node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return node;
}

void TfExplorer::SetExplorerType(TExplorerType type)
{
    // The type is kept for fillContextMenu, which offers no menu in the recent list.
    fExplorerType = type;
    if (type != TExplorerType::etRecent)
        return;
    setPanelCaption(this, "Recent List");
    // The recent list only reopens what was opened.
    for (TItemRequest request : { TItemRequest::Delete, TItemRequest::Copy })
        fPopup->entryButton(request)->hide();
    // AddToRecent appends to this root and does nothing while no root exists.
    addNode(nullptr, "Recent", niRoot)->setExpanded(true);
}

void TfExplorer::addFileCategory(
    const QString& caption, bool listed, const QString& list, int image, bool keepWhenFailed)
{
    // A failed list keeps an empty category only when keepWhenFailed is set. Source Files and
    // Regular Files are always shown; Pointers and System Files vanish when their list fails.
    if (!listed && !keepWhenFailed)
        return;
    // Categories go under topLevelItem(0), so the root must already exist.
    QTreeWidgetItem* category = addNode(tvFiles->topLevelItem(0), caption, niCategory);
    if (!listed)
        return;
    for (const QString& name : listNames(list))
        addNode(category, name, image);
}

bool TfExplorer::GetFileLists()
{
    // The whole tree is dropped first, so loaded item lists and expansion are lost. Without a
    // Manager the tree stays empty.
    tvFiles->clear();
    if (!Manager)
        return false;
    TWaitCursor wait(this);
    TCustomSession* session = Manager->Session();
    QTreeWidgetItem* root = addNode(nullptr, session ? session->ConnectionDescription() : QString(), niRoot);
    // Added empty; DoLoadFavourites fills it from the account once the server lists are in.
    addNode(root, kFavourites, niCategory);
    // The regular files are listed once: the source files are also found among them.
    QString regular;
    const bool regularListed = Manager->getRegularFileList(regular);
    QString list;
    bool listed = ListSourceFiles(*Manager, regularListed ? regular : QString(), list);
    addFileCategory(kSourceFiles, listed, list, niSourceFile, true);
    addFileCategory("Regular Files", regularListed, regular, niRegularFile, true);
    listed = Manager->getPointerFileList(list);
    addFileCategory("Pointers", listed, list, niPointerFile, false);
    listed = Manager->getSystemFileList(list);
    addFileCategory("System Files", listed, list, niSystemFile, false);
    // These run after the server lists, so names already under Source Files are not added twice.
    DoLoadSources();
    DoLoadFavourites();
    root->setExpanded(true);
    return true;
}

bool TfExplorer::GetItemLists(QTreeWidgetItem* fileNode)
{
    if (!Manager || !fileNode)
        return false;
    // The node is marked loaded before the fetch, so a failed fetch is not retried on expand; only
    // a double-click or Refresh asks again.
    fileNode->setData(0, kLoadedRole, true);
    // From now on the arrow shows only when items exist, so a file with none loses it.
    fileNode->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    QString list;
    if (!Manager->getItemList(fileNode->text(0), list))
        return false;
    // Items are added in NaturallySorted order. itemSaved later places new items with
    // QString::compare.
    for (const QString& name : NaturallySorted(listNames(list)))
        addNode(fileNode, name, niItem);
    return true;
}

void TfExplorer::loadItems(QTreeWidgetItem* fileNode)
{
    TWaitCursor wait(this);
    // The old children are taken and deleted first, so a reload replaces the list rather than
    // appending to it.
    qDeleteAll(fileNode->takeChildren());
    GetItemLists(fileNode);
}

void TfExplorer::nodeExpanded(QTreeWidgetItem* node)
{
    // The arrow of a file never loaded asks for its items the first time.
    if (isFileImage(imageOf(node)) && !node->data(0, kLoadedRole).toBool())
        loadItems(node);
}

// add is AddToSource or AddToFavourites, called on this panel for each name.
void TfExplorer::loadAccountList(const QString& blankSeparated, void (TfExplorer::*add)(const QString&))
{
    // Names are separated by single blanks; a doubled blank names nothing.
    for (const QString& name : blankSeparated.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        (this->*add)(name);
}

void TfExplorer::DoLoadSources()
{
    if (Manager)
        loadAccountList(Manager->AccountSettings().Source, &TfExplorer::AddToSource);
}

void TfExplorer::DoLoadFavourites()
{
    if (Manager)
        loadAccountList(Manager->AccountSettings().Favourites, &TfExplorer::AddToFavourites);
}

QTreeWidgetItem* TfExplorer::rootChild(const QString& caption) const
{
    QTreeWidgetItem* root = tvFiles->topLevelItem(0);
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; root && i < root->childCount(); ++i)
        if (root->child(i)->text(0) == caption)
            found = root->child(i); // the last match wins
    return found;
}

void TfExplorer::addToCategory(const QString& category, const QString& fileName)
{
    QTreeWidgetItem* node = rootChild(category);
    if (!node)
        return;
    // A name already under the category is left alone, so loading the account lists twice adds
    // nothing.
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->text(0) == fileName)
            return;
    // Every file added here gets the source-file image, favourites included, so these nodes behave
    // as file nodes.
    addNode(node, fileName, niSourceFile);
    // All children are taken out, sorted with localeAwareCompare and put back; stable_sort keeps
    // equal names in their old order.
    QList<QTreeWidgetItem*> children = node->takeChildren();
    std::stable_sort(children.begin(), children.end(), [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return QString::localeAwareCompare(a->text(0), b->text(0)) < 0;
    });
    node->addChildren(children);
}

void TfExplorer::AddToSource(const QString& fileName) { addToCategory(kSourceFiles, fileName); }

void TfExplorer::AddToFavourites(const QString& fileName) { addToCategory(kFavourites, fileName); }

void TfExplorer::AddToRecent(const QString& fileName, const QString& itemName)
{
    QTreeWidgetItem* root = tvFiles->topLevelItem(0);
    if (!root)
        return;
    // As in rootChild, the last file node with the name is used. A file not yet listed gets a new
    // recent-file node.
    QTreeWidgetItem* fileNode = nullptr;
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0) == fileName)
            fileNode = root->child(i);
    if (!fileNode)
        fileNode = addNode(root, fileName, niRecentFile);
    root->setExpanded(true);
    // An item already listed is not added again, and the file node's expansion is then left as it
    // is.
    for (int i = 0; i < fileNode->childCount(); ++i)
        if (fileNode->child(i)->text(0) == itemName)
            return;
    addNode(fileNode, itemName, niItem);
    fileNode->setExpanded(true);
}

void TfExplorer::nodeDoubleClicked(QTreeWidgetItem* node)
{
    // Images 3 to 6 reload and expand. An item opens through OnOpenFile, with its parent's caption
    // as the file name. The root, categories and recent files do nothing.
    const int image = imageOf(node);
    if (isFileImage(image)) {
        // A file node is reloaded on every double-click.
        loadItems(node);
        node->setExpanded(true);
    } else if (image == niItem && node->parent() && OnOpenFile) {
        OnOpenFile(this, node->parent()->text(0), node->text(0));
    }
}

QTreeWidgetItem* TfExplorer::selectedItemNode() const
{
    QTreeWidgetItem* node = tvFiles->currentItem();
    // Only an item with a parent counts, so callers read node->parent()->text(0) without a check.
    return imageOf(node) == niItem && node->parent() ? node : nullptr;
}

QString TfExplorer::selectedFileName() const
{
    const QTreeWidgetItem* node = tvFiles->currentItem();
    // An item is replaced by its file. The result is empty for the root, a category, or an item
    // under a recent file, whose parent has image 2.
    if (imageOf(node) == niItem)
        node = node->parent();
    return node && isFileImage(imageOf(node)) ? node->text(0) : QString();
}

bool TfExplorer::openItemPopup()
{
    QTreeWidgetItem* node = selectedItemNode();
    if (!node)
        return false;
    // The record comes from OnGetPreview through fetchPreview and is empty when no handler is set.
    const QString record = fetchPreview(this, node->parent()->text(0), node->text(0));
    fPopup->offerHistory(Manager);
    fPopup->showItem(node->parent()->text(0), node->text(0), record, tvFiles);
    return true;
}

void TfExplorer::contextMenuAt(const QPoint& at)
{
    // A right click on a node selects it first, so the popup or menu acts on that node. A click on
    // empty space keeps the old selection.
    if (QTreeWidgetItem* node = tvFiles->itemAt(at))
        tvFiles->setCurrentItem(node);
    // An item gets the popup instead of a menu.
    if (openItemPopup())
        return;
    QMenu menu(this);
    fillContextMenu(menu, tvFiles->currentItem());
    if (!menu.isEmpty())
        menu.exec(tvFiles->viewport()->mapToGlobal(at));
}

void TfExplorer::fillContextMenu(QMenu& menu, QTreeWidgetItem* node)
{
    const int image = imageOf(node);
    // The recent list gets no menu, so the menu stays empty and is not shown.
    if (fExplorerType == TExplorerType::etRecent)
        return;
    if (image == niRoot || image == niCategory) {
        menu.addAction("Refresh", this, [this] { GetFileLists(); });
        return;
    }
    if (!isFileImage(image))
        return;
    const QString file = node->text(0);
    menu.addAction("Refresh", this, [this, node] { refresh(node); });
    menu.addSeparator();
    menu.addAction("New Item...", this, [this, file] { raiseFileEvent(OnNewItem, file); });
    menu.addAction("Open Dictionary", this, [this, file] { raiseFileEvent(OnOpenDictionary, file); });
    // The caption is chosen when the menu is built, from the account's favourites string.
    menu.addAction(isFavourite(file) ? "Remove from Favourites" : "Add to Favourites", this,
        [this, file] { toggleFavourite(file); });
    menu.addSeparator();
    menu.addAction("Find in File...", this, [this, file] { raiseFileEvent(OnFindInFile, file); });
}

void TfExplorer::raiseFileEvent(const TFileEvent& event, const QString& fileName)
{
    if (event)
        event(this, fileName);
}

void TfExplorer::refresh(QTreeWidgetItem* node)
{
    const int image = imageOf(node);
    if (isFileImage(image)) {
        // A refresh keeps the node open or closed as it was, while a double-click always expands
        // it.
        const bool open = node->isExpanded();
        loadItems(node);
        node->setExpanded(open);
    } else if (image == niRoot || image == niCategory) {
        GetFileLists();
    }
}

bool TfExplorer::isFavourite(const QString& fileName) const
{
    // Whole blank-separated names are matched, so a file name contained in a longer one does not
    // count.
    return Manager
        && Manager->AccountSettings()
               .Favourites.split(QLatin1Char(' '), Qt::SkipEmptyParts)
               .contains(fileName);
}

bool TfExplorer::toggleFavourite(const QString& fileName)
{
    if (!Manager)
        return false;
    TAccountSettings& account = Manager->AccountSettings();
    // Adding appends at the end; removing drops every copy of the name.
    QStringList names = account.Favourites.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const bool adding = !names.contains(fileName);
    if (adding)
        names.append(fileName);
    else
        names.removeAll(fileName);
    // The old string is kept, so a failed Save leaves both the settings and the tree as they were.
    const QString before = account.Favourites;
    account.Favourites = names.join(QLatin1Char(' '));
    if (!account.Save()) {
        account.Favourites = before;
        return false;
    }
    if (adding) {
        AddToFavourites(fileName);
    } else if (QTreeWidgetItem* category = rootChild(kFavourites)) {
        for (int i = category->childCount() - 1; i >= 0; --i)
            if (category->child(i)->text(0) == fileName)
                delete category->takeChild(i);
    }
    return true;
}

QList<QTreeWidgetItem*> TfExplorer::fileNodes(const QString& fileName) const
{
    QList<QTreeWidgetItem*> nodes;
    // The whole tree is walked, since one file can appear in several categories, for example under
    // Regular Files and again under Favourites.
    for (QTreeWidgetItemIterator it(tvFiles); *it; ++it)
        if (isFileImage(imageOf(*it)) && (*it)->text(0) == fileName)
            nodes.append(*it);
    return nodes;
}

void TfExplorer::itemSaved(const QString& fileName, const QString& itemName)
{
    for (QTreeWidgetItem* fileNode : fileNodes(fileName)) {
        if (!fileNode->data(0, kLoadedRole).toBool())
            continue;
        // Kept in the list's order: the new item stands before the first
        // greater name; an item listed already stays as it is.
        int at = 0;
        // For example, with children "A" and "C" and item "B", the loop stops at 1. Since "C" is
        // not "B", the item is placed at index 1.
        while (at < fileNode->childCount() && QString::compare(fileNode->child(at)->text(0), itemName) < 0)
            ++at;
        if (at < fileNode->childCount() && fileNode->child(at)->text(0) == itemName)
            continue;
        QTreeWidgetItem* node = addNode(fileNode, itemName, niItem);
        // addNode appends at the end, so the node is taken out again and inserted at `at`.
        fileNode->insertChild(at, fileNode->takeChild(fileNode->indexOfChild(node)));
    }
}

void TfExplorer::itemDeleted(const QString& fileName, const QString& itemName)
{
    // Walks backwards so takeChild does not shift the indexes still to be checked; every copy of
    // the name goes.
    for (QTreeWidgetItem* fileNode : fileNodes(fileName))
        for (int i = fileNode->childCount() - 1; i >= 0; --i)
            if (fileNode->child(i)->text(0) == itemName)
                delete fileNode->takeChild(i);
}

void TfExplorer::itemRequested(TItemRequest request)
{
    // Nothing happens when the selection is not an item.
    if (QTreeWidgetItem* node = selectedItemNode())
        raiseRequest(request, this, node->parent()->text(0), node->text(0));
}
