/*
 * Drives TD3Session through FakeD3Library, whose FakeD3World holds files, command outputs, select
 * lists, loadable subroutines and an operation to fail, and records each library call as a line of
 * text in world.log. Most tests compare that log with the calls they expect, so they check both
 * which library operations a session method uses and their arguments. The fixture seeds the world,
 * creates the session, connects, opens BP and then clears the log, so each test sees only its own
 * calls. A TD3Session built without a library is used to check how a missing component is
 * reported.
 */
#include "d3session.h"
#include "dynarray.h"
#include "faked3component.h"

#include "qstringprinter.h"

#include <gtest/gtest.h>

namespace {

// A one-character string holding the field mark, for building expected records.
const QString FM = QString(FieldMark);

// Keeps, in order, the log lines that start with prefix, so a test can ignore other calls.
QStringList Filtered(const QStringList& log, const QString& prefix)
{
    QStringList lines;
    for (const QString& line : log)
        if (line.startsWith(prefix))
            lines << line;
    return lines;
}

class D3SessionTest : public ::testing::Test {
protected:
    // The record must exist before OpenFile, and the log is cleared last so setup calls do not
    // show in any test.
    void SetUp() override
    {
        world.files[QStringLiteral("BP")][QStringLiteral("MAIN")]
            = QStringLiteral("A") + FM + QStringLiteral("B");
        world.loadableSubroutines = { QStringLiteral("larkspan_interface") };
        ASSERT_TRUE(session.CreateSession());
        ASSERT_TRUE(session.OpenConnection(QStringLiteral("d3host"), QStringLiteral("ignored"),
            QStringLiteral("dm"), QStringLiteral("pw"), QString()));
        ASSERT_TRUE(session.OpenFile(QStringLiteral("BP"), bp));
        world.log.clear();
    }

    // Declared before session, so the world is constructed first and already exists when the
    // library is built from it.
    FakeD3World world;
    TD3Session session { std::make_shared<FakeD3Library>(world) };
    // Stays -1 until OpenFile sets the handle.
    int bp = -1;
};

TEST(D3CreateSessionTest, MissingLibraryExplainsWhy)
{
    // With no library at all, the message names both the class and the missing driver.
    TD3Session onThisPlatform;
    EXPECT_FALSE(onThisPlatform.CreateSession());
    EXPECT_EQ(onThisPlatform.GetLastError(),
        QStringLiteral("Cannot create D3 Environment Class not registered\nD3ODBC not installed"));

    // When the class is registered but the environment cannot be created, only the first line is
    // reported, after one probe call.
    FakeD3World world;
    world.environmentAvailable = false;
    world.registered = true;
    TD3Session registeredButBroken(std::make_shared<FakeD3Library>(world));
    EXPECT_FALSE(registeredButBroken.CreateSession());
    EXPECT_EQ(registeredButBroken.GetLastError(),
        QStringLiteral("Cannot create D3 Environment Class not registered"));
    EXPECT_EQ(world.log, QStringList({ QStringLiteral("Probe(D3ODBC.clsD3Environment)") }));
}

// Only an uppercase "RPC:" prefix is stripped and opened with an empty kind; any other text,
// including "ODBC:" and lowercase "rpc:", is passed whole with ODBC. Host, Account and
// ConnectionDescription all report the host text given, not the account argument.
TEST(D3ConnectTest, HostTextChoosesTheConnectionKind)
{
    struct Case {
        const char* host;
        QString opened;
    };
    const Case cases[] = {
        { "RPC:d3server", QStringLiteral("OpenConnection(,d3server)") },
        { "d3dsn", QStringLiteral("OpenConnection(ODBC,d3dsn)") },
        { "ODBC:d3server", QStringLiteral("OpenConnection(ODBC,ODBC:d3server)") },
        { "rpc:d3server", QStringLiteral("OpenConnection(ODBC,rpc:d3server)") },
    };
    for (const Case& c : cases) {
        FakeD3World world;
        TD3Session session(std::make_shared<FakeD3Library>(world));
        ASSERT_TRUE(session.CreateSession());
        const QString host = QString::fromLatin1(c.host);
        ASSERT_TRUE(session.OpenConnection(
            host, QStringLiteral("acct"), QStringLiteral("u"), QStringLiteral("p"), QString()));
        EXPECT_EQ(world.log, QStringList({ c.opened })) << c.host;
        EXPECT_EQ(session.Host(), host);
        EXPECT_EQ(session.Account(), host);
        EXPECT_EQ(session.ConnectionDescription(), host);
        EXPECT_EQ(session.User(), QStringLiteral("u"));
    }
}

// Without a connection the read fails before any library call is made.
TEST(D3ConnectTest, NotConnectedError)
{
    FakeD3World world;
    TD3Session session(std::make_shared<FakeD3Library>(world));
    QString rec;
    EXPECT_FALSE(session.Read(0, QStringLiteral("X"), rec));
    EXPECT_EQ(session.GetLastError(), QStringLiteral("No Session or Not Connected"));
    EXPECT_TRUE(world.log.isEmpty());
}

TEST_F(D3SessionTest, BadHandle)
{
    QString rec;
    // Only BP is open, so neither -1 nor 1 names a file, and the check happens before the library
    // is reached.
    for (int handle : { -1, 1 }) {
        EXPECT_FALSE(session.Read(handle, QStringLiteral("MAIN"), rec));
        EXPECT_EQ(session.GetLastError(), QStringLiteral("Not a File"));
    }
    EXPECT_TRUE(world.log.isEmpty());
}

// The lock flag picks the locking variant of each read; the field variant asks for field 2 and
// returns only "B". Locked stays false because nobody else holds the record.
TEST_F(D3SessionTest, ReadsPassTheLockRequestOn)
{
    struct Case {
        const char* name;
        bool lock;
        bool field;
        QString call;
    };
    const Case cases[] = {
        { "read", false, false, QStringLiteral("Read(MAIN,0,false)") },
        { "read and lock", true, false, QStringLiteral("ReadLock(MAIN)") },
        { "read field", false, true, QStringLiteral("ReadField(MAIN,2)") },
        { "read field and lock", true, true, QStringLiteral("ReadFieldLock(MAIN,2)") },
    };
    for (const Case& c : cases) {
        world.log.clear();
        TSessionLock lock;
        lock.Lock = c.lock;
        QString rec;
        EXPECT_TRUE(c.field ? session.ReadV(bp, QStringLiteral("MAIN"), 2, rec, lock)
                            : session.Read(bp, QStringLiteral("MAIN"), rec, lock))
            << c.name;
        EXPECT_EQ(world.log, QStringList({ c.call })) << c.name;
        EXPECT_EQ(rec, c.field ? QStringLiteral("B") : QStringLiteral("A") + FM + QStringLiteral("B"))
            << c.name;
        EXPECT_FALSE(lock.Locked);
    }
}

// A record that is not on the file is no failure: the last error stays empty,
// so the caller can open it as a new item. A read that goes wrong says why.
TEST_F(D3SessionTest, MissingRecordAndFailedReadAreTold)
{
    struct Case {
        const char* name;
        const char* id;
        const char* failing;
        QString error;
    };
    const Case cases[] = {
        { "missing record", "NONE", "", QString() },
        { "library refuses the read", "MAIN", "Read", QStringLiteral("D3 refused Read") },
    };
    // An empty failing name fails nothing; in both cases the old text in rec is cleared.
    for (const Case& c : cases) {
        world.failingOperation = QString::fromLatin1(c.failing);
        QString rec = QStringLiteral("old");
        EXPECT_FALSE(session.Read(bp, QLatin1String(c.id), rec)) << c.name;
        EXPECT_EQ(rec, QString()) << c.name;
        EXPECT_EQ(session.GetLastError(), c.error) << c.name;
    }
}

// The lock flag picks the variant that keeps the lock after the write; the field variants pass
// field number 3. The logged arguments are record then id.
TEST_F(D3SessionTest, WritesKeepTheLockOnlyWhenAsked)
{
    struct Case {
        const char* name;
        bool lock;
        bool field;
        QString call;
    };
    const Case cases[] = {
        { "write", false, false, QStringLiteral("Write(r,W,<none>,false)") },
        { "write keep lock", true, false, QStringLiteral("WriteKeepLock(r,W)") },
        { "write field", false, true, QStringLiteral("WriteField(r,W,3)") },
        { "write field keep lock", true, true, QStringLiteral("WriteFieldKeepLock(r,W,3)") },
    };
    for (const Case& c : cases) {
        world.log.clear();
        TSessionLock lock;
        lock.Lock = c.lock;
        EXPECT_TRUE(c.field ? session.WriteV(bp, QStringLiteral("W"), 3, QStringLiteral("r"), lock)
                            : session.Write(bp, QStringLiteral("W"), QStringLiteral("r"), lock))
            << c.name;
        EXPECT_EQ(world.log, QStringList({ c.call })) << c.name;
    }
}

TEST_F(D3SessionTest, ExecuteWithDataStacksTheWholeAnswerText)
{
    world.outputs[QStringLiteral("SEARCH BP")] = QStringLiteral("found 2");
    const QString answers = QStringLiteral("STRING") + FM + QStringLiteral("Y");
    QString out = QStringLiteral("old");
    // The answer text is stacked whole, marks included, before the command runs, and out is
    // replaced by the command's output.
    EXPECT_TRUE(session.Execute(QStringLiteral("SEARCH BP"), answers, out));
    EXPECT_EQ(out, QStringLiteral("found 2"));
    EXPECT_EQ(world.log,
        QStringList({ QStringLiteral("SetStackedInput(") + answers + QLatin1Char(')'),
            QStringLiteral("Execute(SEARCH BP,1)") }));

    world.log.clear();
    // Perform issues the same Execute call with a flag of 0, where the call with data used 1.
    EXPECT_TRUE(session.Perform(QStringLiteral("CLEAR")));
    EXPECT_EQ(world.log, QStringList({ QStringLiteral("Execute(CLEAR,0)") }));
}

// The selected ids are joined with the field mark; a command with no select entry gives an empty
// list and still succeeds.
TEST_F(D3SessionTest, ExecuteSelectJoinsTheIds)
{
    world.selects[QStringLiteral("SSELECT BP")]
        = { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") };
    QString list = QStringLiteral("stale");
    EXPECT_TRUE(session.ExecuteSelect(QStringLiteral("SSELECT BP"), list));
    EXPECT_EQ(list, QStringLiteral("A") + FM + QStringLiteral("B") + FM + QStringLiteral("C"));
    EXPECT_TRUE(session.ExecuteSelect(QStringLiteral("SSELECT NOTHING"), list));
    EXPECT_EQ(list, QString());

    QString out;
    world.outputs[QStringLiteral("SSELECT BP")] = QStringLiteral("3 items selected");
    // The overload with data also returns the command output, and its list still holds all three
    // ids.
    EXPECT_TRUE(session.ExecuteSelect(QStringLiteral("SSELECT BP"), QStringLiteral("x"), list, out));
    EXPECT_EQ(out, QStringLiteral("3 items selected"));
    EXPECT_EQ(CountDelimited(list, FieldMark), 3);
}

TEST_F(D3SessionTest, SubroutineModulesAreLoadedOnceAndReleasedOnClose)
{
    // The fake subroutine overwrites arguments 1, 3 and 4, the params, output and error slots.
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
    EXPECT_TRUE(
        session.CallStdEx2(QStringLiteral("larkspan_interface"), 4, QStringLiteral("in"), params, out, err));
    // The module is loaded on the first call only; the second call reuses it.
    EXPECT_EQ(Filtered(world.log, QStringLiteral("LoadRuleModule")),
        QStringList({ QStringLiteral("LoadRuleModule(larkspan_interface,bp,torvane)") }));
    // Entry 1 follows the load at entry 0, and its argument order shows params "p" before input
    // "in".
    EXPECT_EQ(world.log.value(1), QStringLiteral("Call(larkspan_interface,3,p,in,,)"));
    EXPECT_EQ(params + out + err, QStringLiteral("POE"));
    EXPECT_EQ(session.LoadedSubroutineCount(), 1);

    world.log.clear();
    // Closing releases each loaded module before closing the connection, and the count drops to 0.
    EXPECT_TRUE(session.CloseConnection());
    EXPECT_EQ(world.log,
        QStringList({ QStringLiteral("ReleaseRuleModule(larkspan_interface)"),
            QStringLiteral("CloseConnection()") }));
    EXPECT_EQ(session.LoadedSubroutineCount(), 0);
}

TEST_F(D3SessionTest, UnknownSubroutineFailsWithTheLibrarysReason)
{
    QString out;
    QString err;
    // A subroutine the world cannot load fails with the library's reason and is not counted as
    // loaded.
    EXPECT_FALSE(session.CallStd(QStringLiteral("NOT.THERE"), QStringLiteral("in"), out, err));
    EXPECT_EQ(session.GetLastError(), QStringLiteral("Rule module not found"));
    EXPECT_EQ(session.LoadedSubroutineCount(), 0);
}

TEST_F(D3SessionTest, CallReadsEveryArgumentBack)
{
    world.loadableSubroutines << QStringLiteral("HANDLER");
    // Every argument gets "!" appended, so the result shows that each of the six positions is read
    // back, empty ones included.
    world.subroutine = [](const QString&, QVariantList& args) {
        for (QVariant& arg : args)
            arg = arg.toString() + QStringLiteral("!");
    };
    QStringList args
        = { QStringLiteral("a"), QStringLiteral("b"), QString(), QString(), QString(), QString() };
    EXPECT_TRUE(session.Call(QStringLiteral("HANDLER"), args));
    EXPECT_EQ(args.join(QLatin1Char('|')), QStringLiteral("a!|b!|!|!|!|!"));
}

TEST_F(D3SessionTest, FileListsAndFixedAnswers)
{
    QString list = QStringLiteral("stale");
    // System files give an empty list and success without calling the library.
    EXPECT_TRUE(session.GetFileList(flSystem, list));
    EXPECT_EQ(list, QString());
    EXPECT_TRUE(world.log.isEmpty());
    // With Select failing, the all-files list still succeeds while the pointer list fails; the log
    // shows that both issued a Select.
    world.failingOperation = QStringLiteral("Select");
    EXPECT_TRUE(session.GetFileList(flAll, list));
    EXPECT_FALSE(session.GetFileList(flPointers, list));
    EXPECT_EQ(Filtered(world.log, QStringLiteral("Select")),
        QStringList({ QStringLiteral("Select(SSELECT MD WITH *A1 = \"D]\" OR WITH *A1 = \"Q]\")"),
            QStringLiteral("Select(SSELECT MD WITH *A1 = \"Q]\")") }));

    QString text;
    // Dictionary compilation is not supported here and returns false.
    EXPECT_FALSE(session.CompileDict(QStringLiteral("BP"), QStringLiteral("A"), text));
    EXPECT_EQ(session.SampleKeyword(), QStringLiteral("SAMPLING"));
    EXPECT_EQ(session.DBType(), 3);
}

// QuickRead and QuickWrite open the file by name and each ends with its own CloseFile; the write
// lands in the world's BP file.
TEST_F(D3SessionTest, QuickReadAndWriteCloseTheirFile)
{
    QString rec;
    EXPECT_TRUE(session.QuickRead(QStringLiteral("BP"), QStringLiteral("MAIN"), rec));
    EXPECT_TRUE(session.QuickWrite(QStringLiteral("BP"), QStringLiteral("Q"), QStringLiteral("q")));
    EXPECT_EQ(Filtered(world.log, QStringLiteral("CloseFile")).size(), 2);
    EXPECT_EQ(world.files[QStringLiteral("BP")][QStringLiteral("Q")], QStringLiteral("q"));
}

} // namespace
