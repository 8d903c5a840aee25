/*
 * Drives the explorer panel over a ConnectedManager whose scripted session answers file-list,
 * select and read requests, checking the tree it builds and the events it raises. Tests first call
 * GetFileLists, which builds one root node for the account with a category per list.
 * Double-clicking a file node then runs a select to load its items, and double-clicking an item
 * raises OnOpenFile. The fixture's handlers append "open", "view" and "preview" lines to `events`,
 * so tests compare that list with the expected sequence. childrenOf and childNamed read nodes back
 * as caption plus image, which checks the node kind as well as its text.
 */
#include "explorer.h"

#include "accountsettings.h"
#include "itempopup.h"
#include "panelfixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTreeWidget>

namespace {

// "caption(image)" for each child of a node, in order.
QStringList childrenOf(const QTreeWidgetItem* node)
{
    QStringList children;
    // The null test in the loop condition lets a caller pass the result of a childNamed that found
    // nothing and get an empty list back.
    for (int i = 0; node && i < node->childCount(); ++i)
        children
            << QStringLiteral("%1(%2)").arg(node->child(i)->text(0)).arg(TfExplorer::imageOf(node->child(i)));
    return children;
}

// Returns the first child whose column-0 text equals caption. It returns nullptr when node is null
// or no child matches.
QTreeWidgetItem* childNamed(const QTreeWidgetItem* node, const QString& caption)
{
    for (int i = 0; node && i < node->childCount(); ++i)
        if (node->child(i)->text(0) == caption)
            return node->child(i);
    return nullptr;
}

// An explorer over a connected manager whose session lists:
// source BP, SRC; regular CUST, ORDERS; pointers fail; system VOC, &SAVEDLISTS&.
class ExplorerTest : public ::testing::Test {
protected:
    // The default account keys list CUST twice in Favourites, so the favourites test can expect
    // the duplicate to collapse.
    explicit ExplorerTest(const QString& accountKeys = QStringLiteral("Favourites=CUST BP CUST\n"))
        : account(accountKeys)
    {
        account.session().fileLists = { { flSource, marks("BP^SRC") }, { flRegular, marks("CUST^ORDERS") },
            { flSystem, marks("VOC^&SAVEDLISTS&") } };
        // The Pointers list is made to fail so the first test can show that a failed list gets no
        // category.
        account.session().failingLists = { flPointers };
        // Results are keyed by exact command text: the explorer's select for BP must match this
        // string for MAIN and SUB to come back.
        account.session().selectResults[QStringLiteral("SSELECT BP SAMPLE 16384")] = marks("MAIN^SUB");
        account.session().records[QStringLiteral("BP/MAIN")] = marks("PRINT 1^END");
        explorer.Manager = &account.manager();
        explorer.OnOpenFile = record("open");
        explorer.OnViewFile = record("view");
        // The preview handler both logs its call and fills the record the popup shows, so popup
        // tests check the text and the call order together.
        explorer.OnGetPreview = [this](QObject*, const QString& f, const QString& i, QString& rec) {
            events << "preview " + f + " " + i;
            rec = marks("PRINT 1^END");
        };
    }

    TFileItemEvent record(const QString& what)
    {
        // The handler captures this, so it must not outlive the fixture. Each call appends "what
        // file item" to events.
        return [this, what](
                   QObject*, const QString& f, const QString& i) { events << what + " " + f + " " + i; };
    }

    // Needs GetFileLists to have run; before that topLevelItem(0) is nullptr, and category() then
    // also gives nullptr through childNamed.
    QTreeWidgetItem* root() const { return explorer.tree()->topLevelItem(0); }
    QTreeWidgetItem* category(const QString& name) const { return childNamed(root(), name); }

    ConnectedManager account;
    TfExplorer explorer;
    QStringList events;
};

TEST_F(ExplorerTest, FileTreeHasCategoriesOfTheListsThatAnswered)
{
    ASSERT_TRUE(explorer.GetFileLists());
    ASSERT_EQ(explorer.tree()->topLevelItemCount(), 1);
    EXPECT_EQ(root()->text(0), "DEV");
    EXPECT_EQ(TfExplorer::imageOf(root()), TfExplorer::niRoot);
    // The pointer list failed: no "Pointers" category at all.
    EXPECT_EQ(childrenOf(root()),
        QStringList({ "Favourites(1)", "Source Files(1)", "Regular Files(1)", "System Files(1)" }));
    // Regular files carry image 4 and system files image 3, so a file's category shows in its
    // image as well as in its parent.
    EXPECT_EQ(childrenOf(category("Regular Files")), QStringList({ "CUST(4)", "ORDERS(4)" }));
    EXPECT_EQ(childrenOf(category("System Files")), QStringList({ "VOC(3)", "&SAVEDLISTS&(3)" }));
}

TEST_F(ExplorerTest, FailedSourceListLeavesItsCategoryEmpty)
{
    // This replaces the failing set, so here Source and Regular fail; the test expects both
    // categories to exist with no children.
    account.session().failingLists = { flSource, flRegular };
    explorer.GetFileLists();
    ASSERT_NE(category("Source Files"), nullptr);
    ASSERT_NE(category("Regular Files"), nullptr);
    EXPECT_EQ(category("Regular Files")->childCount(), 0);
    EXPECT_EQ(category("Source Files")->childCount(), 0);
}

TEST_F(ExplorerTest, FavouritesAreUniqueAndSortedAndMayAlsoBeSourceFiles)
{
    explorer.GetFileLists();
    // CUST, listed twice in the Favourites key, appears once, and the list is sorted; BP still
    // stays under Source Files too.
    EXPECT_EQ(childrenOf(category("Favourites")), QStringList({ "BP(6)", "CUST(6)" }));
    EXPECT_NE(childNamed(category("Source Files"), "BP"), nullptr);
}

// A file whose programs were never compiled is no source file to the
// family's list: its first items show what it holds.
TEST_F(ExplorerTest, ARegularFileOfProgramsJoinsTheSourceFiles)
{
    // The scripted two-item samples give ORDERS program-like lines and CUST plain data; the test
    // expects only ORDERS to join the source category.
    account.session().selectResults[QStringLiteral("SELECT ORDERS SAMPLE 2")] = marks("O1^O2");
    account.session().records[QStringLiteral("ORDERS/O1")] = marks("1001^5^19725");
    account.session().records[QStringLiteral("ORDERS/O2")] = marks("^* shared constants^EQU A TO 1");
    account.session().selectResults[QStringLiteral("SELECT CUST SAMPLE 2")] = marks("C1");
    account.session().records[QStringLiteral("CUST/C1")] = marks("Smith^London");
    explorer.GetFileLists();
    // After the family's list, in the order of the regular files.
    EXPECT_EQ(childrenOf(category("Source Files")), QStringList({ "BP(6)", "SRC(6)", "ORDERS(6)" }));
    EXPECT_EQ(childrenOf(category("Regular Files")), QStringList({ "CUST(4)", "ORDERS(4)" }));
}

TEST_F(ExplorerTest, AccountSourceFilesJoinTheSourceCategorySorted)
{
    // The Source setting is space-separated, with a double space. The expected list shows the
    // names split, merged with BP and SRC without a second BP, and sorted.
    account.manager().AccountSettings().Source = "LOCAL.BP  AA.BP BP";
    explorer.GetFileLists();
    EXPECT_EQ(
        childrenOf(category("Source Files")), QStringList({ "AA.BP(6)", "BP(6)", "LOCAL.BP(6)", "SRC(6)" }));
}

TEST_F(ExplorerTest, DoubleClickOnFileReloadsItsItems)
{
    explorer.GetFileLists();
    QTreeWidgetItem* bp = childNamed(category("Source Files"), "BP");
    // A second double-click must reload, not append: MAIN and SUB are expected once each.
    explorer.nodeDoubleClicked(bp);
    explorer.nodeDoubleClicked(bp);
    EXPECT_EQ(childrenOf(bp), QStringList({ "MAIN(7)", "SUB(7)" }));
    EXPECT_TRUE(bp->isExpanded());
    EXPECT_TRUE(account.session().log.contains("ExecuteSelect SSELECT BP SAMPLE 16384"));
}

TEST_F(ExplorerTest, ItemIdsComeInNaturalOrderWithTheirNamesAsTooltips)
{
    // The ids are scrambled so the expected order shows natural sorting: 1, 2, 10 by number, and
    // INV9 before INV10.
    account.session().selectResults[QStringLiteral("SSELECT BP SAMPLE 16384")]
        = marks("10^2^INV10^1^INV9^A.VERY.LONG.PROGRAM.NAME");
    explorer.GetFileLists();
    QTreeWidgetItem* bp = childNamed(category("Source Files"), "BP");
    explorer.nodeDoubleClicked(bp);
    EXPECT_EQ(childrenOf(bp), QStringList({ "1(7)", "2(7)", "10(7)", "A.VERY.LONG.PROGRAM.NAME(7)", "INV9(7)",
                                  "INV10(7)" }));
    // Child 3 is the long name. Its tooltip carries the full id, and middle eliding lets the tree
    // shorten the caption while keeping both ends.
    EXPECT_EQ(bp->child(3)->toolTip(0), "A.VERY.LONG.PROGRAM.NAME");
    EXPECT_EQ(explorer.tree()->textElideMode(), Qt::ElideMiddle);
}

TEST_F(ExplorerTest, DoubleClickOnItemRaisesOpenAndOtherNodesDoNothing)
{
    explorer.GetFileLists();
    QTreeWidgetItem* bp = childNamed(category("Source Files"), "BP");
    explorer.nodeDoubleClicked(bp);
    // Only the item node raises an event. The file double-click above just loads items, and the
    // root and category double-clicks add nothing.
    explorer.nodeDoubleClicked(childNamed(bp, "SUB"));
    explorer.nodeDoubleClicked(root());
    explorer.nodeDoubleClicked(category("Favourites"));
    EXPECT_EQ(events, QStringList({ "open BP SUB" }));
}

TEST_F(ExplorerTest, ItemPopupOpensOnlyForItemNodes)
{
    explorer.GetFileLists();
    QTreeWidgetItem* bp = childNamed(category("Source Files"), "BP");
    // With a file node current, openItemPopup refuses, stays hidden and requests no preview.
    explorer.tree()->setCurrentItem(bp);
    EXPECT_FALSE(explorer.openItemPopup());
    EXPECT_FALSE(explorer.itemPopup()->isVisible());
    EXPECT_TRUE(events.isEmpty());

    explorer.nodeDoubleClicked(bp);
    explorer.tree()->setCurrentItem(childNamed(bp, "MAIN"));
    ASSERT_TRUE(explorer.openItemPopup());
    EXPECT_TRUE(explorer.itemPopup()->isVisible());
    // The header joins file and item with a space, and the preview box shows the record's fields
    // one per line.
    EXPECT_EQ(explorer.itemPopup()->headerText(), "BP MAIN");
    EXPECT_EQ(explorer.itemPopup()->sectionText(), "Actions");
    EXPECT_EQ(explorer.itemPopup()->previewBox()->toPlainText(), "PRINT 1\nEND");

    // Choosing View hides the popup and raises OnViewFile, after the preview that was fetched when
    // the popup opened.
    explorer.itemPopup()->entryButton(TItemRequest::View)->click();
    EXPECT_FALSE(explorer.itemPopup()->isVisible());
    EXPECT_EQ(events, QStringList({ "preview BP MAIN", "view BP MAIN" }));
}

TEST_F(ExplorerTest, RecentListKeepsEachItemOnceUnderItsFile)
{
    // A separate explorer with no Manager: its recent tree is built only from AddToRecent calls.
    TfExplorer recent;
    recent.SetExplorerType(TExplorerType::etRecent);
    EXPECT_EQ(recent.windowTitle(), "Recent List");
    EXPECT_EQ(recent.title(), "Recent List");
    // The repeated BP MAIN must not add a second node. BP SUB lands under the existing BP node
    // even though CUST was added in between.
    recent.AddToRecent("BP", "MAIN");
    recent.AddToRecent("BP", "MAIN");
    recent.AddToRecent("CUST", "1001");
    recent.AddToRecent("BP", "SUB");
    const QTreeWidgetItem* top = recent.tree()->topLevelItem(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->text(0), "Recent");
    EXPECT_EQ(childrenOf(top), QStringList({ "BP(2)", "CUST(2)" }));
    EXPECT_EQ(childrenOf(childNamed(top, "BP")), QStringList({ "MAIN(7)", "SUB(7)" }));
    EXPECT_EQ(childrenOf(childNamed(top, "CUST")), QStringList({ "1001(7)" }));
}

TEST_F(ExplorerTest, ClosingRaisesClosePluginAndFreesThePanel)
{
    // The panel is on the heap and watched by a QPointer because closing is expected to schedule
    // its deletion. sendPostedEvents with DeferredDelete runs that deletion, so the pointer reads
    // null.
    auto* panel = new TfExplorer;
    bool closed = false;
    panel->OnClosePlugin = [&](QObject*) { closed = true; };
    QPointer<TfExplorer> watch(panel);
    panel->show();
    panel->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(watch.isNull());
}

} // namespace
