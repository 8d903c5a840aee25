// The program as a user runs it, on a virtual display, against the
// development server: two new documents and a local file are edited, the
// program is killed (kill -9) or told to end (SIGTERM, as at logout), and at
// the next start every text is offered back and restored.
#include "autosavecopies.h"
#include "devserverprocess.h"
#include "tempdir.h"
#include "xdesktop.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace {

const QString kFirst = "first new text";
const QString kSecond = "second new text";
const QString kLocalTyped = "typed into the local file ";
const QString kLocalOriginal = "the local file's own line\r\n";
const QString kMainWindow = "^Torvane [0-9.]+ - ";

class SessionEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!XDesktop::toolsPresent())
            GTEST_SKIP() << "Xvfb and xdotool are needed";
        ASSERT_TRUE(desktop.start());
        ASSERT_TRUE(server.start(dir.file("server")));
        work = dir.file("work");
        autosave = dir.file("autosave");
        localFile = dir.file("local/notes.txt");
        QDir().mkpath(work);
        QDir().mkpath(dir.file("local"));
        QFile local(localFile);
        ASSERT_TRUE(local.open(QIODevice::WriteOnly));
        local.write(kLocalOriginal.toLatin1());
        local.close();
        // The last connection is remembered, so the dialog asks only the
        // password.
        QDir().mkpath(dir.file("config/Ostrel"));
        QFile history(dir.file("config/Ostrel/Torvane.conf"));
        ASSERT_TRUE(history.open(QIODevice::WriteOnly));
        history.write(("[Last]\nHost=" + server.host() + "\nAccount=DEMO\nUser=" + DevServerProcess::kUser
            + "\nDBType=Ladybridge OpenQM\n")
                          .toUtf8());
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    void writeSettings(int autosaveInterval)
    {
        QFile ini(work + "/torvane.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(("[General]\nSyntaxPath=" + qEnvironmentVariable("TORVANE_SOURCE_DIR")
            + "/syntax\nDefaultLanguage=OpenQM Basic\nSnippetFile=\nAutosaveInterval="
            + QString::number(autosaveInterval) + "\nAutoSavePath=" + autosave + "\n")
                      .toUtf8());
    }

    // Starts the program and connects through its dialog.
    void startAndConnect()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("DISPLAY", desktop.display());
        environment.insert("HOME", dir.path());
        environment.insert("XDG_CONFIG_HOME", dir.file("config"));
        environment.remove("XDG_CURRENT_DESKTOP");
        environment.remove("SESSION_MANAGER");
        // The test desktop has no session bus: left to itself, the D-Bus
        // library tries to start one, and the buffer of that failed attempt
        // is still held when the program ends, which the leak checker counts.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(work);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(TORVANE_PROGRAM, {});
        ASSERT_TRUE(program.waitForStarted(10000));
        const QString dialog = desktop.waitForWindow("^Connect to Server$");
        ASSERT_FALSE(dialog.isEmpty()) << "no connection dialog";
        ASSERT_TRUE(desktop.focus(dialog));
        ASSERT_TRUE(desktop.type(DevServerProcess::kPassword));
        ASSERT_TRUE(desktop.keys({ "Return" }));
        mainWindow = desktop.waitForWindow(kMainWindow);
        ASSERT_FALSE(mainWindow.isEmpty()) << "not connected";
    }

    // Two new documents and the local file, each with a line typed in.
    void editThreeDocuments()
    {
        ASSERT_TRUE(desktop.focus(mainWindow));
        ASSERT_TRUE(desktop.keys({ "alt+n" }));
        ASSERT_TRUE(desktop.type(kFirst));
        ASSERT_TRUE(desktop.keys({ "alt+n" }));
        ASSERT_TRUE(desktop.type(kSecond));
        // File > Open Item > Open Local.
        ASSERT_TRUE(desktop.keys({ "alt+f", "Down", "Down", "Right", "Down", "Down", "Return" }));
        const QString fileDialog = desktop.waitForWindow("^Open Local File$");
        ASSERT_FALSE(fileDialog.isEmpty()) << "no file dialog";
        ASSERT_TRUE(desktop.focus(fileDialog));
        ASSERT_TRUE(desktop.type(localFile));
        // The first Return may only take the name the dialog completes.
        for (int tries = 0; tries < 3 && desktop.hasWindow("^Open Local File$"); ++tries) {
            ASSERT_TRUE(desktop.keys({ "Return" }));
            waitUntil([&] { return !desktop.hasWindow("^Open Local File$"); }, 3000);
        }
        ASSERT_FALSE(desktop.hasWindow("^Open Local File$"));
        ASSERT_TRUE(desktop.focus(mainWindow));
        ASSERT_TRUE(desktop.type(kLocalTyped));
    }

    // The next start: the list of copies is answered with "Restore all".
    void restoreAll()
    {
        const QString list = desktop.waitForWindow("^Autosaved Copies$");
        ASSERT_FALSE(list.isEmpty()) << "the copies were not offered";
        ASSERT_TRUE(desktop.focus(list));
        ASSERT_TRUE(desktop.keys({ "Return" }));
        ASSERT_TRUE(waitUntil([&] { return !desktop.hasWindow("^Autosaved Copies$"); }));
    }

    // The texts of the copies in the autosave folder, by document.
    QMap<QString, QString> copies() const
    {
        QMap<QString, QString> texts;
        for (const TAutoSaveCopy& copy : TAutoSaveCopies(autosave).list()) {
            const TAutoSaveDocument& d = copy.document;
            const QString key = d.kind == TAutoSaveDocument::Kind::Local ? "local " + d.localPath
                : d.kind == TAutoSaveDocument::Kind::Untitled            ? "untitled"
                                                                         : "item";
            texts.insert(key + " " + copy.text, copy.text);
        }
        return texts;
    }
    QStringList expectedCopies() const
    {
        return { "local " + localFile + " " + kLocalTyped + kLocalOriginal, "untitled " + kFirst,
            "untitled " + kSecond };
    }
    bool hasTheThreeCopies() const { return copies().keys() == expectedCopies(); }
    void removeCopies() const
    {
        for (const TAutoSaveCopy& copy : TAutoSaveCopies(autosave).list())
            QFile::remove(copy.path);
    }

    template <typename Condition> static bool waitUntil(Condition condition, int waitMs = 30000)
    {
        QDeadlineTimer deadline(waitMs);
        while (!deadline.hasExpired()) {
            if (condition())
                return true;
            QThread::msleep(100);
        }
        return condition();
    }

    // SIGTERM: the program writes its copies and ends by itself.
    void terminate()
    {
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(30000)) << "the program did not end on SIGTERM";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }

    TempDir dir;
    XDesktop desktop;
    DevServerProcess server;
    QProcess program;
    QString work, autosave, localFile, mainWindow;
};

TEST_F(SessionEnd, AfterKillNineEveryTextIsOfferedAndRestored)
{
    writeSettings(1);
    startAndConnect();
    editThreeDocuments();
    ASSERT_TRUE(waitUntil([&] { return hasTheThreeCopies(); })) << copies().keys().join(" | ").toStdString();
    program.kill();
    ASSERT_TRUE(program.waitForFinished(10000));

    startAndConnect();
    restoreAll();
    // The copies can only come back from the three windows, open and changed.
    removeCopies();
    EXPECT_TRUE(waitUntil([&] { return hasTheThreeCopies(); })) << copies().keys().join(" | ").toStdString();
    EXPECT_EQ(QFile(localFile).size(), kLocalOriginal.size()); // the file itself was never written
}

TEST_F(SessionEnd, SigtermKeepsEveryTextAndTheNextStartRestoresIt)
{
    writeSettings(0); // no autosave pass: only the end of the session writes copies
    startAndConnect();
    editThreeDocuments();
    ASSERT_TRUE(copies().isEmpty());
    terminate();
    EXPECT_TRUE(hasTheThreeCopies()) << copies().keys().join(" | ").toStdString();

    startAndConnect();
    restoreAll();
    removeCopies();
    terminate();
    EXPECT_TRUE(hasTheThreeCopies()) << copies().keys().join(" | ").toStdString();
}

} // namespace
