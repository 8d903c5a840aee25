// The real main window against the development server on loopback: the
// server runs as a child process on a free port, on a copy of the demo
// account with a user set through --set-password.
#include "commandtable.h"
#include "connectdialog.h"
#include "devmanager.h"
#include "devserverprocess.h"
#include "editorform.h"
#include "editwindow.h"
#include "fmain.h"
#include "outputpane.h"
#include "qmsession.h"
#include "recordinginteraction.h"
#include "settings.h"
#include "systemtimer.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>

namespace {

// Reads an item from the server's folder, bypassing the client; a missing or unreadable file gives
// an empty string.
QString serverItem(const QString& root, const QString& file, const QString& item)
{
    QFile f(root + "/accounts/DEMO/" + file + "/" + item);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// Closed windows go away through deferred deletion; five rounds of flushing and processing also
// clear deletions queued by an earlier round, so counts checked afterwards are final.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The server with a program of our own in BP, and a working folder with the
// settings file (autosave copies go to its folder "autosave").
class EndToEnd : public ::testing::Test {
protected:
    // The program uses \n line ends, as the file on the server is checked against.
    const QString program = "* a program written by the end-to-end test\n"
                            "      CRT 'hello'\n"
                            "   END\n";

    void SetUp() override
    {
        root = dir.file("server");
        // The server's root lies in the temp folder; the program is then written straight into its
        // BP folder.
        ASSERT_TRUE(server.start(root));
        QFile item(root + "/accounts/DEMO/BP/E2E.PROG");
        ASSERT_TRUE(item.open(QIODevice::WriteOnly));
        item.write(program.toLatin1());
        item.close();

        const QString work = dir.file("work");
        autosave = work + "/autosave";
        QDir().mkpath(autosave);
        oldDir = QDir::currentPath();
        // The working folder holding torvane.ini becomes the current directory until TearDown, and
        // user-scope native settings go to a folder of their own inside the temp folder.
        QDir::setCurrent(work);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.file("config"));
        QFile ini(work + "/torvane.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // AutoSavePath points at the folder whose copies the quit test counts.
        ini.write(("[General]\nSyntaxPath=" + qEnvironmentVariable("TORVANE_SOURCE_DIR")
            + "/syntax\n"
              "DefaultLanguage=OpenQM Basic\nSnippetFile=\nAutosaveInterval=0\nAutoSavePath="
            + autosave + "\n")
                      .toUtf8());
        ini.close();
        // Every save on the development interface asks for a change note.
        for (int i = 0; i < 10; ++i)
            ui.promptAnswers << QStringList { "end-to-end change" } << QStringList { "end-to-end change" };
    }
    // Restores the directory so later tests do not run inside the removed temp folder.
    void TearDown() override { QDir::setCurrent(oldDir); }

    // Connects through the connection dialog.
    void connectMain(TFMain& main)
    {
        TfConnect connect(ui);
        connect.setHasQM(true);
        // Only the dbOpenQM family gets a session; any other family is refused.
        connect.setSessionMaker([](int family, std::unique_ptr<TCustomSession>& session) {
            if (family != dbOpenQM)
                return false;
            session = std::make_unique<TQMSession>(QStringList { TORVANE_QMCLIENT_LIBRARY });
            return true;
        });
        connect.prepare();
        connect.txtHost->setText(server.host());
        connect.txtAccount->setText("DEMO");
        connect.txtUser->setText(DevServerProcess::kUser);
        connect.txtPassword->setText(DevServerProcess::kPassword);
        connect.cbDBType->setCurrentIndex(connect.cbDBType->findText("Ladybridge OpenQM"));
        ASSERT_TRUE(connect.connectToServer()) << ui.messages.join("|").toStdString();
        // takeSession hands the connected session over to the main window.
        ASSERT_TRUE(main.connectWith(connect.takeSession())) << ui.messages.join("|").toStdString();
    }

    // Opens the program and types a line at its top.
    TfEditorForm* openAndType(TFMain& main, const QString& line)
    {
        main.openForEdit("BP", "E2E.PROG");
        // A window of another kind, or none when the open failed, gives nullptr and nothing is
        // typed; callers assert on it.
        auto* editor = dynamic_cast<TfEditorForm*>(main.activeEditor());
        if (editor)
            main.router().doAction(acInsertText, line + "\r\n");
        return editor;
    }

    QString onServer() const { return serverItem(root, "BP", "E2E.PROG"); }

    TempDir dir;
    DevServerProcess server;
    QString root, autosave, oldDir;
    RecordingInteraction ui;
};

} // namespace

TEST_F(EndToEnd, ConnectListOpenChangeSaveBuildAndClose)
{
    {
        TFMain main(&ui);
        main.show();
        connectMain(main);
        EXPECT_TRUE(main.windowTitle().startsWith("Torvane 2 - "));

        // List files and the items of BP.
        QString files, items;
        ASSERT_TRUE(main.manager().getSourceFileList(files));
        // Lists come back as one string of names divided by a separator character.
        EXPECT_TRUE(files.split(QChar(0xFE)).contains("BP")) << files.toStdString();
        ASSERT_TRUE(main.manager().getItemList("BP", items));
        EXPECT_TRUE(items.split(QChar(0xFE)).contains("E2E.PROG"));

        // Open the program, change it and save it.
        main.openForEdit("BP", "E2E.PROG");
        ASSERT_EQ(main.editors().count(), 1) << ui.messages.join("|").toStdString();
        IEditWindow* editor = main.activeEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->can(cpSave));
        // The caret starts at the top of the opened item, so the typed line leads the saved text.
        EXPECT_TRUE(main.router().doAction(acInsertText, QString("* changed by the test\r\n")));
        main.save();
        EXPECT_TRUE(onServer().startsWith("* changed by the test\n"))
            << onServer().toStdString() << ui.messages.join("|").toStdString();

        // Build: the listing reaches the output pane as one message, its
        // first line beginning with the time and its verdict last.
        const QString before = main.outputPane().toPlainText();
        main.commands().run("build");
        // Only text the build added counts: before.size() characters of earlier output are
        // skipped.
        const QString output = main.outputPane().toPlainText().mid(before.size());
        // The first line must begin, after an optional newline, with a time such as 14:05:09 and
        // two spaces; a single time in all the output means a single message.
        EXPECT_TRUE(QRegularExpression("^\\n?\\d\\d:\\d\\d:\\d\\d  ").match(output).hasMatch())
            << output.toStdString();
        EXPECT_TRUE(output.endsWith("BP E2E.PROG Built Successfully")) << output.toStdString();
        EXPECT_EQ(output.count(QRegularExpression("\\d\\d:\\d\\d:\\d\\d")), 1) << output.toStdString();

        // The keep-alive runs its command quietly: nothing reaches the pane.
        const QString beforePing = main.outputPane().toPlainText();
        const QDateTime start = QDateTime::currentDateTime();
        main.systemTimer().restartClock(start);
        // The timer is driven by hand: a tick at exactly one ping interval after the restarted
        // clock runs the keep-alive without any waiting.
        main.systemTimer().tick(start.addSecs(main.systemTimer().pingInterval()));
        EXPECT_FALSE(main.manager().ConnectionLost());
        EXPECT_EQ(main.outputPane().toPlainText(), beforePing);

        // Close the window: nothing is left open.
        main.commands().run("close");
        // Closing deletes the window later, so events are settled before the counts.
        settle();
        EXPECT_EQ(main.editors().count(), 0);
        EXPECT_EQ(main.activeEditor(), nullptr);
    }
}

TEST_F(EndToEnd, ASaveWhileTheServerIsDownFailsAndReconnectSavesIt)
{
    TFMain main(&ui);
    main.show();
    connectMain(main);
    TfEditorForm* editor = openAndType(main, "* typed while the server was away");
    ASSERT_NE(editor, nullptr);

    server.stop();
    // With the server stopped, the save fails: the editor stays modified, its title keeps the
    // marker, and the server file is unchanged.
    main.save();
    EXPECT_TRUE(editor->Modified());
    EXPECT_EQ(editor->windowTitle(), "E2E.PROG *");
    EXPECT_FALSE(editor->SaveFailure().isEmpty());
    EXPECT_TRUE(main.outputPane().toPlainText().contains("The server cannot be reached"))
        << main.outputPane().toPlainText().toStdString();
    EXPECT_EQ(onServer(), program);

    // restart uses the same port, so the host the session was made with still works; the reconnect
    // asks for the password again.
    ASSERT_TRUE(server.restart());
    ui.inputAnswers = { QString(DevServerProcess::kPassword) };
    ASSERT_TRUE(main.reconnect()) << ui.messages.join("|").toStdString();
    main.save();
    EXPECT_FALSE(editor->Modified()) << main.outputPane().toPlainText().toStdString();
    EXPECT_TRUE(onServer().startsWith("* typed while the server was away\n")) << onServer().toStdString();
}

TEST_F(EndToEnd, AQuitThatCannotSaveIsCancelledAndTheCopyComesBackOnReopen)
{
    const QString typed = "* typed before the quit";
    {
        TFMain main(&ui);
        main.show();
        connectMain(main);
        ASSERT_NE(openAndType(main, typed), nullptr);
        server.stop();
        // Yes asks for a save, which fails with the server down, so the quit is refused and the
        // text is left only in one autosave copy.
        ui.answers = { IInteraction::Answer::Yes };
        EXPECT_FALSE(main.closeQuery());
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_TRUE(ui.messages[0].contains("was not saved")) << ui.messages[0].toStdString();
        EXPECT_EQ(QDir(autosave).entryList(QDir::Files).size(), 1);
        // The program goes down without having saved (as after a crash).
    }
    // A new main window on the restarted server: on connecting, the output pane names the item
    // that has a copy waiting.
    ASSERT_TRUE(server.restart());
    ui.messages.clear();
    TFMain main(&ui);
    main.show();
    connectMain(main);
    EXPECT_TRUE(main.outputPane().toPlainText().contains("BP E2E.PROG"))
        << main.outputPane().toPlainText().toStdString();
    // Opening the item asks once what to do with the copy; answer 0 brings it back into the
    // editor.
    ui.choiceAnswers = { 0 };
    TfEditorForm* editor = openAndType(main, "* and one more line");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(ui.choiceQuestions.size(), 1);
    EXPECT_TRUE(editor->Text().contains(typed));
    main.save();
    EXPECT_TRUE(onServer().contains(typed + "\n")) << onServer().toStdString();
    // After a successful save the autosave copy is removed.
    EXPECT_TRUE(QDir(autosave).entryList(QDir::Files).isEmpty());
}

// Another program writes the item between open and save, on an account
// without the development interface (the plain route, where the program
// itself checks): the save asks, and each answer does what it says.
struct ChangedOnServerCase {
    const char* name;
    // Shown as the test's name suffix by the instantiation below.
    int answer; // index into "Overwrite", "Compare", "Cancel"
    bool typedTextOnServer;
};

class EndToEndChangedOnServer : public EndToEnd, public ::testing::WithParamInterface<ChangedOnServerCase> {};

TEST_P(EndToEndChangedOnServer, SaveAsksAndTheAnswerDecides)
{
    // Without this catalogue entry the account has no development interface.
    ASSERT_TRUE(QFile::remove(root + "/accounts/DEMO/VOC/larkspan_interface"));
    TFMain main(&ui);
    main.show();
    connectMain(main);
    TfEditorForm* editor = openAndType(main, "* typed in the program");
    ASSERT_NE(editor, nullptr);

    const QString elsewhere = "* written by another program\n      STOP\n";
    // The item is rewritten in the account folder behind the client, after it was opened.
    QFile item(root + "/accounts/DEMO/BP/E2E.PROG");
    ASSERT_TRUE(item.open(QIODevice::WriteOnly | QIODevice::Truncate));
    item.write(elsewhere.toLatin1());
    item.close();

    // Only Overwrite (0) and Cancel (2) are instantiated; Compare is not run.
    ui.choiceAnswers = { GetParam().answer };
    main.save();
    ASSERT_EQ(ui.choiceQuestions.size(), 1) << ui.messages.join("|").toStdString();
    EXPECT_TRUE(ui.choiceQuestions[0].startsWith("BP E2E.PROG was changed on the server since you opened it"))
        << ui.choiceQuestions[0].toStdString();
    // Overwrite puts the typed text on the server and clears the modified flag; Cancel leaves the
    // other program's text and keeps the typing in the editor.
    if (GetParam().typedTextOnServer) {
        EXPECT_TRUE(onServer().startsWith("* typed in the program\n")) << onServer().toStdString();
        EXPECT_FALSE(editor->Modified());
    } else {
        EXPECT_EQ(onServer(), elsewhere);
        EXPECT_TRUE(editor->Modified());
        EXPECT_TRUE(editor->Text().startsWith("* typed in the program"));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, EndToEndChangedOnServer,
    ::testing::Values(ChangedOnServerCase { "Overwrite", 0, true }, ChangedOnServerCase { "Cancel", 2, false }),
    [](const auto& info) { return std::string(info.param.name); });
