#include "explorer.h"

#include "accountsettings.h"
#include "customsession.h"
#include "devmanager.h"
#include "explorerimages.h"
#include "itempopup.h"
#include "listnames.h"
#include "panelcaption.h"

#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const int kImageRole = Qt::UserRole + 1;

const char* const kFavourites = "Favourites";
const char* const kSourceFiles = "Source Files";

bool isFileImage(int image)
{
    return image >= TfExplorer::niSystemFile && image <= TfExplorer::niSourceFile;
}

// Shows the wait cursor on a widget for as long as it lives.
class TWaitCursor {
public:
    explicit TWaitCursor(QWidget* widget) : fWidget(widget) { fWidget->setCursor(Qt::WaitCursor); }
    ~TWaitCursor() { fWidget->unsetCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    QWidget* fWidget;
};

}  // namespace

TfExplorer::TfExplorer(QWidget* parent)
    : TPinnedForm(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setPanelCaption(this, "Explorer");
    tvFiles = new QTreeWidget(body());
    tvFiles->setObjectName("tvFiles");
    tvFiles->setHeaderHidden(true);
    tvFiles->setExpandsOnDoubleClick(false);
    tvFiles->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tvFiles);
    connect(tvFiles, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* node) { nodeDoubleClicked(node); });
    connect(tvFiles, &QTreeWidget::customContextMenuRequested, this, [this] { openItemPopup(); });
    fPopup = new TItemPopup(this);
    fPopup->OnRequest = [this](TItemRequest request) { itemRequested(request); };
}

TfExplorer::~TfExplorer()
{
    if (OnClosePlugin)
        OnClosePlugin(this);
}

int TfExplorer::imageOf(const QTreeWidgetItem* node)
{
    return node ? node->data(0, kImageRole).toInt() : -1;
}

QTreeWidgetItem* TfExplorer::addNode(QTreeWidgetItem* parent, const QString& caption, int image)
{
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvFiles);
    node->setText(0, caption);
    node->setData(0, kImageRole, image);
    node->setIcon(0, explorerImage(image));
    return node;
}

void TfExplorer::SetExplorerType(TExplorerType type)
{
    fExplorerType = type;
    if (type != TExplorerType::etRecent)
        return;
    setPanelCaption(this, "Recent List");
    addNode(nullptr, "Recent", niRoot)->setExpanded(true);
}

void TfExplorer::addFileCategory(const QString& caption, bool listed, const QString& list, int image,
                                 bool keepWhenFailed)
{
    if (!listed && !keepWhenFailed)
        return;
    QTreeWidgetItem* category = addNode(tvFiles->topLevelItem(0), caption, niCategory);
    if (!listed)
        return;
    for (const QString& name : listNames(list))
        addNode(category, name, image);
}

bool TfExplorer::GetFileLists()
{
    tvFiles->clear();
    if (!Manager)
        return false;
    TWaitCursor wait(this);
    TCustomSession* session = Manager->Session();
    QTreeWidgetItem* root =
        addNode(nullptr, session ? session->ConnectionDescription() : QString(), niRoot);
    addNode(root, kFavourites, niCategory);
    QString list;
    bool listed = Manager->getSourceFileList(list);
    addFileCategory(kSourceFiles, listed, list, niSourceFile, true);
    listed = Manager->getRegularFileList(list);
    addFileCategory("Regular Files", listed, list, niRegularFile, true);
    listed = Manager->getPointerFileList(list);
    addFileCategory("Pointers", listed, list, niPointerFile, false);
    listed = Manager->getSystemFileList(list);
    addFileCategory("System Files", listed, list, niSystemFile, false);
    DoLoadSources();
    DoLoadFavourites();
    root->setExpanded(true);
    return true;
}

bool TfExplorer::GetItemLists(QTreeWidgetItem* fileNode)
{
    if (!Manager || !fileNode)
        return false;
    QString list;
    if (!Manager->getItemList(fileNode->text(0), list))
        return false;
    for (const QString& name : listNames(list))
        addNode(fileNode, name, niItem);
    return true;
}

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
            found = root->child(i);   // the last match wins
    return found;
}

void TfExplorer::addToCategory(const QString& category, const QString& fileName)
{
    QTreeWidgetItem* node = rootChild(category);
    if (!node)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->text(0) == fileName)
            return;
    addNode(node, fileName, niSourceFile);
    QList<QTreeWidgetItem*> children = node->takeChildren();
    std::stable_sort(children.begin(), children.end(), [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return QString::localeAwareCompare(a->text(0), b->text(0)) < 0;
    });
    node->addChildren(children);
}

void TfExplorer::AddToSource(const QString& fileName)
{
    addToCategory(kSourceFiles, fileName);
}

void TfExplorer::AddToFavourites(const QString& fileName)
{
    addToCategory(kFavourites, fileName);
}

void TfExplorer::AddToRecent(const QString& fileName, const QString& itemName)
{
    QTreeWidgetItem* root = tvFiles->topLevelItem(0);
    if (!root)
        return;
    QTreeWidgetItem* fileNode = nullptr;
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0) == fileName)
            fileNode = root->child(i);
    if (!fileNode)
        fileNode = addNode(root, fileName, niRecentFile);
    root->setExpanded(true);
    for (int i = 0; i < fileNode->childCount(); ++i)
        if (fileNode->child(i)->text(0) == itemName)
            return;
    addNode(fileNode, itemName, niItem);
    fileNode->setExpanded(true);
}

void TfExplorer::nodeDoubleClicked(QTreeWidgetItem* node)
{
    const int image = imageOf(node);
    if (isFileImage(image)) {
        // A file node is reloaded on every double-click.
        qDeleteAll(node->takeChildren());
        GetItemLists(node);
        node->setExpanded(true);
    } else if (image == niItem && node->parent() && OnOpenFile) {
        OnOpenFile(this, node->parent()->text(0), node->text(0));
    }
}

QTreeWidgetItem* TfExplorer::selectedItemNode() const
{
    QTreeWidgetItem* node = tvFiles->currentItem();
    return imageOf(node) == niItem && node->parent() ? node : nullptr;
}

bool TfExplorer::openItemPopup()
{
    QTreeWidgetItem* node = selectedItemNode();
    if (!node)
        return false;
    const QString record = fetchPreview(this, node->parent()->text(0), node->text(0));
    fPopup->showItem(node->text(0), record, tvFiles);
    return true;
}

void TfExplorer::itemRequested(TItemRequest request)
{
    if (QTreeWidgetItem* node = selectedItemNode())
        raiseRequest(request, this, node->parent()->text(0), node->text(0));
}
