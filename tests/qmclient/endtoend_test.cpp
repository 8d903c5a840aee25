// The real chain over loopback: TQMSession, through TQMClient bound to our
// library, to the development server.
#include "connection.h"
#include "qmsession.h"
#include "testserver.h"

#include <gtest/gtest.h>

namespace {

// The library path comes from a build definition and is the only entry in the list handed to each
// TQMSession.
const QString kLibrary = QStringLiteral(TORVANE_QMCLIENT_LIBRARY);

// TestServer is a fixture member, so each test gets its own server and port.
class EndToEnd : public ::testing::Test {
protected:
    // The connect result is stored in lastConnect instead of asserted, so a test that expects
    // refusal can still check it and read GetLastError from the returned session.
    std::unique_ptr<TQMSession> connected(const QString& password = QString::fromLatin1(TestServer::kPassword))
    {
        auto session = std::make_unique<TQMSession>(QStringList{kLibrary});
        EXPECT_TRUE(session->CreateSession()) << session->GetLastError().toStdString();
        lastConnect = session->OpenConnection(host(), QString::fromLatin1(TestServer::kAccount),
                                              QString::fromLatin1(TestServer::kUser), password, QString());
        return session;
    }

    QString host() const { return QStringLiteral("127.0.0.1:") + QString::number(server.port()); }

    TestServer server;
    // Stays false until connected has run.
    bool lastConnect = false;
};

TEST_F(EndToEnd, BindsOurLibraryWithItsLengthAwareCalls)
{
    auto session = connected();
    ASSERT_TRUE(lastConnect) << session->GetLastError().toStdString();
    EXPECT_TRUE(session->Client()->UsesLengthAwareCalls());
    EXPECT_EQ(session->Client()->BindingForm(), TQMClient::TBindingForm::Undecorated);
    // Every entry point value from 0 to epCount - 1 must be resolved in the bound library.
    for (int entry = 0; entry < TQMClient::epCount; ++entry)
        EXPECT_TRUE(session->Client()->HasEntryPoint(TQMClient::TEntryPoint(entry))) << entry;
    session->CloseConnection();
}

// The library's reason follows the fixed text.
TEST_F(EndToEnd, BadPasswordFailsWithConnectionError)
{
    auto session = connected(QStringLiteral("wrong"));
    EXPECT_FALSE(lastConnect);
    // The whole message is compared: the fixed "Connection error: " prefix followed by the
    // library's own reason.
    EXPECT_EQ(session->GetLastError(), QStringLiteral("Connection error: Login refused: Invalid user name or password"));
}

TEST_F(EndToEnd, OpenReadWriteDeleteAndAllByteValues)
{
    auto session = connected();
    ASSERT_TRUE(lastConnect);
    int fl = -1;
    ASSERT_TRUE(session->OpenFile(QStringLiteral("ITEMS"), fl)) << session->GetLastError().toStdString();
    QString record;
    // The record holds every character code from 0 to 255 except the newline, so the round trip
    // checks each of those byte values through write and read.
    for (int b = 0; b < 256; ++b) {
        if (b != '\n')
            record += QChar(b);
    }
    ASSERT_TRUE(session->Write(fl, QStringLiteral("ALL"), record));
    QString back;
    ASSERT_TRUE(session->Read(fl, QStringLiteral("ALL"), back));
    EXPECT_EQ(back, record);
    ASSERT_TRUE(session->Delete(fl, QStringLiteral("ALL")));
    // Once the item is deleted, reading it again reports failure.
    EXPECT_FALSE(session->Read(fl, QStringLiteral("ALL"), back));
    EXPECT_FALSE(session->OpenFile(QStringLiteral("NOFILE"), fl));
    // The fixed text, then the server's reason.
    EXPECT_TRUE(session->GetLastError().startsWith(QStringLiteral("Cannot open NOFILE: ")))
        << session->GetLastError().toStdString();
}

// The library keeps one current session per process, as the vendor's does,
// so the other user here is a second client of its own.
TEST_F(EndToEnd, LockedReadFromASecondSessionAndRelease)
{
    // A plain Connection stands for the second user, holding locks independently of the session.
    qmclient::Connection other;
    ASSERT_TRUE(other.connect("127.0.0.1", server.port(), TestServer::kUser, TestServer::kPassword,
                              TestServer::kAccount));
    const int otherFile = other.open("ITEMS");
    other.write(otherFile, "R1", "content", false);
    std::string who;
    other.execute("WHO", who);
    // The user number is taken as the first space-separated word of the WHO output.
    const QString otherUser = QString::fromStdString(who).section(QLatin1Char(' '), 0, 0);
    std::string held;
    // A status of 0 means the other client now holds the update lock on R1.
    ASSERT_EQ(other.read(otherFile, "R1", qmclient::Connection::LockMode::Update, false, held), 0);

    auto session = connected();
    int fl = -1;
    ASSERT_TRUE(session->OpenFile(QStringLiteral("ITEMS"), fl));
    TSessionLock lock;
    lock.Lock = true;
    QString rec;
    // A locked read still succeeds and returns the record, reporting through the lock object that
    // someone else holds it and who that is.
    ASSERT_TRUE(session->Read(fl, QStringLiteral("R1"), rec, lock));
    EXPECT_TRUE(lock.Locked);
    // The holder is named as the server lists its users.
    EXPECT_EQ(lock.LockedBy,
              QStringLiteral("%1 from 127.0.0.1 (user number %2)").arg(QString::fromLatin1(TestServer::kUser), otherUser));
    EXPECT_EQ(rec, QStringLiteral("content"));

    other.release(otherFile, "R1");
    TSessionLock again;
    again.Lock = true;
    ASSERT_TRUE(session->Read(fl, QStringLiteral("R1"), rec, again));
    // After the release the session's read takes the lock itself, so Locked is now false.
    EXPECT_FALSE(again.Locked);

    // Now the session holds it and the other client is refused.
    EXPECT_EQ(other.read(otherFile, "R1", qmclient::Connection::LockMode::Update, false, held), 4);
    ASSERT_TRUE(session->Release(fl, QStringLiteral("R1")));
    // After the session releases, the same read succeeds with status 0.
    EXPECT_EQ(other.read(otherFile, "R1", qmclient::Connection::LockMode::Update, false, held), 0);
}

TEST_F(EndToEnd, ExecuteSelectListsAndFileSelect)
{
    auto session = connected();
    int fl = -1;
    ASSERT_TRUE(session->OpenFile(QStringLiteral("ITEMS"), fl));
    // The ids are written as B then A, so the A-then-B order expected below does not simply repeat
    // the write order.
    for (const char* id : {"B", "A"})
        session->Write(fl, QString::fromLatin1(id), QStringLiteral("x"));
    QString output;
    ASSERT_TRUE(session->Execute(QStringLiteral("LIST ITEMS"), output));
    EXPECT_TRUE(output.contains(QStringLiteral("\r\nA\r\nB\r\n"))) << output.toStdString();
    QString list;
    // SAMPLE 1 keeps the first id of the sorted selection, "A".
    ASSERT_TRUE(session->ExecuteSelect(QStringLiteral("SSELECT ITEMS SAMPLE 1"), list));
    EXPECT_EQ(list, QStringLiteral("A"));
    ASSERT_TRUE(session->SelectFile(fl, list));
    // SelectFile returns every id of the file, joined by the 0xFE character.
    EXPECT_EQ(list, QStringLiteral("A") + QChar(0xFE) + QStringLiteral("B"));
    EXPECT_TRUE(session->Ping());
}

TEST_F(EndToEnd, SubroutineCallWithChangedArguments)
{
    auto session = connected();
    ASSERT_TRUE(lastConnect);
    QStringList args{QStringLiteral("abc"), QStringLiteral("x"), QStringLiteral("keep")};
    // The call writes the arguments back: the test expects the first uppercased, the second
    // replaced by "3", the length of "abc", and the third left as it was.
    ASSERT_TRUE(session->Call(QStringLiteral("TEST.SUB"), args)) << session->GetLastError().toStdString();
    EXPECT_EQ(args, (QStringList{QStringLiteral("ABC"), QStringLiteral("3"), QStringLiteral("keep")}));
}

} // namespace
