#pragma once

#include "editwindow.h"
#include "fileitemevents.h"
#include "pinnedform.h"

class QMenu;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;
class TDevManager;
class TItemPopup;

// The side panel in which the user browses the connected account: the
// files sorted into categories, the items of a file and the account's
// favourite and source files. Switched to the recent type it is the recent
// list: every record opened in a document window, under its file.
//
// The image index of a node says what the node is, and every behaviour is
// decided by it. The panel opens nothing: it raises the file-item events and
// the main window opens the windows.
class TfExplorer : public TPinnedForm, public TFileItemEvents {
    Q_OBJECT
public:
    // The file of the selected node (a file, or an item's file), or empty.
    QString selectedFileName() const;
    enum TNodeImage {
        niRoot = 0, // the connection, or "Recent"
        niCategory = 1, // "Favourites", "Source Files", ... (selected image 2)
        niRecentFile = 2, // a file in the recent list (selected image 1)
        niSystemFile = 3,
        niRegularFile = 4,
        niPointerFile = 5,
        niSourceFile = 6, // also a favourite file
        niItem = 7,
    };

    explicit TfExplorer(QWidget* parent = nullptr);
    ~TfExplorer() override;

    using TFileEvent = std::function<void(QObject* sender, const QString& fileName)>;

    TDevManager* Manager = nullptr;
    // Raised when the panel goes away (it frees itself when closed).
    TNotifyEvent OnClosePlugin;
    // The file context menu: a new item in an editor on the file, the file's
    // dictionary, a search of the file in the selection panel.
    TFileEvent OnNewItem;
    TFileEvent OnOpenDictionary;
    TFileEvent OnFindInFile;

    TExplorerType ExplorerType() const { return fExplorerType; }
    // etRecent also captions the panel "Recent List" and adds the root "Recent".
    void SetExplorerType(TExplorerType type);

    // (Re)builds the whole file tree from the development manager's lists.
    bool GetFileLists();
    // Adds the file's items under its node.
    bool GetItemLists(QTreeWidgetItem* fileNode);
    void DoLoadSources();
    void DoLoadFavourites();
    void AddToSource(const QString& fileName);
    void AddToFavourites(const QString& fileName);
    void AddToRecent(const QString& fileName, const QString& itemName);

    QTreeWidget* tree() const { return tvFiles; }
    TItemPopup* itemPopup() const { return fPopup; }
    static int imageOf(const QTreeWidgetItem* node);

    // What the mouse does (also called by tests).
    void nodeDoubleClicked(QTreeWidgetItem* node);
    // Opens the item popup when the selected node is an item; false otherwise.
    bool openItemPopup();
    // The right mouse button on a node: the item popup for an item, the file
    // menu for a file, "Refresh" for the root and the categories.
    void contextMenuAt(const QPoint& at);
    // The entries of the context menu of a file, category or root node;
    // nothing for other nodes.
    void fillContextMenu(QMenu& menu, QTreeWidgetItem* node);

    // Reloads a file's items, or the whole tree for the root or a category.
    void refresh(QTreeWidgetItem* node);
    // Whether the account's favourites name the file.
    bool isFavourite(const QString& fileName) const;
    // Adds the file to the account's favourites or takes it out, writes the
    // account settings and shows the change. False when they were not written.
    bool toggleFavourite(const QString& fileName);

    // A saved item joins the lists of its file that are loaded already; a
    // deleted one leaves them. Lists not yet loaded learn it when loaded.
    void itemSaved(const QString& fileName, const QString& itemName);
    void itemDeleted(const QString& fileName, const QString& itemName);

private:
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& caption, int image);
    QTreeWidgetItem* rootChild(const QString& caption) const;
    void addToCategory(const QString& category, const QString& fileName);
    void loadAccountList(const QString& blankSeparated, void (TfExplorer::*add)(const QString&));
    void addFileCategory(
        const QString& caption, bool listed, const QString& list, int image, bool keepWhenFailed);
    void itemRequested(TItemRequest request);
    QTreeWidgetItem* selectedItemNode() const;
    void nodeExpanded(QTreeWidgetItem* node);
    void loadItems(QTreeWidgetItem* fileNode);
    QList<QTreeWidgetItem*> fileNodes(const QString& fileName) const;
    void raiseFileEvent(const TFileEvent& event, const QString& fileName);

    TExplorerType fExplorerType = TExplorerType::etFiles;
    QTreeWidget* tvFiles = nullptr;
    TItemPopup* fPopup = nullptr;
};
