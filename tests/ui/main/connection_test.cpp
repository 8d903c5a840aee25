// The main window when saves fail and the connection goes: quitting with a
// failed save, the status-bar indicator, Reconnect with the items opened
// again, the autosaved copies listed after connecting and offered on open.
#include "autosavecopies.h"
#include "commandtable.h"
#include "connectionindicator.h"
#include "devmanager.h"
#include "editwindow.h"
#include "fmain.h"
#include "mainwindowfixture.h"
#include "outputpane.h"
#include "ribbon.h"
#include "scriptedsession.h"
#include "settings.h"
#include "systemtimer.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QToolButton>

namespace {

// The one-character separator the scripted records use between lines; the editor and the autosave
// copy show the same text with "\r\n" line ends.
QString fm() { return QString(QChar(0xFE)); }

class ConnectionTest : public MainWindowTest {
protected:
    // Leaves one editor open with unsaved typing on BP PROG. Because the ASSERT sits inside a void
    // helper, a failure only returns from the helper, not from the test.
    void openModified()
    {
        makeMain(true);
        connectScripted();
        session->records.insert("BP/PROG", QString("CRT 1") + fm() + "END");
        main->openForEdit("BP", "PROG");
        ASSERT_EQ(main->editors().count(), 1);
        main->router().doAction(acInsertText, QString("* typed\r\n"));
    }
    // The connection drops: the session says so after its next failure.
    void dropConnection()
    {
        // From here on writes and pings fail, and the session reports the connection as lost with
        // this message.
        session->connectionLost = true;
        session->writeAnswer = false;
        session->pingAnswer = false;
        session->lastError = "Connection reset by peer";
    }
    QString output() const { return main->outputPane().toPlainText(); }
    // A fresh session for Reconnect, holding `record` for BP PROG.
    void prepareReconnect(const QString& record, const QString& lockedBy = {})
    {
        // Replaces the maker that Reconnect uses. The fixture's session pointer is moved to the
        // fresh session, so checks after the reconnect read the new one. A non-empty lockedBy
        // makes the item locked by that user.
        main->manager().setSessionMaker([this, record, lockedBy](int, std::unique_ptr<TCustomSession>& made) {
            auto fresh = std::make_unique<ScriptedSession>(0);
            fresh->openableFiles = { "BP" };
            fresh->records.insert("BP/PROG", record);
            if (!lockedBy.isEmpty())
                fresh->lockedBy.insert("BP/PROG", lockedBy);
            session = fresh.get();
            made = std::move(fresh);
            return true;
        });
    }
};

TEST_F(ConnectionTest, QuitWithAFailedSaveIsCancelledAndSaysSo)
{
    openModified();
    // The Yes answer asks for a save, and that save fails. closeQuery must then refuse to quit,
    // keep the editor open and write the editor's text to the autosave copy.
    main->manager().Settings().AutoSavePath = dir.path();
    dropConnection();
    ui.answers = { IInteraction::Answer::Yes };
    EXPECT_FALSE(main->closeQuery());
    // The failed save leaves the text in the autosave copy at once.
    QString copy;
    ASSERT_TRUE(TAutoSaveCopies(dir.path()).read(TAutoSaveDocument::item("srv1", "DEV", "BP", "PROG"), copy));
    EXPECT_EQ(copy, "* typed\r\nCRT 1\r\nEND");
    EXPECT_EQ(main->editors().count(), 1);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith("BP PROG was not saved: ")) << ui.messages[0].toStdString();
    EXPECT_TRUE(ui.messages[0].endsWith("Nothing has been closed.")) << ui.messages[0].toStdString();
}

TEST_F(ConnectionTest, TheTimerNoticesTheLossOnceAndTheIndicatorShowsIt)
{
    makeMain(true);
    connectScripted();
    EXPECT_EQ(main->connectionIndicator().text(), "Connected");
    dropConnection();
    const QDateTime start = QDateTime::currentDateTime();
    // The clock is set before ticking so that the 60-second tick counts from start.
    main->systemTimer().restartClock(start);
    main->systemTimer().tick(start.addSecs(60)); // the account's KeepAlive is off
    EXPECT_EQ(main->connectionIndicator().text(), "Disconnected");
    main->systemTimer().tick(start.addSecs(120));
    // The second tick neither pings again nor repeats the output line, so the loss is reported
    // only once and without a dialog.
    EXPECT_EQ(session->log.filter("Ping").size(), 1);
    EXPECT_EQ(output().count("The server cannot be reached"), 1)
        << output().toStdString() << session->log.join("|").toStdString();
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(ConnectionTest, ReconnectAsksThePasswordAndOpensTheItemsAgain)
{
    openModified();
    dropConnection();
    // A save on the dropped connection fails and marks the connection as lost before Reconnect.
    main->save();
    EXPECT_EQ(main->connectionIndicator().text(), "Disconnected");
    prepareReconnect(QString("CRT 1") + fm() + "END");
    ui.inputAnswers = { QString("secret") };
    EXPECT_TRUE(main->reconnect());
    ASSERT_EQ(ui.inputs.size(), 1);
    EXPECT_TRUE(ui.inputs[0].startsWith("Reconnect|Password of ")) << ui.inputs[0].toStdString();
    EXPECT_TRUE(ui.inputs[0].endsWith(" for account DEV on srv1")) << ui.inputs[0].toStdString();
    EXPECT_EQ(main->connectionIndicator().text(), "Connected");
    // Reconnecting reads the open item again and takes its lock.
    EXPECT_TRUE(session->log.contains("Read BP PROG lock")) << session->log.join("|").toStdString();
    // The typed text is still there and now reaches the server.
    main->save();
    // The kept editor lines reach the server joined by the separator.
    EXPECT_EQ(session->records.value("BP/PROG"), QString("* typed") + fm() + "CRT 1" + fm() + "END");
}

TEST_F(ConnectionTest, AnItemLockedMeanwhileStaysReadOnlyWithItsText)
{
    openModified();
    dropConnection();
    // The item is locked by another user on the fresh session, so after the reconnect the editor
    // is read-only and a save writes nothing.
    prepareReconnect(QString("CRT 1") + fm() + "END", "alice");
    ui.inputAnswers = { QString("secret") };
    ASSERT_TRUE(main->reconnect());
    auto* editor = dynamic_cast<QWidget*>(main->activeEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->windowTitle().endsWith("(Read only)")) << editor->windowTitle().toStdString();
    main->save();
    EXPECT_TRUE(session->log.filter("Write").isEmpty());
}

TEST_F(ConnectionTest, ACancelledPasswordChangesNothing)
{
    makeMain(true);
    connectScripted();
    // No input answers are queued, so the password prompt is cancelled. Reconnect then fails
    // without opening a second connection.
    EXPECT_FALSE(main->reconnect());
    EXPECT_EQ(ui.inputs.size(), 1);
    EXPECT_FALSE(session->log.filter("OpenConnection").size() > 1);
}

TEST_F(ConnectionTest, ReconnectIsOnTheRibbonTheFileMenuAndTheIndicator)
{
    makeMain();
    EXPECT_NE(main->ribbon().button("reconnect"), nullptr);
    QStringList menu;
    for (QAction* action : main->ribbon().appMenuButton()->menu()->actions())
        menu << action->text();
    EXPECT_TRUE(menu.contains("Reconnect"));
    // Reconnect is in the application menu, and Exit stays its last entry.
    EXPECT_EQ(menu.last(), "Exit");
}

TEST_F(ConnectionTest, AutosavedCopiesAreListedAfterConnectingAndOfferedOnOpen)
{
    makeMain(true);
    main->manager().Settings().AutoSavePath = dir.file("autosave");
    const TAutoSaveCopies copies(dir.file("autosave"));
    const TAutoSaveDocument prog = TAutoSaveDocument::item("srv1", "DEV", "BP", "PROG");
    // The copy is written before connecting, so connectWith must find it, compare it with the
    // server's record and list it.
    ASSERT_TRUE(copies.write(prog, "CRT 2\r\nEND"));
    auto owned = std::make_unique<ScriptedSession>(0);
    session = owned.get();
    session->openableFiles = { "BP" };
    session->records.insert("BP/PROG", QString("CRT 1") + fm() + "END");
    ASSERT_TRUE(main->connectWith(std::move(owned)));
    EXPECT_TRUE(output().contains("Autosaved copies: BP PROG (srv1, DEV) (differs from the server's copy)"))
        << output().toStdString();

    // Choice 0 takes the autosaved text, so the editor opens already modified. Saving it writes
    // that text to the server and deletes the copy.
    ui.choiceAnswers = { 0 };
    main->openForEdit("BP", "PROG");
    ASSERT_EQ(ui.choiceQuestions.size(), 1);
    auto* editor = dynamic_cast<QWidget*>(main->activeEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "PROG *");
    main->save();
    EXPECT_EQ(session->records.value("BP/PROG"), QString("CRT 2") + fm() + "END");
    EXPECT_FALSE(copies.exists(prog));
}

TEST_F(ConnectionTest, AnOpenThatFailsOpensNoWindow)
{
    makeMain(true);
    connectScripted();
    // A read error on open must leave no editor behind.
    session->readErrors.insert("BP/PROG", "Disk error");
    main->openForEdit("BP", "PROG");
    EXPECT_EQ(main->editors().count(), 0);
}

} // namespace
