// Choosing the account against the development server running in this
// process: why a connection fails, the database type offered on this
// machine, Disconnect and Connect to Another Account.
#include "commandtable.h"
#include "connectdialog.h"
#include "connectionhistory.h"
#include "customsession.h"
#include "demoserver.h"
#include "devmanager.h"
#include "editwindow.h"
#include "fmain.h"
#include "qmsession.h"
#include "recordinginteraction.h"
#include "workfolder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A port that is bound but not listening: a connection to it is refused.
class RefusingPort {
public:
    // Binding to port zero on the loopback address lets the system choose any free port;
    // getsockname then reads back which one was chosen.
    RefusingPort()
    {
        fFd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Value-initialised so that sin_port starts at zero, which is what asks bind for a free
        // port.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fFd, reinterpret_cast<sockaddr*>(&address), length);
        ::getsockname(fFd, reinterpret_cast<sockaddr*>(&address), &length);
        fPort = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(fFd); }
    int port() const { return fPort; }

private:
    // The descriptor stays open until the destructor runs, so the port stays taken for the whole
    // test.
    int fFd = -1;
    int fPort = 0;
};

// Every test gets a freshly started demo server, a work folder and a recording interaction. The
// main window exists only after connectMain.
class AccountsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        // If the server cannot start, the test stops here and prints the server's error text.
        ASSERT_TRUE(server.start(error)) << error.toStdString();
    }

    void TearDown() override
    {
        // The window, and the session it was given, are released before the server stops, so their
        // teardown still meets a running server.
        main.reset();
        server.stop();
    }

    QString serverHost() const { return "127.0.0.1:" + QString::number(server.port()); }

    // Opens an independent OpenQM session as the demo user. Its checks use EXPECT rather than
    // ASSERT, so a failed connection is reported but the session is still returned to the caller.
    std::unique_ptr<TCustomSession> openSession(const QString& account = "DEMO")
    {
        auto session = std::make_unique<TQMSession>(QStringList { TORVANE_QMCLIENT_LIBRARY });
        EXPECT_TRUE(session->CreateSession());
        EXPECT_TRUE(
            session->OpenConnection(serverHost(), account, DemoServer::kUser, DemoServer::kPassword, {}))
            << session->GetLastError().toStdString();
        return session;
    }

    void connectMain()
    {
        main = std::make_unique<TFMain>(&ui);
        // The new session is handed to the window. On failure, the messages shown so far are
        // joined with "|" so the test output gives the reason.
        ASSERT_TRUE(main->connectWith(openSession())) << ui.messages.join("|").toStdString();
    }

    // Whether another user can take the update lock of BP HELLO.
    bool helloIsFree()
    {
        // A session separate from the window's, so the lock is seen the way another user would see
        // it.
        auto other = openSession();
        int file = 0;
        EXPECT_TRUE(other->OpenFile("BP", file));
        TSessionLock lock;
        // Read is asked to take the update lock. The record text is ignored: Locked set afterwards
        // means someone else holds HELLO, so it is not free.
        lock.Lock = true;
        QString record;
        other->Read(file, "HELLO", record, lock);
        return !lock.Locked;
    }

    DemoServer server;
    TestWorkFolder dir;
    RecordingInteraction ui;
    std::unique_ptr<TFMain> main;
};

// Each cause of a failed connection shows the library's own words, with
// the error icon, and nothing is remembered.
TEST_F(AccountsTest, EachConnectionFailureSaysWhy)
{
    // Created before the cases so that its port number can go into both the host and the expected
    // message.
    const RefusingPort refusing;
    const struct {
        const char* name;
        QString host;
        QString account;
        QString password;
        QString says;
    } cases[] = {
        { "wrong port", "127.0.0.1:" + QString::number(refusing.port()), "DEMO", DemoServer::kPassword,
            "Connection error: Connection refused by 127.0.0.1 port " + QString::number(refusing.port()) },
        { "unknown host", "nosuch.invalid", "DEMO", DemoServer::kPassword,
            "Connection error: Host not found: nosuch.invalid" },
        { "wrong password", serverHost(), "DEMO", "wrong",
            "Connection error: Login refused: Invalid user name or password" },
        { "unknown account", serverHost(), "NOSUCH", DemoServer::kPassword,
            "Connection error: Account not found: NOSUCH" },
    };
    // Each case starts with empty error and message lists and a new dialog, so output left by one
    // case cannot satisfy the next.
    for (const auto& c : cases) {
        ui.errors.clear();
        ui.messages.clear();
        TfConnect dialog(ui);
        dialog.setHasQM(true);
        // The maker ignores the family number and always makes an OpenQM client session. Every
        // failure therefore comes from connecting, not from choosing a library.
        dialog.setSessionMaker([](int, std::unique_ptr<TCustomSession>& session) {
            session = std::make_unique<TQMSession>(QStringList { TORVANE_QMCLIENT_LIBRARY });
            return true;
        });
        dialog.prepare();
        dialog.txtHost->setText(c.host);
        dialog.txtAccount->setText(c.account);
        dialog.txtUser->setText(DemoServer::kUser);
        dialog.txtPassword->setText(c.password);
        // The family is picked by its shown name. If findText found nothing it would return -1,
        // which clears the selection.
        dialog.cbDBType->setCurrentIndex(dialog.cbDBType->findText("Ladybridge OpenQM"));
        EXPECT_FALSE(dialog.connectToServer()) << c.name;
        // Exactly one error per case. startsWith lets the library add its own text after the
        // expected words.
        ASSERT_EQ(ui.errors.size(), 1) << c.name;
        EXPECT_TRUE(ui.errors[0].startsWith(c.says)) << c.name << ": " << ui.errors[0].toStdString();
        // Equal lists mean the error box was the only thing shown.
        EXPECT_EQ(ui.messages, ui.errors) << c.name; // no information box besides
    }
    // After four failed attempts the history kept under "Torvane" is still empty.
    EXPECT_TRUE(TConnectionHistory("Torvane").entries().isEmpty());
}

// The program's own family maker: on this machine only the OpenQM client
// library (shipped beside the program) can be loaded.
TEST_F(AccountsTest, AFirstRunOffersTheFamilyThatCanConnectHere)
{
    // No session maker is set here, so the dialog's own maker decides which family it selects and
    // connects with.
    TfConnect dialog(ui);
    dialog.setHasQM(true);
    dialog.prepare();
    EXPECT_EQ(dialog.cbDBType->currentText(), "Ladybridge OpenQM");
    dialog.txtHost->setText(serverHost());
    dialog.txtAccount->setText("DEMO");
    dialog.txtUser->setText(DemoServer::kUser);
    dialog.txtPassword->setText(DemoServer::kPassword);
    EXPECT_TRUE(dialog.connectToServer()) << ui.messages.join("|").toStdString();
}

TEST_F(AccountsTest, DisconnectClosesEveryWindowAfterTheSavePrompts)
{
    connectMain();
    main->openForEdit("BP", "HELLO");
    ASSERT_EQ(main->editors().count(), 1) << ui.messages.join("|").toStdString();
    // The inserted text marks the window modified. As the next check shows, the window now holds
    // the update lock on HELLO.
    main->router().doAction(acInsertText, QString("* not kept\r\n"));
    EXPECT_FALSE(helloIsFree());

    // Cancel at the save prompt: nothing closes, the connection stays.
    ui.answers = { IInteraction::Answer::Cancel };
    // Cancel stops everything: disconnectAccount returns false after asking one question, and the
    // editor and connection remain.
    EXPECT_FALSE(main->disconnectAccount());
    EXPECT_EQ(ui.questions, QStringList { "BP HELLO has been modified. Do you wish to save changes?" });
    EXPECT_EQ(main->editors().count(), 1);
    EXPECT_TRUE(main->manager().Connected());

    // No: the window closes, its lock goes, then the connection.
    ui.answers = { IInteraction::Answer::No };
    // No discards the change. The window closes, its lock is released, then the session is
    // dropped, leaving Session() null.
    EXPECT_TRUE(main->disconnectAccount());
    EXPECT_EQ(main->editors().count(), 0);
    EXPECT_EQ(main->activeEditor(), nullptr);
    EXPECT_FALSE(main->manager().Connected());
    EXPECT_EQ(main->manager().Session(), nullptr);
    EXPECT_TRUE(helloIsFree());
    // Without a connection the title has no " - " suffix, unlike the connected title checked in
    // the next test.
    EXPECT_EQ(main->windowTitle(), "Torvane 2");
    // Only what needs no server can be used.
    EXPECT_TRUE(main->commands().action("connectAnother")->isEnabled());
    EXPECT_TRUE(main->commands().action("exit")->isEnabled());
    EXPECT_FALSE(main->commands().action("open")->isEnabled());
    // Disconnect itself is disabled, since there is nothing left to disconnect.
    EXPECT_FALSE(main->commands().action("disconnect")->isEnabled());

    // Reconnect comes back to the same account, asking the password again.
    ASSERT_TRUE(main->commands().action("reconnect")->isEnabled());
    // Records each family the window asks a session for, to show that reconnect reuses OpenQM.
    QList<int> families;
    main->sessionMaker = [&families](int family, std::unique_ptr<TCustomSession>& session) {
        families << family;
        session = std::make_unique<TQMSession>(QStringList { TORVANE_QMCLIENT_LIBRARY });
        return true;
    };
    // Reconnect asks for the password through an input prompt, and the queued answer supplies it.
    ui.inputAnswers = { QString(DemoServer::kPassword) };
    main->commands().run("reconnect");
    EXPECT_TRUE(main->manager().Connected()) << ui.messages.join("|").toStdString();
    EXPECT_EQ(main->manager().Session()->Account(), "DEMO");
    // Exactly one session was made, and it was of the OpenQM family.
    EXPECT_EQ(families, QList<int> { dbOpenQM });
    EXPECT_TRUE(main->commands().action("open")->isEnabled());
}

TEST_F(AccountsTest, ConnectToAnotherAccountAsksFirstAndClosesOnlyOnceConnected)
{
    connectMain();
    main->openForEdit("BP", "HELLO");
    main->router().doAction(acInsertText, QString("* changed\r\n"));
    int dialogs = 0;
    // Replaces the connection dialog. The first call returns false as a cancelled dialog; later
    // calls hand over a fresh session from openSession.
    main->connectionDialog = [&](std::unique_ptr<TCustomSession>& session) {
        ++dialogs;
        if (dialogs == 1)
            return false; // cancelled: the work stays as it was
        session = openSession();
        return true;
    };
    EXPECT_TRUE(main->commands().action("connectAnother")->isEnabled());
    main->commands().run("connectAnother");
    // A cancelled dialog asks no save question and closes nothing, so the questions only come once
    // a new connection exists.
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(main->editors().count(), 1);
    EXPECT_TRUE(main->manager().Connected());
    EXPECT_TRUE(ui.questions.isEmpty());

    // Connected, then the save question: Cancel keeps the old account and its window.
    ui.answers = { IInteraction::Answer::Cancel };
    // The dialog now succeeds, then the save question is answered Cancel. The window is kept and
    // the window is still connected.
    main->commands().run("connectAnother");
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(ui.questions, QStringList { "BP HELLO has been modified. Do you wish to save changes?" });
    EXPECT_EQ(main->editors().count(), 1);
    EXPECT_TRUE(main->manager().Connected());

    ui.answers = { IInteraction::Answer::No };
    // No discards the change. The old window closes and the window stays connected, now through
    // the session from the dialog.
    main->commands().run("connectAnother");
    EXPECT_EQ(dialogs, 3);
    EXPECT_EQ(main->editors().count(), 0);
    EXPECT_TRUE(main->manager().Connected()) << ui.messages.join("|").toStdString();
    // A connected title carries text after "Torvane 2 - ".
    EXPECT_TRUE(main->windowTitle().startsWith("Torvane 2 - "));
    EXPECT_TRUE(main->commands().action("open")->isEnabled());
    // Opening HELLO again succeeds under the new connection.
    main->openForEdit("BP", "HELLO");
    EXPECT_EQ(main->editors().count(), 1) << ui.messages.join("|").toStdString();
}

} // namespace
