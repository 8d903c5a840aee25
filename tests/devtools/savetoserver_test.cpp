// The development manager over the whole chain: TQMSession bound to our
// client library, talking to the development server on loopback. The server
// is stopped and started again on the same port in the middle of an edit.
#include "devmanager.h"

#include "developerserver.h"
#include "devserver.h"
#include "dynarray.h"
#include "qmsession.h"
#include "recordinginteraction.h"
#include "tempdir.h"
#include "testserver.h"

#include <gtest/gtest.h>

#include <QFile>

#include <csignal>

namespace {

// Path of the client library that TQMSession loads, set at build time by a compile definition.
const QString kLibrary = QStringLiteral(TORVANE_QMCLIENT_LIBRARY);
// Login details from TestServer, matching the root prepareRoot writes.
const QString kUser = QString::fromLatin1(TestServer::kUser);
const QString kPassword = QString::fromLatin1(TestServer::kPassword);
const QString kAccount = QString::fromLatin1(TestServer::kAccount);

// A development server over a root that outlives it, so that it can be
// stopped and started again on the same port.
class RestartableServer {
public:
    // The root is prepared once here, so items written before a stop are still there after the
    // next start.
    RestartableServer() { TestServer::prepareRoot(fRoot.path()); }
    ~RestartableServer() { stop(); }

    // Each start builds a new DevServer over the same root; port 0 lets the system choose one,
    // while passing an earlier port reopens the address clients already know.
    void start(int port = 0)
    {
        fServer = std::make_unique<devserver::DevServer>(fRoot.path());
        devserver::registerCoreCommands(fServer->registry());
        QString error;
        ASSERT_TRUE(fServer->listen(QStringLiteral("127.0.0.1"), port, &error)) << error.toStdString();
        fServer->start();
        fPort = fServer->port();
    }
    void stop()
    {
        if (fServer)
            fServer->stop();
        fServer.reset();
    }
    QString host() const { return QStringLiteral("127.0.0.1:") + QString::number(fPort); }
    int port() const { return fPort; }
    // The bytes of an item file as the server keeps it on disk.
    QByteArray itemOnDisk(const QString& file, const QString& id) const
    {
        const auto account = devserver::Account::open(fRoot.path(), kAccount);
        const auto directory = account->openFile(file);
        QFile item(directory->folder() + QLatin1Char('/') + id);
        return item.open(QIODevice::ReadOnly) ? item.readAll() : QByteArray("<missing>");
    }

private:
    TempDir fRoot;
    std::unique_ptr<devserver::DevServer> fServer;
    int fPort = 0;
};

// Ignores the family and makes a TQMSession; it is handed to the manager through setSessionMaker.
bool MakeQMSession(int, std::unique_ptr<TCustomSession>& session)
{
    session = std::make_unique<TQMSession>(QStringList { kLibrary });
    return true;
}

// Failures use EXPECT because GoogleTest's ASSERT cannot be used in a function that returns a
// value; the session is returned either way.
std::unique_ptr<TCustomSession> Connected(const QString& host)
{
    std::unique_ptr<TCustomSession> session;
    MakeQMSession(dbOpenQM, session);
    EXPECT_TRUE(session->CreateSession()) << session->GetLastError().toStdString();
    EXPECT_TRUE(session->OpenConnection(host, kAccount, kUser, kPassword, QString()))
        << session->GetLastError().toStdString();
    return session;
}

QString Lines(const QString& text) { return QString(text).replace(QLatin1Char('\n'), FieldMark); }

class SaveToServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::signal(SIGPIPE, SIG_IGN);
        server.start();
        manager = std::make_unique<TDevManager>(dir.file("torvane.ini"));
        // Output lines and connection changes are recorded so tests can count them.
        manager->OnOutput = [this](const QString& text) { output.append(text); };
        manager->OnConnectionChanged = [this](bool connected) { changes.append(connected); };
        manager->setSessionMaker(MakeQMSession);
        ASSERT_TRUE(manager->Init(Connected(server.host()), &ui));
        ASSERT_FALSE(manager->Server()->usesInterface());
        std::unique_ptr<TCustomSession> writer = Connected(server.host());
        int items = -1;
        ASSERT_TRUE(writer->OpenFile(QStringLiteral("ITEMS"), items));
        ASSERT_TRUE(writer->Write(items, QStringLiteral("PROG"), Lines(QStringLiteral("LINE 1"))));
        writer->CloseConnection();
    }

    int open(QString& record)
    {
        // Opens PROG for update and fills fileNumber, which save passes back to saveItem.
        return manager->OpenItem(QStringLiteral("ITEMS"), QStringLiteral("PROG"), record, fileNumber, true);
    }

    bool save(const QString& text)
    {
        QString file = QStringLiteral("ITEMS"), item = QStringLiteral("PROG"), record = text;
        return manager->saveItem(fileNumber, file, item, record);
    }

    TempDir dir;
    RestartableServer server;
    RecordingInteraction ui;
    std::unique_ptr<TDevManager> manager;
    QStringList output;
    QList<bool> changes;
    int fileNumber = -1;
};

// A save with the server stopped fails, marks the connection lost, reports false to
// OnConnectionChanged once and prints one 'cannot be reached' line, while the disk keeps the old
// text. After a restart on the same port Reconnect reports true, and the save after reopening
// writes both lines.
TEST_F(SaveToServer, SaveWhileStoppedFailsAndSucceedsAfterReconnect)
{
    QString record;
    ASSERT_EQ(open(record), orUpdate);
    EXPECT_EQ(record, QStringLiteral("LINE 1"));
    const QString typed = Lines(QStringLiteral("LINE 1\nLINE 2 typed"));

    const int port = server.port();
    server.stop();
    EXPECT_FALSE(save(typed));
    EXPECT_FALSE(manager->LastError().isEmpty());
    EXPECT_TRUE(manager->ConnectionLost());
    EXPECT_EQ(changes, QList<bool>({ false }));
    EXPECT_TRUE(output.filter(QStringLiteral("The server cannot be reached: ")).size() == 1)
        << output.join('|').toStdString();
    EXPECT_EQ(server.itemOnDisk(QStringLiteral("ITEMS"), QStringLiteral("PROG")), QByteArray("LINE 1\n"));
    EXPECT_FALSE(manager->Ping());

    server.start(port);
    ASSERT_TRUE(manager->Reconnect(kPassword)) << manager->LastError().toStdString();
    EXPECT_FALSE(manager->ConnectionLost());
    EXPECT_EQ(changes, QList<bool>({ false, true }));
    EXPECT_TRUE(manager->Ping());
    ASSERT_EQ(open(record), orUpdate); // the window takes its lock again
    EXPECT_TRUE(save(typed)) << manager->LastError().toStdString();
    EXPECT_EQ(server.itemOnDisk(QStringLiteral("ITEMS"), QStringLiteral("PROG")),
        QByteArray("LINE 1\nLINE 2 typed\n"));
}

// A wrong password makes Reconnect fail with a 'Connection error' message and leaves
// ConnectionLost true.
TEST_F(SaveToServer, ReconnectWithAWrongPasswordKeepsTheLostSession)
{
    const int port = server.port();
    server.stop();
    EXPECT_FALSE(manager->Ping());
    server.start(port);
    EXPECT_FALSE(manager->Reconnect(QStringLiteral("wrong")));
    EXPECT_TRUE(manager->LastError().startsWith(QStringLiteral("Connection error")))
        << manager->LastError().toStdString();
    EXPECT_TRUE(manager->ConnectionLost());
}

// loaded is the text the edit began from; another client then writes 'THEIRS', so saveItemChecked
// returns srChangedOnServer, hands the server's text back in serverText and leaves the disk
// unchanged.
TEST_F(SaveToServer, ChangeBySecondClientIsNotOverwritten)
{
    QString loaded;
    ASSERT_EQ(open(loaded), orUpdate);
    std::unique_ptr<TCustomSession> other = Connected(server.host());
    int items = -1;
    ASSERT_TRUE(other->OpenFile(QStringLiteral("ITEMS"), items));
    ASSERT_TRUE(other->Write(items, QStringLiteral("PROG"), Lines(QStringLiteral("THEIRS"))));

    QString file = QStringLiteral("ITEMS"), item = QStringLiteral("PROG");
    QString record = Lines(QStringLiteral("MINE")), serverText;
    EXPECT_EQ(
        manager->saveItemChecked(fileNumber, file, item, record, loaded, serverText), srChangedOnServer);
    EXPECT_EQ(serverText, QStringLiteral("THEIRS"));
    EXPECT_EQ(server.itemOnDisk(QStringLiteral("ITEMS"), QStringLiteral("PROG")), QByteArray("THEIRS\n"));

    // Taken as the new base (the user chose to overwrite), the save goes through.
    const QString base = serverText;
    EXPECT_EQ(manager->saveItemChecked(fileNumber, file, item, record, base, serverText), srSaved);
    EXPECT_EQ(server.itemOnDisk(QStringLiteral("ITEMS"), QStringLiteral("PROG")), QByteArray("MINE\n"));
    other->CloseConnection();
}

} // namespace
