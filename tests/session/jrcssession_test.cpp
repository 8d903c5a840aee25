/*
 * Tests TJRCSSession against FakeJComponent: each test scripts a shared FakeJWorld, drives the
 * session, then checks results, the last error and the lines the fake logged. The fixture seeds BP
 * with a two-field record MAIN, creates and connects a session, opens BP into bp and clears the
 * log, so each fixture test sees only its own calls. Several tests run tables of cases through one
 * loop, streaming the case name into every failure message.
 */
#include "dynarray.h"
#include "fakejcomponent.h"
#include "jrcssession.h"

#include "qstringprinter.h"

#include <gtest/gtest.h>

namespace {

// FieldMark as a QString, for building multi-field records and lists.
const QString FM = QString(FieldMark);

class JRCSSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.files[QStringLiteral("BP")][QStringLiteral("MAIN")]
            = QStringLiteral("A") + FM + QStringLiteral("B");
        ASSERT_TRUE(session.CreateSession());
        ASSERT_TRUE(session.OpenConnection(QStringLiteral("jhost:9999"), QStringLiteral("/home/jb/acct"),
            QStringLiteral("jb"), QStringLiteral("pw"), QString()));
        ASSERT_TRUE(session.OpenFile(QStringLiteral("BP"), bp));
        world.log.clear();
    }

    FakeJWorld world;
    // The component keeps a reference to world, so scripting world after construction changes what
    // the session sees.
    TJRCSSession session { std::make_shared<FakeJComponent>(world) };
    int bp = -1;
};

TEST(JRCSCreateSessionTest, MissingComponentGivesAnEmptyError)
{
    // With no component, CreateSession fails and leaves the last error empty; an unavailable
    // component is expected to do the same.
    TJRCSSession onThisPlatform;
    EXPECT_FALSE(onThisPlatform.CreateSession());
    EXPECT_EQ(onThisPlatform.GetLastError(), QString());

    FakeJWorld world;
    world.available = false;
    TJRCSSession session(std::make_shared<FakeJComponent>(world));
    EXPECT_FALSE(session.CreateSession());
    EXPECT_EQ(session.GetLastError(), QString());
}

TEST(JRCSConnectTest, AlwaysPort8236AndRefusalMessage)
{
    FakeJWorld world;
    TJRCSSession session(std::make_shared<FakeJComponent>(world));
    ASSERT_TRUE(session.CreateSession());
    world.refuseConnect = true;
    EXPECT_FALSE(session.OpenConnection(QStringLiteral("jhost:9999"), QStringLiteral("acct"),
        QStringLiteral("jb"), QStringLiteral("pw"), QString()));
    EXPECT_EQ(session.GetLastError(), QStringLiteral("Login incorrect"));
    // The port in the host string is not used: 8236 is passed instead, and the account comes after
    // the password.
    EXPECT_EQ(world.log, QStringList({ QStringLiteral("Connect(jhost:9999,8236,jb,pw,acct,0)") }));
}

TEST_F(JRCSSessionTest, ConnectionDescriptionUsesBackslashes)
{
    // Account comes back unchanged, the description turns its slashes into backslashes, and
    // VOCFile stays -1.
    EXPECT_EQ(session.ConnectionDescription(), QStringLiteral("\\home\\jb\\acct"));
    EXPECT_EQ(session.Account(), QStringLiteral("/home/jb/acct"));
    EXPECT_EQ(session.VOCFile(), -1);
}

TEST_F(JRCSSessionTest, NotConnectedAndBadHandle)
{
    // A session never created or connected rejects the read with its own message.
    TJRCSSession idle(std::make_shared<FakeJComponent>(world));
    QString rec;
    EXPECT_FALSE(idle.Read(0, QStringLiteral("MAIN"), rec));
    EXPECT_EQ(idle.GetLastError(), QStringLiteral("No Session or Not Connected"));
    // Handles -1 and 1 are both expected to be rejected as not a file, and none of these reads may
    // reach the component, so the log stays empty.
    for (int handle : { -1, 1 }) {
        EXPECT_FALSE(session.Read(handle, QStringLiteral("MAIN"), rec));
        EXPECT_EQ(session.GetLastError(), QStringLiteral("Not a File"));
    }
    EXPECT_TRUE(world.log.isEmpty());
}

// A record that is not on the file is no failure: the last error stays empty,
// so the caller can open it as a new item. A read that goes wrong says why.
TEST_F(JRCSSessionTest, MissingRecordAndFailedReadAreTold)
{
    struct Case {
        const char* name;
        const char* id;
        QString raised;
    };
    const Case cases[] = {
        { "missing record", "NONE", QString() },
        { "connection dropped", "MAIN", QStringLiteral("Connection reset by peer") },
    };
    for (const Case& c : cases) {
        world.readError = c.raised;
        // Starts non-empty so the test shows that a failed read clears the output.
        QString rec = QStringLiteral("old");
        EXPECT_FALSE(session.Read(bp, QLatin1String(c.id), rec)) << c.name;
        EXPECT_EQ(rec, QString()) << c.name;
        EXPECT_EQ(session.GetLastError(), c.raised) << c.name;
    }
}

TEST_F(JRCSSessionTest, LockAndReleaseFlags)
{
    TSessionLock lock;
    // Only lock asks for a lock; noLock keeps its defaults and is expected to act like passing no
    // lock at all.
    lock.Lock = true;
    TSessionLock noLock;
    QString rec;
    struct Case {
        const char* name;
        std::function<bool()> op;
        QString call;
    };
    // Each case names the log line the fake must record: writes and field writes end in 0 when
    // keeping the lock and -1 otherwise, QuickWrite ends in 0, and reads carry -1 when locking and
    // 0 when not.
    const Case cases[] = {
        { "write without request",
            [&] { return session.Write(bp, QStringLiteral("W"), QStringLiteral("r")); },
            QStringLiteral("Write(W,r,-1)") },
        { "write not asking for lock",
            [&] { return session.Write(bp, QStringLiteral("W"), QStringLiteral("r"), noLock); },
            QStringLiteral("Write(W,r,-1)") },
        { "write keeping the lock",
            [&] { return session.Write(bp, QStringLiteral("W"), QStringLiteral("r"), lock); },
            QStringLiteral("Write(W,r,0)") },
        { "field write keeping the lock",
            [&] { return session.WriteV(bp, QStringLiteral("W"), 2, QStringLiteral("r"), lock); },
            QStringLiteral("WriteField(W,r,2,0)") },
        { "field write", [&] { return session.WriteV(bp, QStringLiteral("W"), 2, QStringLiteral("r")); },
            QStringLiteral("WriteField(W,r,2,-1)") },
        { "quick write",
            [&] {
                return session.QuickWrite(QStringLiteral("BP"), QStringLiteral("W"), QStringLiteral("r"));
            },
            QStringLiteral("Write(W,r,0)") },
        { "locking read", [&] { return session.Read(bp, QStringLiteral("MAIN"), rec, lock); },
            QStringLiteral("Read(MAIN,-1,0)") },
        { "plain read", [&] { return session.Read(bp, QStringLiteral("MAIN"), rec); },
            QStringLiteral("Read(MAIN,0,0)") },
        { "quick read", [&] { return session.QuickRead(QStringLiteral("BP"), QStringLiteral("MAIN"), rec); },
            QStringLiteral("Read(MAIN,0,0)") },
        { "locking field read", [&] { return session.ReadV(bp, QStringLiteral("MAIN"), 2, rec, lock); },
            QStringLiteral("ReadField(MAIN,2,-1,0)") },
    };
    for (const Case& c : cases) {
        world.log.clear();
        EXPECT_TRUE(c.op()) << c.name;
        EXPECT_TRUE(world.log.contains(c.call))
            << c.name << " " << world.log.join(QLatin1Char(' ')).toStdString();
    }
    // Even after the locking reads, the lock struct is expected to report not locked.
    EXPECT_FALSE(lock.Locked);
}

TEST_F(JRCSSessionTest, ReleaseDoesNothing)
{
    // Release reports failure and makes no call on the component.
    EXPECT_FALSE(session.Release(bp, QStringLiteral("MAIN")));
    EXPECT_TRUE(world.log.isEmpty());
}

TEST_F(JRCSSessionTest, ExecuteAndSelect)
{
    world.outputs[QStringLiteral("LIST BP")]
        = QStringLiteral("MAIN") + FM + QStringLiteral("1 Records Listed");
    world.selects[QStringLiteral("SELECT BP")]
        = { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") };
    QString out;
    EXPECT_TRUE(session.Execute(QStringLiteral("LIST BP"), out));
    EXPECT_EQ(out, world.outputs[QStringLiteral("LIST BP")]);
    QString list;
    EXPECT_TRUE(session.ExecuteSelect(QStringLiteral("SELECT BP"), list));
    // The ids of a select come back joined by field marks: A, B, C gives "A" FM "B" FM "C".
    EXPECT_EQ(list, QStringLiteral("A") + FM + QStringLiteral("B") + FM + QStringLiteral("C"));
    // A select the world does not know still succeeds, with an empty list.
    EXPECT_TRUE(session.ExecuteSelect(QStringLiteral("SELECT NONE"), list));
    EXPECT_EQ(list, QString());
    EXPECT_TRUE(session.SelectFile(bp, list));
    // SelectFile on the open handle is expected to leave the log line Execute(SELECT BP,0).
    EXPECT_TRUE(world.log.contains(QStringLiteral("Execute(SELECT BP,0)")));
    EXPECT_FALSE(session.Execute(QStringLiteral("X"), QString(), out));
}

TEST_F(JRCSSessionTest, CompileDictRunsICOMP)
{
    world.outputs[QStringLiteral("ICOMP CUSTOMERS NAME")] = QStringLiteral("compiled");
    QString text;
    // CompileDict is expected to run ICOMP with the file and item names and hand back that
    // command's output.
    EXPECT_TRUE(session.CompileDict(QStringLiteral("CUSTOMERS"), QStringLiteral("NAME"), text));
    EXPECT_EQ(text, QStringLiteral("compiled"));
}

TEST_F(JRCSSessionTest, CallStdEx2SendsParametersBeforeInput)
{
    // The hook writes into slots 1, 3 and 4; the session must route them to params, out and err,
    // which the concatenation "POE" checks.
    world.subroutine = [](const QString&, QVariantList& args) {
        args[1] = QStringLiteral("P");
        args[3] = QStringLiteral("O");
        args[4] = QStringLiteral("E");
    };
    QString params = QStringLiteral("p");
    QString out;
    QString err;
    EXPECT_TRUE(
        session.CallStdEx2(QStringLiteral("larkspan_interface"), 3, QStringLiteral("in"), params, out, err));
    // One call with the parameters before the input and two empty slots after them.
    EXPECT_EQ(world.log, QStringList({ QStringLiteral("Call(larkspan_interface,3,p,in,,)") }));
    EXPECT_EQ(params + out + err, QStringLiteral("POE"));

    world.subroutine = nullptr;
    // With no hook the subroutine cannot run, and CallStd reports it as not cataloged.
    EXPECT_FALSE(session.CallStd(QStringLiteral("GONE"), QStringLiteral("in"), out, err));
    EXPECT_EQ(session.GetLastError(), QStringLiteral("Subroutine not cataloged"));
}

TEST_F(JRCSSessionTest, FileLists)
{
    const QString mdFiles = QStringLiteral("SSELECT MD WITH *A1 = \"F]\" OR WITH *A1 = \"Q]\"");
    const QString directories = QStringLiteral("SSELECT . WITH *A0 = \"[]D\"");
    world.selects[directories] = { QStringLiteral("BP]D"), QStringLiteral("SRC]D") };
    struct Case {
        const char* name;
        TFileListFlags flags;
        QStringList mdEntries;
        QString list;
        int commands;
    };
    // flAll runs both selects and puts MD entries before directory names, with the ]D suffix
    // dropped, so BP]D becomes BP; flRegular runs only the directory select, and flSystem and
    // flSource run none yet still replace the stale list with an empty one.
    const Case cases[] = {
        { "all, MD has files", flAll, { QStringLiteral("CUST"), QStringLiteral("ORD") },
            QStringLiteral("CUST") + FM + QStringLiteral("ORD") + FM + QStringLiteral("BP") + FM
                + QStringLiteral("SRC"),
            2 },
        { "all, MD has none", flAll, {}, QStringLiteral("BP") + FM + QStringLiteral("SRC"), 2 },
        { "regular", flRegular, {}, QStringLiteral("BP") + FM + QStringLiteral("SRC"), 1 },
        { "system", flSystem, {}, QString(), 0 },
        { "source", flSource, {}, QString(), 0 },
    };
    for (const Case& c : cases) {
        world.selects[mdFiles] = c.mdEntries;
        world.log.clear();
        QString list = QStringLiteral("stale");
        EXPECT_TRUE(session.GetFileList(c.flags, list)) << c.name;
        EXPECT_EQ(list, c.list) << c.name;
        // One log line per select the session runs.
        EXPECT_EQ(world.log.size(), c.commands) << c.name;
    }
}

TEST_F(JRCSSessionTest, PingConversionsAndFamily)
{
    EXPECT_TRUE(session.Ping());
    // Ping is expected to run DATE and nothing else.
    EXPECT_EQ(world.log, QStringList({ QStringLiteral("Execute(DATE,0)") }));
    EXPECT_EQ(session.Oconv(QStringLiteral("1"), QStringLiteral("D2")), QStringLiteral("1/D2"));
    // The session reports database type 2 and SAMPLE as its sample keyword.
    EXPECT_EQ(session.DBType(), 2);
    EXPECT_EQ(session.SampleKeyword(), QStringLiteral("SAMPLE"));
}

} // namespace
