/*
 * Starts a full main window on a scripted UniVerse session and checks the side panels it docks.
 * The tests cover the tab groups at start-up, floating and re-docking by a title drag, the recent
 * list fed by opened items, unlocked previews, closing and recreating panels, and layout kept
 * across a restart. SetUp points both the working folder and user-scope settings into a temporary
 * folder, so saved layout stays inside the test. It also swaps the source editor factory for one
 * that records each opened item and returns a RecordWindow. restartMain closes the window the way
 * a user does and builds a new one over the same folder.
 */
#include "sidepanels.h"

#include "explorer.h"
#include "findinfo.h"
#include "fmain.h"
#include "itempopup.h"
#include "paneldock.h"
#include "pinnedform.h"
#include "panelfixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// A document window that only knows which record it shows.
class RecordWindow : public QWidget, public IEditWindow {
public:
    RecordWindow(const QString& file, const QString& item) : fFile(file), fItem(item) {}
    bool can(int) override { return false; }
    bool canClose() override { return true; }
    bool fetch(int, QString&) override { return false; }
    bool setActive() override { return false; }
    // contains is the only member that can answer true, and only for the one file and item the
    // window was made for.
    bool contains(const QString& f, const QString& i) override { return f == fFile && i == fItem; }
    bool doAction(int) override { return false; }
    bool doAction(int, int) override { return false; }
    bool doAction(int, const QString&) override { return false; }
    bool doAction(int, const TFindInfo&) override { return false; }

private:
    QString fFile, fItem;
};

QStringList tabTexts(const QTabWidget* group)
{
    QStringList texts;
    for (int i = 0; i < group->count(); ++i)
        texts << group->tabText(i);
    return texts;
}

QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& caption)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    // When several nodes share the caption, the last one found in the recursive search is
    // returned.
    return found.isEmpty() ? nullptr : found.last();
}

// The main window connected to a scripted account with the source file BP
// holding MAIN; the panels come from its own start-up.
class SidePanelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        panelTestApp();
        oldDir = QDir::currentPath();
        // The working folder and user settings both go under the temp folder, so nothing from
        // another run is read. TearDown restores the folder once the window is gone.
        QDir::setCurrent(dir.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.file("config"));
        main = std::make_unique<TFMain>(&ui);
        main->sourceEditorFactory = [this](const TSourceEditorRequest& request) {
            opened << request.fileName + " " + request.itemName;
            return new RecordWindow(request.fileName, request.itemName);
        };
        auto owned = std::make_unique<PanelSession>(dbUniVerse);
        session = owned.get();
        session->openableFiles = {"BP"};
        session->fileLists = {{flSource, "BP"}};
        session->selectResults["SSELECT BP SAMPLE 16384"] = "MAIN";
        session->records["BP/MAIN"] = marks("CRT 1^END");
        ASSERT_TRUE(main->connectWith(std::move(owned)));
        panels = main->findChild<TSidePanels*>();
        ASSERT_NE(panels, nullptr);
    }

    void TearDown() override
    {
        // The window is destroyed first, while the working folder is still the temp folder.
        main.reset();
        QDir::setCurrent(oldDir);
    }

    // Closes the main window as the user does and starts it again on the
    // same account.
    void restartMain()
    {
        // close must succeed, so the window goes through its user close path rather than being
        // only deleted.
        ASSERT_TRUE(main->close());
        main.reset();
        main = std::make_unique<TFMain>(&ui);
        auto owned = std::make_unique<PanelSession>(dbUniVerse);
        // The new session scripts only the file list, because BP's items are not needed after the
        // restart.
        owned->fileLists = { { flSource, "BP" } };
        session = owned.get();
        ASSERT_TRUE(main->connectWith(std::move(owned)));
        panels = main->findChild<TSidePanels*>();
        ASSERT_NE(panels, nullptr);
    }

    // Double-clicks BP, then selects its item MAIN.
    QTreeWidgetItem* selectMain()
    {
        QTreeWidget* tree = panels->explorer()->tree();
        // BP must be double-clicked first, since the MAIN node exists only after BP's items are
        // loaded.
        panels->explorer()->nodeDoubleClicked(findNode(tree, "BP"));
        QTreeWidgetItem* item = findNode(tree, "MAIN");
        tree->setCurrentItem(item);
        return item;
    }

    TempDir dir;
    QString oldDir;
    RecordingInteraction ui;
    std::unique_ptr<TFMain> main;
    PanelSession* session = nullptr;
    TSidePanels* panels = nullptr;
    QStringList opened;
};

TEST_F(SidePanelsTest, StartUpDocksEveryPanelInItsGroup)
{
    // The left group holds Explorer, Recent List and Selection with Explorer current, the right
    // holds Search and Snippets with Search current, and BP is already listed from start-up.
    EXPECT_EQ(tabTexts(main->panelDock().tabLeft()), QStringList({"Explorer", "Recent List", "Selection"}));
    EXPECT_EQ(tabTexts(main->panelDock().tabRight()), QStringList({"Search", "Snippets"}));
    EXPECT_EQ(main->panelDock().tabLeft()->currentWidget(), panels->explorer());
    EXPECT_EQ(main->panelDock().tabRight()->currentWidget(), panels->search());
    EXPECT_NE(findNode(panels->explorer()->tree(), "BP"), nullptr);
}

// A floated panel goes back by dragging its title over a tab group; let go
// elsewhere it stays floating where it was dragged.
TEST_F(SidePanelsTest, FloatedPanelDocksWhereItsTitleIsDropped)
{
    TPinnedForm* search = panels->search();
    QTabWidget* left = main->panelDock().tabLeft();
    // Undocking takes Search out of the right group, leaving only Snippets there.
    search->Undock();
    ASSERT_EQ(search->PinFormState(), TPinnedForm::psFloating);
    EXPECT_EQ(tabTexts(main->panelDock().tabRight()), QStringList({"Snippets"}));

    // A drop far outside any tab group leaves the panel floating with no parent.
    const QPoint outside = left->mapToGlobal(QPoint(-500, -500));
    search->titleMouseDown(outside);
    search->titleMouseUp(outside);
    EXPECT_EQ(search->PinFormState(), TPinnedForm::psFloating);
    EXPECT_EQ(search->parent(), nullptr);

    const QPoint start = search->mapToGlobal(QPoint(5, 5));
    const QPoint overLeft = left->mapToGlobal(left->rect().center());
    search->titleMouseDown(start);
    // The move over the left group comes between press and release. Release there docks Search at
    // the end of that group, makes it current and shows its pin.
    search->titleMouseMove(overLeft);
    search->titleMouseUp(overLeft);
    EXPECT_EQ(search->PinFormState(), TPinnedForm::psDocked);
    EXPECT_EQ(search->PinDockOwner(), left);
    EXPECT_EQ(tabTexts(left), QStringList({"Explorer", "Recent List", "Selection", "Search"}));
    EXPECT_EQ(left->currentWidget(), search);
    EXPECT_TRUE(search->ShowPin());
}

TEST_F(SidePanelsTest, ItemOpenedFromTheExplorerJoinsTheRecentListOnce)
{
    QTreeWidgetItem* item = selectMain();
    // The second double-click opens no second editor and adds no second recent entry.
    panels->explorer()->nodeDoubleClicked(item);
    panels->explorer()->nodeDoubleClicked(item);
    EXPECT_EQ(opened, QStringList({"BP MAIN"}));
    const QTreeWidgetItem* recentRoot = panels->recent()->tree()->topLevelItem(0);
    ASSERT_NE(recentRoot, nullptr);
    ASSERT_EQ(recentRoot->childCount(), 1);
    EXPECT_EQ(recentRoot->child(0)->text(0), "BP");
    EXPECT_EQ(recentRoot->child(0)->childCount(), 1);
}

TEST_F(SidePanelsTest, PreviewReadsTheRecordWithoutALock)
{
    selectMain();
    // The log is cleared so only the reads made by opening the popup are checked: a plain read, no
    // lock variant, and no editor opened.
    session->log.clear();
    ASSERT_TRUE(panels->explorer()->openItemPopup());
    EXPECT_EQ(panels->explorer()->itemPopup()->previewBox()->toPlainText(), "CRT 1\nEND");
    EXPECT_TRUE(session->log.contains("Read BP MAIN"));
    EXPECT_FALSE(session->log.contains("Read BP MAIN lock"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(SidePanelsTest, FindNextWithoutFindTextBringsBackAClosedSearchPanel)
{
    // Closing the search panel deletes it once deferred deletes run, and panels forgets it.
    // findNext then recreates it as the current tab on the right.
    panels->search()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(panels->search(), nullptr);
    main->findNext();
    ASSERT_NE(panels->search(), nullptr);
    EXPECT_EQ(main->panelDock().tabRight()->currentWidget(), panels->search());
}

TEST_F(SidePanelsTest, ClosedExplorerIsForgottenAndAccountReloadIsHarmless)
{
    panels->explorer()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(panels->explorer(), nullptr);
    // Reloading the account settings with the explorer gone must not fail, and the explorer does
    // not come back.
    ASSERT_TRUE(main->onAccountSettingsChanged);
    main->onAccountSettingsChanged();
    EXPECT_EQ(tabTexts(main->panelDock().tabLeft()), QStringList({"Recent List", "Selection"}));
}

// The search panel moved to the left group and the selection closed: after
// a restart both are as the user left them, and the selection comes back
// where it was when asked for.
TEST_F(SidePanelsTest, MovedAndClosedPanelsStayWhereTheUserLeftThemAfterARestart)
{
    QTabWidget* left = main->panelDock().tabLeft();
    QTabWidget* right = main->panelDock().tabRight();
    // Moves Search by hand to index 1 of the left group and records its new owner, as a drag
    // would.
    right->removeTab(right->indexOf(panels->search()));
    left->insertTab(1, panels->search(), "Search");
    panels->search()->setPinDockOwner(left);
    panels->selection()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tabTexts(left), QStringList({ "Explorer", "Search", "Recent List" }));

    restartMain();
    left = main->panelDock().tabLeft();
    right = main->panelDock().tabRight();
    // After the restart the saved layout keeps Search in the left group and Selection closed, with
    // Explorer current.
    EXPECT_EQ(tabTexts(left), QStringList({ "Explorer", "Search", "Recent List" }));
    EXPECT_EQ(tabTexts(right), QStringList({ "Snippets" }));
    EXPECT_EQ(panels->selection(), nullptr);
    EXPECT_EQ(panels->search()->PinDockOwner(), left);
    EXPECT_EQ(left->currentWidget(), panels->explorer());

    // Asking for the closed selection panel adds it at the end of the left group.
    panels->showPanel(TSidePanels::pkSelection);
    EXPECT_EQ(tabTexts(left), QStringList({ "Explorer", "Search", "Recent List", "Selection" }));
}

}  // namespace
