// After Reconnect every kind of window works again on the new session: the
// source editor, the record grid editor, the dictionary editor, the capture
// window and the version history. Windows that held a lock hold it again;
// one that cannot have it back turns read-only and says why. On an account
// without the development interface, Version History and Properties are
// not offered, and say why.
#include "demoaccountwindows.h"

#include "capture.h"
#include "commandtable.h"
#include "dictform.h"
#include "dictionarytable.h"
#include "dynarray.h"
#include "editorform.h"
#include "editwindow.h"
#include "outputpane.h"
#include "recordgridmodel.h"
#include "valuegridform.h"
#include "versionhist.h"

#include <QAction>
#include <QDir>
#include <QStatusBar>

namespace {

class ReconnectWindows : public DemoAccountWindows { };

TEST_P(ReconnectWindows, EveryWindowOpensItsItemAgainAndSaves)
{
    main->openForEdit("BP", "HELLO");
    auto* editor = dynamic_cast<TfEditorForm*>(main->activeEditor());
    ASSERT_NE(editor, nullptr);
    main->openInGrid("CUSTOMERS", "1001");
    auto* grid = dynamic_cast<TfValueGridForm*>(main->activeEditor());
    ASSERT_NE(grid, nullptr);
    ui.inputAnswers = { QString("CUSTOMERS") };
    main->commands().run("dictionary");
    auto* dict = dynamic_cast<TfDictionary*>(main->activeEditor());
    ASSERT_NE(dict, nullptr);
    main->commands().run("capture");
    auto* capture = dynamic_cast<TfCapture*>(main->activeEditor());
    ASSERT_NE(capture, nullptr);
    capture->setRec("captured");
    if (withInterface())
        ui.promptAnswers = { QStringList { "a capture" } };
    ASSERT_TRUE(capture->SaveAs("BP", "CAPTURED")) << ui.messages.join("|").toStdString();
    TfVersionHist* history = nullptr;
    if (withInterface()) {
        main->openHistory("BP", "CAPTURED");
        history = dynamic_cast<TfVersionHist*>(main->activeEditor());
        ASSERT_NE(history, nullptr) << ui.messages.join("|").toStdString();
    }

    reconnectWhenFree({ { "BP", "HELLO" }, { "CUSTOMERS", "1001" }, { "BP", "CAPTURED" } });

    // Each window that held a lock holds it again.
    EXPECT_TRUE(lockedForOthers("BP", "HELLO"));
    EXPECT_TRUE(lockedForOthers("CUSTOMERS", "1001"));
    EXPECT_TRUE(lockedForOthers("BP", "CAPTURED"));

    // Each saves on the new session.
    main->activateEditor(editor);
    main->router().doAction(acInsertText, QString("* after reconnecting\r\n"));
    save();
    EXPECT_FALSE(editor->Modified()) << ui.messages.join("|").toStdString();
    EXPECT_EQ(stored("BP", "HELLO"), editor->Rec());

    main->activateEditor(grid);
    grid->model()->setData(grid->model()->index(0, 0), "Reconnected Ltd");
    save();
    EXPECT_FALSE(grid->Modified()) << ui.messages.join("|").toStdString();
    EXPECT_TRUE(stored("CUSTOMERS", "1001").startsWith("Reconnected Ltd" + QString(FieldMark)));

    main->activateEditor(dict);
    TDictTable* data = dict->table(dpData);
    const int city = data->rowsWithId("CITY").value(0, -1);
    data->setData(data->index(city, 2), "Town");
    save();
    EXPECT_FALSE(data->isMarked(city)) << main->outputPane().toPlainText().toStdString();
    EXPECT_EQ(stored("DICT CUSTOMERS", "CITY").section(FieldMark, 3, 3), "Town");

    main->activateEditor(capture);
    capture->setRec("captured again");
    capture->setModified(true);
    save();
    EXPECT_FALSE(capture->Modified()) << ui.messages.join("|").toStdString();
    EXPECT_EQ(stored("BP", "CAPTURED"), "captured again");

    if (history) {
        ASSERT_TRUE(history->showVersionAt(0)) << ui.messages.join("|").toStdString();
        EXPECT_TRUE(history->versionLabelText().startsWith("Version "))
            << history->versionLabelText().toStdString();
    }
    EXPECT_TRUE(ui.errors.isEmpty()) << ui.errors.join("|").toStdString();
}

// Between the end of the old session and the windows opening their items
// again, another user takes the items: the windows keep their text, turn
// read-only, say why, and write nothing.
TEST_P(ReconnectWindows, AWindowThatCannotHaveItsLockBackTurnsReadOnlyAndSaysWhy)
{
    main->openInGrid("CUSTOMERS", "1002");
    auto* grid = dynamic_cast<TfValueGridForm*>(main->activeEditor());
    ASSERT_NE(grid, nullptr);
    grid->model()->setData(grid->model()->index(0, 0), "Mine Ltd");
    main->commands().run("capture");
    auto* capture = dynamic_cast<TfCapture*>(main->activeEditor());
    ASSERT_NE(capture, nullptr);
    capture->setRec("captured");
    if (withInterface())
        ui.promptAnswers = { QStringList { "a capture" } };
    ASSERT_TRUE(capture->SaveAs("BP", "CAPTURED"));
    ui.inputAnswers = { QString("CUSTOMERS") };
    main->commands().run("dictionary");
    auto* dict = dynamic_cast<TfDictionary*>(main->activeEditor());
    ASSERT_NE(dict, nullptr);

    ASSERT_TRUE(main->manager().Reconnect(DemoServer::kPassword))
        << main->manager().LastError().toStdString();
    const QString before = stored("CUSTOMERS", "1002");
    ASSERT_TRUE(lockAsAnotherUser("CUSTOMERS", "1002"));
    ASSERT_TRUE(lockAsAnotherUser("BP", "CAPTURED"));
    // The dictionary's folder is gone for the moment.
    const QString dictFolder = server.root() + "/accounts/DEMO/CUSTOMERS.DIC";
    ASSERT_TRUE(QDir().rename(dictFolder, dictFolder + ".away"));

    for (IEditWindow* window : main->editors().items())
        window->doAction(acReconnected);

    EXPECT_TRUE(grid->IsReadOnly());
    EXPECT_EQ(grid->captionLabelText(), "CUSTOMERS 1002 (Read only: another user holds its lock now)");
    EXPECT_EQ(grid->model()->cell(0, 0), "Mine Ltd");
    EXPECT_TRUE(capture->captionLabelText().endsWith("(Read only: another user holds its lock now)"))
        << capture->captionLabelText().toStdString();
    EXPECT_TRUE(
        dict->captionLabelText().startsWith("DICT CUSTOMERS (Read only: it could not be opened again"))
        << dict->captionLabelText().toStdString();

    ui.messages.clear();
    main->activateEditor(grid);
    main->save();
    EXPECT_EQ(ui.messages.value(0),
        "Could not save CUSTOMERS 1002: another user holds its lock now. Your changes are still here.");
    EXPECT_EQ(stored("CUSTOMERS", "1002"), before);
    EXPECT_TRUE(grid->Modified());
    capture->setRec("captured again");
    capture->setModified(true);
    EXPECT_FALSE(capture->Save());
    EXPECT_EQ(stored("BP", "CAPTURED"), "captured");

    ASSERT_TRUE(QDir().rename(dictFolder + ".away", dictFolder));
    TDictTable* data = dict->table(dpData);
    const int city = data->rowsWithId("CITY").value(0, -1);
    const QString cityBefore = stored("DICT CUSTOMERS", "CITY");
    data->setData(data->index(city, 2), "Town");
    main->activateEditor(dict);
    save();
    EXPECT_TRUE(data->isMarked(city));
    EXPECT_EQ(stored("DICT CUSTOMERS", "CITY"), cityBefore);
    EXPECT_TRUE(main->outputPane().toPlainText().contains(
        "WARNING - Could not save DICT CUSTOMERS CITY: it could not be opened again"))
        << main->outputPane().toPlainText().toStdString();
}

// Version History and Properties need the server development interface:
// without it they are disabled, and their tooltip, the status line and the
// explorer's item entry say why.
TEST_P(ReconnectWindows, HistoryAndPropertiesAreOfferedOnlyWithTheInterface)
{
    for (const char* id : { "history", "properties" }) {
        QAction* action = main->commands().action(id);
        EXPECT_EQ(action->isEnabled(), withInterface()) << id;
        EXPECT_EQ(action->toolTip().contains(TDevManager::NoInterfaceReason()), !withInterface())
            << action->toolTip().toStdString();
        EXPECT_EQ(action->statusTip().contains(TDevManager::NoInterfaceReason()), !withInterface()) << id;
    }
    EXPECT_EQ(
        main->statusBar()->currentMessage().contains(TDevManager::NoInterfaceReason()), !withInterface())
        << main->statusBar()->currentMessage().toStdString();

    ASSERT_TRUE(reconnect());
    EXPECT_EQ(main->commands().action("history")->isEnabled(), withInterface());

    // Asked for all the same (from a panel), nothing opens and no error box shows.
    ui.messages.clear();
    main->openHistory("BP", "HELLO");
    EXPECT_EQ(main->editors().count(), withInterface() ? 1 : 0);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Routes, ReconnectWindows, ::testing::Values(TRoute::Interface, TRoute::Plain),
    [](const auto& info) { return RouteName(info.param); });

} // namespace
