// Commands that ask for input, run step by step through TQMSession bound to
// our client library, against the development server on loopback.
#include "commandregistry.h"
#include "devserver.h"
#include "qmsession.h"
#include "tempdir.h"
#include "testserver.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Path of the client library that TQMSession loads, set at build time by a compile definition.
const QString kLibrary = QStringLiteral(TORVANE_QMCLIENT_LIBRARY);

class InteractiveCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A write to a socket the server has closed would otherwise raise SIGPIPE and end the test
        // process; ignoring it turns such writes into failed calls, which
        // ServerGoneAtAPromptFailsTheAnswer relies on.
        std::signal(SIGPIPE, SIG_IGN);
        TestServer::prepareRoot(root.path());
        server = std::make_unique<devserver::DevServer>(root.path());
        devserver::registerAllCommands(server->registry());
        registerTestSubroutines(server->registry());
        QString error;
        // Port 0 lets the system choose a free port; server->port() reports it for the connection
        // string below.
        ASSERT_TRUE(server->listen(QStringLiteral("127.0.0.1"), 0, &error)) << error.toStdString();
        server->start();
        ASSERT_TRUE(session.CreateSession()) << session.GetLastError().toStdString();
        ASSERT_TRUE(session.OpenConnection(QStringLiteral("127.0.0.1:") + QString::number(server->port()),
            QString::fromLatin1(TestServer::kAccount), QString::fromLatin1(TestServer::kUser),
            QString::fromLatin1(TestServer::kPassword), QString()))
            << session.GetLastError().toStdString();
    }
    // The session is closed before the server stops; server may already be null when a test has
    // reset it.
    void TearDown() override
    {
        session.CloseConnection();
        if (server)
            server->stop();
    }

    // Members are destroyed in reverse order, so the session goes first, then the server, then the
    // root directory it serves.
    TempDir root;
    std::unique_ptr<devserver::DevServer> server;
    TQMSession session { QStringList { kLibrary } };
};

// ASK.TEST prints two lines and asks; each step's Output holds only what was printed since the
// previous prompt, and the last step ends without a line break and with WaitingForInput false.
TEST_F(InteractiveCommand, EachPromptIsAnsweredInTurn)
{
    QString reason;
    ASSERT_TRUE(session.CanAnswerPrompts(reason)) << reason.toStdString();
    TCommandStep step;
    ASSERT_TRUE(session.BeginCommand(QStringLiteral("ASK.TEST"), step))
        << session.GetLastError().toStdString();
    EXPECT_TRUE(step.WaitingForInput);
    EXPECT_EQ(step.Output, QStringLiteral("L1\r\nL2\r\n"));
    ASSERT_TRUE(session.RespondToCommand(QStringLiteral("x"), step));
    EXPECT_TRUE(step.WaitingForInput);
    EXPECT_EQ(step.Output, QStringLiteral("A1:x\r\nA2\r\n"));
    ASSERT_TRUE(session.RespondToCommand(QStringLiteral("y"), step));
    EXPECT_FALSE(step.WaitingForInput);
    EXPECT_EQ(step.Output, QStringLiteral("B1:y\r\nB2"));
    EXPECT_FALSE(session.CommandWaiting());
}

// The server's own verb asks for the name it was not given, and only the
// answer creates the file.
TEST_F(InteractiveCommand, MissingFileNameIsAskedFor)
{
    TCommandStep step;
    ASSERT_TRUE(session.BeginCommand(QStringLiteral("CREATE.FILE"), step));
    EXPECT_TRUE(step.WaitingForInput);
    EXPECT_EQ(step.Output, QStringLiteral("File name: "));
    int fl = -1;
    // Any other request while a prompt is pending ends the command, so the open fails because WORK
    // was never created.
    EXPECT_FALSE(session.OpenFile(QStringLiteral("WORK"), fl)); // ends the command
    EXPECT_FALSE(session.CommandWaiting());

    // Answering the prompt instead runs the verb to the end with Status 0, after which WORK can be
    // opened.
    ASSERT_TRUE(session.BeginCommand(QStringLiteral("CREATE.FILE"), step));
    ASSERT_TRUE(session.RespondToCommand(QStringLiteral("WORK"), step));
    EXPECT_FALSE(step.WaitingForInput);
    EXPECT_EQ(step.Status, 0) << step.Output.toStdString();
    EXPECT_TRUE(session.OpenFile(QStringLiteral("WORK"), fl)) << session.GetLastError().toStdString();
}

TEST_F(InteractiveCommand, EndedCommandLeavesTheSessionUsable)
{
    TCommandStep step;
    ASSERT_TRUE(session.BeginCommand(QStringLiteral("ASK.TEST"), step));
    ASSERT_TRUE(session.EndCommand(step)) << session.GetLastError().toStdString();
    EXPECT_FALSE(session.CommandWaiting());
    // After EndCommand no prompt is pending, so a further answer is refused, while an ordinary
    // command such as WHO still runs.
    EXPECT_FALSE(session.RespondToCommand(QStringLiteral("x"), step));
    QString output;
    EXPECT_TRUE(session.Execute(QStringLiteral("WHO"), output)) << session.GetLastError().toStdString();
    EXPECT_TRUE(output.endsWith(QStringLiteral(" DEMO"))) << output.toStdString();
}

TEST_F(InteractiveCommand, CommandThatNeverAsksFinishesInOneStep)
{
    TCommandStep step;
    ASSERT_TRUE(session.BeginCommand(QStringLiteral("COUNT ITEMS"), step));
    EXPECT_FALSE(step.WaitingForInput);
    EXPECT_EQ(step.Output, QStringLiteral("0 record(s) counted"));
    EXPECT_EQ(step.Status, 0);
    // An unknown verb still starts: BeginCommand returns true and the failure shows only as Status
    // -1.
    ASSERT_TRUE(session.BeginCommand(QStringLiteral("NOSUCH.VERB"), step));
    EXPECT_EQ(step.Status, -1);
    EXPECT_TRUE(session.UseWideTerminal()) << session.GetLastError().toStdString();
}

TEST_F(InteractiveCommand, ServerGoneAtAPromptFailsTheAnswer)
{
    TCommandStep step;
    ASSERT_TRUE(session.BeginCommand(QStringLiteral("ASK.TEST"), step));
    // Stopping and destroying the server while ASK.TEST waits makes the answer fail, marks the
    // connection lost, drops the pending command and refuses any new one.
    server->stop();
    server.reset();
    EXPECT_FALSE(session.RespondToCommand(QStringLiteral("x"), step));
    EXPECT_FALSE(session.GetLastError().isEmpty());
    EXPECT_TRUE(session.ConnectionLost());
    EXPECT_FALSE(session.CommandWaiting());
    EXPECT_FALSE(session.BeginCommand(QStringLiteral("DATE"), step));
}

} // namespace
