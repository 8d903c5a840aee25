// The explorer's actions, the side panels and the remembered workspace of
// the real main window, against the development server running in this
// process on a copy of the demo account.
#include "account.h"
#include "accountsettings.h"
#include "basicmemo.h"
#include "commandtable.h"
#include "customlanguage.h"
#include "customsession.h"
#include "demoserver.h"
#include "devmanager.h"
#include "directoryfile.h"
#include "editorform.h"
#include "explorer.h"
#include "fmain.h"
#include "settings.h"
#include "templatecatalog.h"
#include "itempopup.h"
#include "outputpane.h"
#include "paneldock.h"
#include "qmsession.h"
#include "recordinginteraction.h"
#include "selection.h"
#include "sidepanels.h"
#include "tabgroups.h"
#include "workfolder.h"
#include "xrefaccount.h"
#include "xrefpanel.h"
#include "xrefworkbench.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Searches the whole tree, nested nodes included, for a node whose caption equals the text
// exactly, and returns the first match or nullptr. A caption that sits under several groups, such
// as BP under Source Files and under Favourites, yields only the first match in the list Qt
// returns.
QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& caption)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// A null node gives an empty list, because the loop checks the node before it reads the count, so
// a failed findNode can be passed in directly.
QStringList childNames(const QTreeWidgetItem* node)
{
    QStringList names;
    for (int i = 0; node && i < node->childCount(); ++i)
        names << node->child(i)->text(0);
    return names;
}

// Tab captions in tab order, so tests can check both which panels a dock group holds and where
// each one sits.
QStringList tabTexts(const QTabWidget* group)
{
    QStringList texts;
    for (int i = 0; i < group->count(); ++i)
        texts << group->tabText(i);
    return texts;
}

// Each test gets a fresh development server on a copy of the demo account and a real main window
// connected to it. The window's questions and messages go to the recording interaction, so a test
// answers dialogs in advance and reads what was asked afterwards.
class Workbench : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Filled by the server only when it fails to start, and printed with the failure.
        QString error;
        ASSERT_TRUE(server.start(error)) << error.toStdString();
        startMain();
    }

    void TearDown() override
    {
        // The main window's connection and the second user's session are closed before the server
        // stops, so neither connection is left talking to a stopped server.
        stopMain();
        // Set only by tests that open a second session, through lockAsOtherUser or directly.
        if (other)
            other->CloseConnection();
        other.reset();
        server.stop();
    }

    // Opens a client session to the loopback server on the demo account. EXPECT is used rather
    // than ASSERT because gtest's ASSERT can only return from a void function, so a failed
    // connection is recorded and the session is still returned.
    std::unique_ptr<TQMSession> connectSession()
    {
        auto session = std::make_unique<TQMSession>(QStringList { TORVANE_QMCLIENT_LIBRARY });
        EXPECT_TRUE(session->CreateSession()) << session->GetLastError().toStdString();
        EXPECT_TRUE(session->OpenConnection("127.0.0.1:" + QString::number(server.port()), "DEMO",
            DemoServer::kUser, DemoServer::kPassword, QString()))
            << session->GetLastError().toStdString();
        return session;
    }

    void startMain()
    {
        // The window is built on the recording interaction, and connectWith takes over the session
        // that connectSession returns.
        main = std::make_unique<TFMain>(&ui);
        ASSERT_TRUE(main->connectWith(connectSession())) << ui.messages.join("|").toStdString();
        // The side panels are looked up among the window's children, so the pointer is valid only
        // until the window is destroyed.
        panels = main->findChild<TSidePanels*>();
        ASSERT_NE(panels, nullptr);
    }

    // The client library has a few connections per process: each test
    // gives its own back.
    void stopMain()
    {
        // Checks both the window and its session for null, because startMain may have failed
        // before the window connected.
        if (main && main->manager().Session())
            main->manager().Session()->CloseConnection();
        main.reset();
    }

    // Closes the main window as the user does and starts it again.
    void restartMain()
    {
        // The window is closed as a user would close it before it is destroyed. ASSERT stops the
        // test if the window refuses to close.
        ASSERT_TRUE(main->close());
        stopMain();
        startMain();
    }

    QString stored(const QString& file, const QString& item)
    {
        QString record;
        // Reads the record straight from the server's storage, not through the program. A missing
        // item leaves the string empty, which the delete test relies on when it compares against
        // "".
        devserver::Account::open(server.root(), "DEMO")->openFile(file)->read(item, record);
        return record;
    }

    // Another user holding the item's lock.
    void lockAsOtherUser(const QString& file, const QString& item)
    {
        // A second client session that keeps its lock until it releases the item or TearDown
        // closes the session.
        other = connectSession();
        ASSERT_TRUE(other->OpenFile(file, otherFileNo));
        TSessionLock lock;
        lock.Lock = true;
        QString record;
        other->Read(otherFileNo, item, record, lock);
        // Locked reports that another user already held the record, so false here means this
        // session now holds the lock; the workspace test reads true in the opposite case.
        ASSERT_FALSE(lock.Locked);
    }

    // Returns null while the explorer panel is closed, as in
    // PanelsDropDownReopensAClosedPanelWhereItWas.
    TfExplorer* explorer() const { return panels->explorer(); }
    QTreeWidgetItem* fileNode(const QString& file) const { return findNode(explorer()->tree(), file); }

    // Loads the file's items and selects one of them.
    QTreeWidgetItem* selectItem(const QString& file, const QString& item)
    {
        // The double-click loads the file's item list. The loop then looks the file node up again
        // on each pass, and the last child with that caption wins.
        explorer()->nodeDoubleClicked(fileNode(file));
        QTreeWidgetItem* node = nullptr;
        for (int i = 0; i < fileNode(file)->childCount(); ++i)
            if (fileNode(file)->child(i)->text(0) == item)
                node = fileNode(file)->child(i);
        // When no child matches, the current item is set to null and null is returned, and callers
        // assert on that.
        explorer()->tree()->setCurrentItem(node);
        return node;
    }

    // Right-click on an item and an entry of its popup.
    void requestOnItem(const QString& file, const QString& item, TItemRequest request)
    {
        // Selects the item, opens the explorer's pop-up for the current item and clicks the
        // pop-up's button for the request.
        ASSERT_NE(selectItem(file, item), nullptr);
        ASSERT_TRUE(explorer()->openItemPopup());
        explorer()->itemPopup()->entryButton(request)->click();
    }

    // The entry of a node's context menu with that text, triggered.
    bool triggerMenu(QTreeWidgetItem* node, const QString& text)
    {
        // The menu is filled fresh for the node on each call. Only the first action with exactly
        // this text is triggered; false tells the caller that no entry had the text.
        QMenu menu;
        explorer()->fillContextMenu(menu, node);
        for (QAction* action : menu.actions()) {
            if (action->text() == text) {
                action->trigger();
                return true;
            }
        }
        return false;
    }

    static QStringList menuTexts(TfExplorer* panel, QTreeWidgetItem* node)
    {
        QMenu menu;
        panel->fillContextMenu(menu, node);
        QStringList texts;
        // Separators are left out, so the expected lists name only entries that can be chosen.
        for (QAction* action : menu.actions())
            if (!action->isSeparator())
                texts << action->text();
        return texts;
    }

    // The test's own working folder, which also holds the templates written by the template tests.
    TestWorkFolder dir;
    // Holds the queued answers to questions, prompts and inputs, and records every question and
    // message shown.
    RecordingInteraction ui;
    DemoServer server;
    std::unique_ptr<TFMain> main;
    // The second user's session, closed in TearDown.
    std::unique_ptr<TQMSession> other;
    // Set by OpenFile in lockAsOtherUser and used again to release the lock.
    int otherFileNo = 0;
    // Not owned. It points into the main window and is valid only between startMain and stopMain;
    // startMain sets it again after each restart.
    TSidePanels* panels = nullptr;
};

TEST_F(Workbench, FileMenuTogglesFavouritesInTheAccountSettings)
{
    QTreeWidgetItem* bp = fileNode("BP");
    ASSERT_NE(bp, nullptr);
    // A file node offers its item actions, while the first top-level node (a group) offers only
    // Refresh.
    EXPECT_EQ(menuTexts(explorer(), bp),
        QStringList({ "Refresh", "New Item...", "Open Dictionary", "Add to Favourites", "Find in File..." }));
    EXPECT_EQ(menuTexts(explorer(), explorer()->tree()->topLevelItem(0)), QStringList({ "Refresh" }));

    ASSERT_TRUE(triggerMenu(bp, "Add to Favourites"));
    const QTreeWidgetItem* favourites = findNode(explorer()->tree(), "Favourites");
    EXPECT_EQ(childNames(favourites), QStringList({ "BP" }));
    // A separate settings object, keyed by the same host and account, is loaded from storage to
    // prove that the favourite was written there and not only shown in the tree.
    TAccountSettings written;
    written.Host = main->manager().AccountSettings().Host;
    written.Account = main->manager().AccountSettings().Account;
    written.Load();
    EXPECT_EQ(written.Favourites, "BP");

    // The first child of Favourites is the BP node inside that group, whose menu offers removal
    // instead of addition.
    ASSERT_TRUE(triggerMenu(favourites->child(0), "Remove from Favourites"));
    EXPECT_EQ(childNames(favourites), QStringList());
    written.Load();
    EXPECT_EQ(written.Favourites, "");
}

TEST_F(Workbench, FileNodesShowAnArrowUntilKnownEmpty)
{
    QTreeWidgetItem* empty = fileNode("BP.OUT");
    ASSERT_NE(empty, nullptr);
    // Before the item list is read, the file cannot be known to be empty, so it shows an arrow
    // like any other file.
    EXPECT_EQ(empty->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    empty->setExpanded(true); // the arrow loads the list
    EXPECT_EQ(empty->childCount(), 0);
    // After expanding finds no items, the policy changes so that the arrow disappears.
    EXPECT_EQ(empty->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);

    QTreeWidgetItem* bp = fileNode("BP");
    bp->setExpanded(true);
    EXPECT_TRUE(childNames(bp).contains("HELLO"));
}

TEST_F(Workbench, NewItemFromTheFileMenuIsSavedIntoTheListAndTheRecentList)
{
    QTreeWidgetItem* bp = fileNode("BP");
    // The item list is loaded first, so the new item's place in it can be checked after the save.
    explorer()->nodeDoubleClicked(bp);
    ASSERT_TRUE(triggerMenu(bp, "New Item..."));
    auto* editor = dynamic_cast<TfEditorForm*>(main->activeEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->FileName(), "BP");
    EXPECT_EQ(editor->windowTitle(), "Untitled");
    // A window never saved is not in the recent list.
    EXPECT_TRUE(panels->recentItems().isEmpty());

    editor->setText("CRT 'NEW'");
    // One prompt is queued for the change note that the save asks for.
    ui.promptAnswers = { QStringList { "a new item" } }; // the server asks what changed
    ASSERT_TRUE(editor->SaveAs("BP", "AAA.NEW")) << ui.messages.join("|").toStdString();
    EXPECT_EQ(stored("BP", "AAA.NEW"), "CRT 'NEW'");
    // value(0) gives an empty string if the list is empty, so a missing item fails the comparison
    // instead of crashing the test. AAA.NEW sorts ahead of the demo items.
    EXPECT_EQ(childNames(bp).value(0), "AAA.NEW"); // in the list's order
    EXPECT_EQ(panels->recentItems(), QList<TWorkspaceItem>({ { "BP", "AAA.NEW", 0 } }));
    EXPECT_EQ(childNames(findNode(panels->recent()->tree(), "BP")), QStringList({ "AAA.NEW" }));
}

TEST_F(Workbench, DeleteItemAsksWithItsNameAndHonoursLocks)
{
    using Answer = IInteraction::Answer;
    const QString before = stored("BP", "HELLO");

    // The queued No answers the delete question, so the record must stay as it was.
    ui.answers = { Answer::No };
    requestOnItem("BP", "HELLO", TItemRequest::Delete);
    EXPECT_EQ(ui.questions, QStringList({ "Delete item HELLO from file BP? This cannot be undone." }));
    EXPECT_EQ(stored("BP", "HELLO"), before);

    lockAsOtherUser("BP", "HELLO");
    ui.answers = { Answer::Yes };
    requestOnItem("BP", "HELLO", TItemRequest::Delete);
    // The lock is reported in exactly one message, and no record is removed.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith("BP HELLO was not deleted: it is locked by user"))
        << ui.messages[0].toStdString();
    EXPECT_EQ(stored("BP", "HELLO"), before);
    other->Release(otherFileNo, "HELLO");

    // Open in a window of this program: refused before asking.
    main->openForEdit("BP", "HELLO");
    // The earlier messages and questions are cleared, so only what this request produces is
    // checked.
    ui.messages.clear();
    ui.questions.clear();
    requestOnItem("BP", "HELLO", TItemRequest::Delete);
    EXPECT_TRUE(ui.questions.isEmpty());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].contains("is open in a window"));
    main->commands().run("close");
    // Runs the deleteLater calls posted by closing the window, so the editor is destroyed before
    // the next delete request is made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ui.answers = { Answer::Yes };
    requestOnItem("BP", "HELLO", TItemRequest::Delete);
    EXPECT_EQ(stored("BP", "HELLO"), "") << ui.messages.join("|").toStdString();
    EXPECT_FALSE(childNames(fileNode("BP")).contains("HELLO"));
    EXPECT_TRUE(main->outputPane().toPlainText().contains("Deleted BP HELLO"));
}

TEST_F(Workbench, CopyItemWritesTheRecordUnderTheNewNameAndAsksBeforeOverwriting)
{
    const QString hello = stored("BP", "HELLO");
    QString target = "HELLO.COPY";
    // Replaces the name dialog. It checks that the dialog opens in save mode and starts from the
    // item being copied, then answers with target, which is captured by reference so that the
    // second copy uses its new value.
    main->askItemName = [&](QString& file, QString& item, bool saving) {
        EXPECT_TRUE(saving);
        EXPECT_EQ(file + " " + item, "BP HELLO"); // starts with the item copied
        item = target;
        return true;
    };
    requestOnItem("BP", "HELLO", TItemRequest::Copy);
    EXPECT_EQ(stored("BP", "HELLO.COPY"), hello);
    EXPECT_TRUE(childNames(fileNode("BP")).contains("HELLO.COPY"));

    // Onto an existing item: only with the user's agreement.
    target = "CHECK.DEMO";
    const QString existing = stored("BP", "CHECK.DEMO");
    // No to the overwrite question: the existing record must be left byte for byte.
    ui.answers = { IInteraction::Answer::No };
    requestOnItem("BP", "HELLO", TItemRequest::Copy);
    EXPECT_EQ(ui.questions, QStringList({ "BP CHECK.DEMO exists already. Do you wish to overwrite it?" }));
    EXPECT_EQ(stored("BP", "CHECK.DEMO"), existing);
}

// INCLUDES holds include items that are never compiled themselves: its
// items put it among the source files beside BP, whose programs have been.
TEST_F(Workbench, AFileOfIncludesIsASourceFileByWhatItHolds)
{
    QTreeWidgetItem* sources = findNode(explorer()->tree(), "Source Files");
    ASSERT_NE(sources, nullptr);
    // The Source Files group lists exactly these two files, in this order.
    EXPECT_EQ(childNames(sources), QStringList({ "BP", "INCLUDES" }));
}

TEST_F(Workbench, FindInFileBringsTheSelectionPanelWithTheFileNamed)
{
    ASSERT_TRUE(triggerMenu(fileNode("CUSTOMERS"), "Find in File..."));
    TfSelection* selection = panels->selection();
    ASSERT_NE(selection, nullptr);
    // The selection panel becomes the current tab of the left dock group, with CUSTOMERS already
    // chosen as its file.
    EXPECT_EQ(main->panelDock().tabLeft()->currentWidget(), selection);
    EXPECT_EQ(selection->fileBox()->currentText(), "CUSTOMERS");
}

TEST_F(Workbench, PanelsDropDownReopensAClosedPanelWhereItWas)
{
    QTabWidget* left = main->panelDock().tabLeft();
    QTabWidget* right = main->panelDock().tabRight();
    // The search panel moved to the left group, then closed there.
    right->removeTab(right->indexOf(panels->search()));
    left->addTab(panels->search(), "Search");
    panels->search()->setPinDockOwner(left);
    panels->explorer()->close();
    // Runs the deferred deletion of the closed explorer, so panels->explorer() really reports
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    panels->search()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(panels->explorer(), nullptr);
    EXPECT_EQ(tabTexts(left), QStringList({ "Recent List", "Selection" }));

    main->commands().run("panelExplorer");
    main->commands().run("panelSearch");
    ASSERT_NE(panels->explorer(), nullptr);
    // The explorer comes back at the front of the group and the search panel at the end, where it
    // was. The right group keeps only Snippets.
    EXPECT_EQ(tabTexts(left), QStringList({ "Explorer", "Recent List", "Selection", "Search" }));
    EXPECT_EQ(tabTexts(right), QStringList({ "Snippets" }));
    EXPECT_NE(fileNode("BP"), nullptr); // loaded again
    // The panel reopened last becomes the current tab.
    EXPECT_EQ(left->currentWidget(), panels->search());
}

// At 1,024 pixels with a program open the explorer can be made wider; it
// keeps that width when another program opens and after a restart.
TEST_F(Workbench, TheExplorerWidenedBesideAProgramKeepsItsWidth)
{
    // A 1,024-pixel window with a program open is the case the comment above this test describes.
    main->resize(1024, 700);
    main->show();
    main->openForEdit("BP", "CUST.REPORT");
    QCoreApplication::processEvents();
    QDockWidget* dock = main->panelDock().dockOf(main->panelDock().tabLeft());
    main->resizeDocks({ dock }, { 320 }, Qt::Horizontal);
    QCoreApplication::processEvents();
    // On failure the message shows the central widget's width and minimum width, next to the
    // dock's width.
    EXPECT_GE(dock->width(), 310) << "central " << main->centralWidget()->width() << " min "
                                  << main->centralWidget()->minimumSizeHint().width();
    main->openForEdit("BP", "HELLO");
    QCoreApplication::processEvents();
    // Opening a second program must not shrink the widened dock.
    EXPECT_GE(dock->width(), 310);

    // After a restart the window gets its old width back and the dock is still wide.
    restartMain();
    main->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(main->width(), 1024);
    EXPECT_GE(main->panelDock().dockOf(main->panelDock().tabLeft())->width(), 310);
}

TEST_F(Workbench, WorkspaceComesBackAfterARestart)
{
    main->resize(700, 500);
    // The second tab group is shown, and after the restart it must be visible again.
    main->toggleSecondTabGroup();
    main->openForEdit("BP", "HELLO");
    main->openReadOnly("BP", "CHECK.DEMO"); // viewing only: not offered again
    main->newSourceEditor("never saved"); // no name: not offered, not listed
    auto* hello = dynamic_cast<TfEditorForm*>(main->editors().findContaining("BP", "HELLO"));
    ASSERT_NE(hello, nullptr);
    hello->GoToLine(3);
    main->tabGroups().moveToOther(hello);

    // Only the question asked during the restart is compared.
    ui.questions.clear();
    restartMain();
    EXPECT_EQ(main->size(), QSize(700, 500));
    EXPECT_TRUE(main->tabGroups().tabSecond()->isVisibleTo(main.get()));
    // Only HELLO is offered again: the read-only item and the unnamed document are not asked
    // about.
    EXPECT_EQ(ui.questions,
        QStringList({ "This item was open when you last worked on this account: BP HELLO. Open it again?" }));
    auto* reopened = dynamic_cast<TfEditorForm*>(main->editors().findContaining("BP", "HELLO"));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->memo()->CurY(), 2);
    // It comes back in the group it was in.
    EXPECT_GE(main->tabGroups().tabSecond()->indexOf(reopened), 0);
    EXPECT_FALSE(reopened->IsReadOnly());
    // One editor: neither the read-only window nor the unsaved one came back.
    EXPECT_EQ(main->editors().count(), 1);
    // Opened with its lock: another user cannot take it.
    other = connectSession();
    int fileNo = 0;
    ASSERT_TRUE(other->OpenFile("BP", fileNo));
    TSessionLock lock;
    lock.Lock = true;
    QString record;
    other->Read(fileNo, "HELLO", record, lock);
    EXPECT_TRUE(lock.Locked);

    // The recent list holds both named items, the read-only one included, and never the unsaved
    // text.
    EXPECT_EQ(
        panels->recentItems(), QList<TWorkspaceItem>({ { "BP", "HELLO", 0 }, { "BP", "CHECK.DEMO", 0 } }));
    EXPECT_EQ(childNames(findNode(panels->recent()->tree(), "BP")), QStringList({ "HELLO", "CHECK.DEMO" }));
}

// A new item from a template goes to the file selected in the explorer; a
// template that names its program NAME asks for the name and fills it in;
// no empty line is added at the end.
TEST_F(Workbench, NewItemFromTemplateTakesTheSelectedFileAndFillsTheName)
{
    QString error;
    // NAME appears twice, on the SUBROUTINE line and in a string, so the test can check that every
    // occurrence is replaced.
    ASSERT_TRUE(saveTemplateText(dir.file("Templates"), "BASIC", "Sub",
        "      SUBROUTINE NAME(A)\r\n      A = 'NAME'\r\n      RETURN\r\n   END\r\n", error));
    // Points the program at the test's own template folder.
    main->manager().Settings().TemplatePath = dir.file("Templates");
    // Replaces the template dialog with a fixed choice, the template written above.
    main->chooseTemplate = [](QString& name, QString& category) {
        name = "Sub";
        category = "BASIC";
        return true;
    };
    // Selecting an item of BP is what gives the new document its file.
    ASSERT_NE(selectItem("BP", "HELLO"), nullptr);
    // Answers the question for the program's name, which replaces NAME.
    ui.inputAnswers = { QString("CUST.SUB") };
    main->commands().run("loadTemplate");
    auto* editor = dynamic_cast<TfEditorForm*>(main->activeEditor());
    ASSERT_NE(editor, nullptr) << ui.messages.join("|").toStdString();
    EXPECT_EQ(editor->FileName(), "BP");
    // The document has a file but no item name yet: it is new and not saved.
    EXPECT_EQ(editor->ItemName(), "");
    // Four lines, the same number as the template: the template's last CRLF adds no empty fifth
    // line.
    EXPECT_EQ(editor->memo()->lineCount(), 4);
    EXPECT_EQ(editor->memo()->lineText(0), "      SUBROUTINE CUST.SUB(A)");
    EXPECT_EQ(editor->memo()->lineText(1), "      A = 'CUST.SUB'");

    // Cancelling the name makes no document.
    const int open = main->editors().count();
    // nullopt stands for a cancelled input, after which the number of editors must stay the same.
    ui.inputAnswers = { std::nullopt };
    main->commands().run("loadTemplate");
    EXPECT_EQ(main->editors().count(), open);
}

// Save As > Template keeps the active text as a template of the folder.
TEST_F(Workbench, SaveAsTemplateKeepsTheActiveText)
{
    main->manager().Settings().TemplatePath = dir.file("Templates");
    // The 0xFE character separates the two lines in the editor's text; the expected template text
    // shows it written back as CRLF.
    main->newSourceEditor(QString("PRINT 1") + QChar(0xFE) + "END");
    // The two inputs are answered in order and name the template's folder and file, as the path
    // read below shows.
    ui.inputAnswers = { QString("Mine"), QString("Two Lines") };
    main->commands().run("saveAsTemplate");
    QString text;
    ASSERT_TRUE(readTemplateText(templateFilePath(dir.file("Templates"), "Mine", "Two Lines"), text))
        << ui.messages.join("|").toStdString();
    EXPECT_EQ(text, "PRINT 1\r\nEND");
}

// Alt+Left and Alt+Right go back and forward through jumps, across windows.
TEST_F(Workbench, BackAndForwardFollowTheJumps)
{
    main->openAtLine("BP", "CUST.REPORT", 2);
    main->openAtLine("BP", "CUST.REPORT", 30); // go to a line far below
    main->openAtLine("BP", "HELLO", 3); // another item
    auto line = [this](const char* item) {
        auto* editor = dynamic_cast<TfEditorForm*>(main->activeEditor());
        EXPECT_NE(editor, nullptr);
        EXPECT_EQ(editor ? editor->ItemName() : QString(), QString(item));
        // caretLine counts from zero, so one is added to compare with the lines the test opened
        // at.
        return editor ? editor->activeMemo()->caretLine() + 1 : 0;
    };
    EXPECT_EQ(line("HELLO"), 3);
    main->commands().run("navigateBack");
    EXPECT_EQ(line("CUST.REPORT"), 30);
    main->commands().run("navigateBack");
    EXPECT_EQ(line("CUST.REPORT"), 2);
    main->commands().run("navigateForward");
    EXPECT_EQ(line("CUST.REPORT"), 30);
    main->commands().run("navigateForward");
    EXPECT_EQ(line("HELLO"), 3);
    // Alt+Left is bound to going back.
    EXPECT_EQ(main->commands().commandForKey(QKeySequence(Qt::ALT | Qt::Key_Left)), "navigateBack");
}

TEST_F(Workbench, ShippedProgramTemplateBuildsOnTheDemoAccount)
{
    QFile file(qEnvironmentVariable("TORVANE_SOURCE_DIR") + "/templates/BASIC/Program.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The shipped template's NAME placeholder is replaced by hand, as the template command would
    // do.
    const QString text = QString::fromLatin1(file.readAll()).replace("NAME", "NEW.PROGRAM");
    main->newSourceEditor(text);
    auto* editor = dynamic_cast<TfEditorForm*>(main->activeEditor());
    ASSERT_NE(editor, nullptr);
    // One prompt is queued for the change note that the server asks for on save.
    ui.promptAnswers = { QStringList { "from the template" } };
    ASSERT_TRUE(editor->SaveAs("BP", "NEW.PROGRAM")) << ui.messages.join("|").toStdString();
    QString output;
    // The BASIC command compiles the saved item on the server, and the compiler's output must
    // report no errors.
    ASSERT_TRUE(main->manager().Execute("BASIC BP NEW.PROGRAM", output));
    EXPECT_TRUE(output.contains("Compiled 1 program(s) with no errors")) << output.toStdString();
}

// The cross-reference of the demo account: read at the first question, kept
// fresh by a save, warning before a used item is deleted, and read again by
// Refresh. Its cache goes to a folder of the test's own.
class XrefWorkbench : public Workbench {
protected:
    void SetUp() override
    {
        // Set before the base SetUp, so the cross-reference started with the window keeps its
        // cache in this test's folder.
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
        Workbench::SetUp();
    }
    void TearDown() override
    {
        Workbench::TearDown();
        // Unset after the window is gone, so later tests in the process see no leftover cache
        // path.
        qunsetenv("XDG_CACHE_HOME");
    }

    TXrefPanel& panel() const { return main->xref().panel(); }

    // Lets the refresh run its batches until it is over.
    bool waitForRefresh()
    {
        // The refresh advances in batches on the event loop, so events are run in 50 ms slices for
        // up to 60 seconds. The return value says whether the refresh ended in time.
        QElapsedTimer clock;
        clock.start();
        while (main->xref().account()->refreshing() && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return !main->xref().account()->refreshing();
    }

    QStringList rowItems() const
    {
        // Each row as column 0 and column 1 joined by a colon, for example "BP CUST.REPORT:6".
        QStringList items;
        for (int i = 0; i < panel().list()->topLevelItemCount(); ++i)
            items << panel().list()->topLevelItem(i)->text(0) + ':' + panel().list()->topLevelItem(i)->text(1);
        return items;
    }

    TempDir cache;
};

TEST_F(XrefWorkbench, FirstQuestionReadsTheAccountAndASaveKeepsItFresh)
{
    main->xref().whereUsed("CUSTOMERS");
    ASSERT_TRUE(waitForRefresh());
    QTabWidget* bottom = main->panelDock().tabBase();
    EXPECT_EQ(bottom->currentWidget(), &panel());
    EXPECT_EQ(panel().title(), "Where Used: CUSTOMERS");
    EXPECT_EQ(rowItems(), QStringList({ "BP CUST.REPORT:6", "BP FIND.CITY:4", "BP UPDATE.BALANCE:5" }));
    // The whole account's cross-reference is kept as a single file in the test's cache folder.
    EXPECT_TRUE(QDir(cache.file("torvane")).entryList(QDir::Files).size() == 1);

    // A new item saved through the program is known at once.
    QString record = "PROGRAM PHONE.LIST" + QString(QChar(0xFE)) + "CALL FORMAT.PHONES(P, L)";
    QString file = "BP", item = "PHONE.LIST";
    int fileNo = -1;
    QString scratch;
    // The item is opened for update through the program, and afterwards saved and released through
    // it, so the cross-reference learns of the new item through the save.
    ASSERT_EQ(main->manager().OpenItem(file, item, scratch, fileNo, true), orUpdate);
    ui.promptAnswers = { QStringList { "calls the phone formatter" } };
    ASSERT_TRUE(main->manager().saveItem(fileNo, file, item, record)) << main->manager().LastError().toStdString();
    main->manager().releaseItem(fileNo, file, item, false);
    main->xref().whereUsed("FORMAT.PHONES");
    // No refresh is running, so the new row can only have come from the save.
    EXPECT_FALSE(main->xref().account()->refreshing());
    EXPECT_EQ(rowItems(), QStringList({ "BP PHONE.LIST:2" }));

    // A double-click opens the caller at its line.
    emit panel().list()->itemDoubleClicked(panel().list()->topLevelItem(0), 0);
    auto* editor = dynamic_cast<TfEditorForm*>(main->activeEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->ItemName(), "PHONE.LIST");

    // Deleting the subroutine warns with its callers first.
    ui.answers = { IInteraction::Answer::No };
    requestOnItem("BP", "FORMAT.PHONES", TItemRequest::Delete);
    EXPECT_EQ(ui.questions,
        QStringList({ "FORMAT.PHONES is called by 1 item:\nBP PHONE.LIST:2: CALL FORMAT.PHONES(P, L)\n\n"
                      "Delete item FORMAT.PHONES from file BP? This cannot be undone." }));
    EXPECT_EQ(stored("BP", "FORMAT.PHONES").isEmpty(), false);

    // The explorer's item pop-up lists the uses of an item.
    requestOnItem("BP", "FORMAT.PHONES", TItemRequest::WhereUsed);
    // Asked from the pop-up, the title names the file as well as the item.
    EXPECT_EQ(panel().title(), "Where Used: BP FORMAT.PHONES");
    EXPECT_EQ(rowItems(), QStringList({ "BP PHONE.LIST:2" }));
}

TEST_F(XrefWorkbench, RefreshFindsWhatChangedOutsideTheProgram)
{
    main->xref().showUnresolved();
    ASSERT_TRUE(waitForRefresh());
    EXPECT_EQ(rowItems(), QStringList({ "BP CHECK.DEMO:8" }));
    // The item is written into the server's storage, where the program cannot see it.
    QFile outside(server.root() + "/accounts/DEMO/BP/OUTSIDE");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("PROGRAM OUTSIDE\nCALL NOT.THERE\n");
    outside.close();
    panel().refreshButton()->click();
    // The click only starts the refresh; its batches run during the wait that follows.
    EXPECT_TRUE(main->xref().account()->refreshing());
    ASSERT_TRUE(waitForRefresh());
    // Only OUTSIDE is new: one item added and none changed or removed.
    EXPECT_EQ(panel().status(), "Cross-reference read again: 1 added, 0 changed, 0 removed");
    main->xref().showUnresolved();
    EXPECT_EQ(rowItems(), QStringList({ "BP CHECK.DEMO:8", "BP OUTSIDE:2" }));
}

// The editors learn from the cross-reference where the account's catalog
// sends a CALL.
TEST_F(XrefWorkbench, EditorsAskTheCrossReferenceWhereACallLeads)
{
    // Writes straight into the account's storage and returns true only when the whole text was
    // written.
    const auto write = [this](const QString& path, const QByteArray& text) {
        QFile file(server.root() + "/accounts/DEMO/" + path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    ASSERT_TRUE(write("BP/MAILER", "PROGRAM MAILER\nCALL SEND.MAIL(A)\n"));
    // A VOC entry that the test expects to send a CALL of SEND.MAIL to item SEND.MAIL.V2 of
    // INCLUDES.
    ASSERT_TRUE(write("VOC/SEND.MAIL", "V\nCS\nINCLUDES\nSEND.MAIL.V2\n"));
    main->xref().showUnresolved();
    ASSERT_TRUE(waitForRefresh());
    QString file, item;
    // The callback is set on the manager once the cross-reference is in use, and editors ask it
    // where a CALL leads.
    ASSERT_TRUE(main->manager().OnFindCalledItem);
    EXPECT_TRUE(main->manager().OnFindCalledItem("SEND.MAIL", file, item));
    EXPECT_EQ(file + ' ' + item, "INCLUDES SEND.MAIL.V2");
    // A name with no catalogue entry gives false.
    EXPECT_FALSE(main->manager().OnFindCalledItem("UPDATE.BALANCE.NOT.CATALOGUED", file, item));
}

// Stored commands and pointers of VOC open in the language that fits them;
// Build and Catalog are offered for BASIC programs only, and a refused build
// leaves nothing behind in the account.
TEST_F(Workbench, StoredCommandsOpenInTheirLanguageAndOnlyProgramsBuild)
{
    // Each row names an item, the language its editor must pick, and whether Build and Catalog
    // apply to it.
    const struct {
        const char* file;
        const char* item;
        const char* language;
        bool builds;
    } rows[] = {
        { "VOC", "LONDON.CUSTOMERS", "Paragraph", false },
        { "VOC", "CUST.BY.CITY", "PROC", false },
        { "VOC", "CUST", "Data", false },
        { "BP", "HELLO", "OpenQM Basic", true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        main->openForEdit(row.file, row.item);
        auto* editor = dynamic_cast<TfEditorForm*>(main->activeEditor());
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->contains(row.file, row.item));
        ASSERT_NE(editor->Language(), nullptr);
        EXPECT_EQ(editor->Language()->LanguageName(), row.language);
        for (const char* command : { "build", "catalog" }) {
            QAction* action = main->commands().action(command);
            // Both commands are enabled only for the BASIC program, and a disabled command's
            // tooltip gives the reason.
            EXPECT_EQ(action->isEnabled(), row.builds) << command;
            EXPECT_EQ(action->toolTip().contains("Only BASIC programs"), !row.builds)
                << action->toolTip().toStdString();
        }
        if (!row.builds) {
            // Sent anyway (a drop-down, a key): refused with the reason.
            main->router().doAction(acBuild);
            main->router().doAction(acPublish);
            EXPECT_TRUE(main->outputPane().toPlainText().contains(
                QString(row.file) + " " + row.item + " was not built: Only BASIC programs"));
        }
    }
    // The refused builds left neither an output file nor a VOC.OUT record in the account.
    EXPECT_FALSE(QFileInfo::exists(server.root() + "/accounts/DEMO/VOC.OUT"));
    EXPECT_TRUE(stored("VOC", "VOC.OUT").isEmpty());
    // Refusals go to the output pane, not to message boxes.
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
}

// Build and Catalog of programs whose names hold blanks and quotes: the
// command carries each name as one word, so the right item is built.
TEST_F(Workbench, BuildAndCatalogOfNamesWithBlanksAndQuotes)
{
    const auto bp = devserver::Account::open(server.root(), "DEMO")->openFile("BP");
    // Names with a blank, double quotes and an apostrophe, each one written directly as a two-line
    // program.
    for (const QString name : { "my prog", "say \"hi\"", "it's" }) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(bp->write(name, "* program" + QString(QChar(0xFE)) + "CRT 1"), devserver::ItemStatus::Ok);
        main->openForEdit("BP", name);
        ASSERT_NE(dynamic_cast<TfEditorForm*>(main->activeEditor()), nullptr);
        ASSERT_TRUE(main->commands().action("build")->isEnabled());
        // The pane is cleared before each command, so only this item's output is searched.
        main->outputPane().clearOutput();
        main->commands().run("build");
        const QString built = main->outputPane().toPlainText();
        EXPECT_TRUE(built.contains("BP " + name + " Built Successfully")) << built.toStdString();
        // Splits on runs of CR and LF, so line endings do not leave empty entries between the
        // lines.
        QStringList lines = built.split(QRegularExpression("[\r\n]+"));
        const qsizetype compiling = lines.indexOf("Compiling BP " + name);
        ASSERT_GE(compiling, 0) << built.toStdString();
        // value gives an empty string past the end of the list, so a missing line fails the
        // comparison instead of crashing the test.
        EXPECT_EQ(lines.value(compiling + 1), "0 error(s)") << built.toStdString();
        main->outputPane().clearOutput();
        main->commands().run("catalog");
        const QString catalogued = main->outputPane().toPlainText();
        EXPECT_TRUE(catalogued.contains(name + " added to the account's catalogue"))
            << catalogued.toStdString();
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
}

// Find in File finds the text typed, whatever its characters, lists every
// line that holds it, and opens a listed line with the caret on the text
// there. Enter in the text box searches.
TEST_F(Workbench, FindInFileListsEachMatchingLineAndOpensAtIt)
{
    ASSERT_TRUE(triggerMenu(fileNode("BP"), "Find in File..."));
    TfSelection* selection = panels->selection();
    ASSERT_NE(selection, nullptr);
    // Sets the text and the case option, presses Return in the search box, and returns the listed
    // lines as "ITEM line: text".
    auto search = [&](const QString& word, bool ignoreCase) {
        selection->searchBox()->setText(word);
        selection->ignoreCaseBox()->setChecked(ignoreCase);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(selection->searchBox(), &enter);
        QStringList listed;
        for (int i = 0; i < selection->resultList()->count(); ++i)
            listed << selection->resultList()->item(i)->text();
        return listed;
    };
    const QStringList holdingCannot = { "CUST.REPORT 7: CRT \"Cannot open CUSTOMERS\"",
        "FIND.CITY 4: OPEN \"CUSTOMERS\" TO F.CUST ELSE STOP \"Cannot open CUSTOMERS\"",
        "UPDATE.BALANCE 6: ERR.TEXT = \"Cannot open CUSTOMERS\"" };
    // The leading quote is part of the text searched, and the same three lines are found with and
    // without ignoring case.
    EXPECT_EQ(search("\"Cannot", false), holdingCannot);
    EXPECT_EQ(search("\"cannot", true), holdingCannot);
    // None of these texts occurs in BP, so each one must list nothing whatever characters it
    // holds.
    for (const char* code : { "3A", "0X", "1N", "...", "'\"\\" })
        EXPECT_EQ(search(code, true), QStringList()) << code;

    ASSERT_EQ(search("\"cannot OPEN", true), holdingCannot);
    selection->entryDoubleClicked(selection->resultList()->item(1));
    auto* editor = dynamic_cast<TfEditorForm*>(main->activeEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->contains("BP", "FIND.CITY"));
    EXPECT_EQ(editor->memo()->CurY(), 3);
    // The selection is the text as it stands in the line, not as it was typed.
    EXPECT_EQ(editor->memo()->GetSelection(), "\"Cannot open");

    // Two lines of one item: the second opens on its own line.
    const QStringList customers = search("CUSTOMERS\"", false);
    ASSERT_EQ(customers.size(), 5) << customers.join("|").toStdString();
    EXPECT_TRUE(customers[4].startsWith("UPDATE.BALANCE 6: ")) << customers[4].toStdString();
    selection->entryDoubleClicked(selection->resultList()->item(4));
    editor = dynamic_cast<TfEditorForm*>(main->activeEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->contains("BP", "UPDATE.BALANCE"));
    EXPECT_EQ(editor->memo()->CurY(), 5);
    EXPECT_EQ(editor->memo()->GetSelection(), "CUSTOMERS\"");
}

} // namespace
