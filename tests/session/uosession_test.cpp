/*
 * Drives the two session classes against a scripted component world. Each test fills FakeUOWorld's
 * files, commands, lock holders, read errors or subroutine, calls the session, and checks return
 * values, out-parameters and the ordered call log the world keeps in world.log. The fixture builds
 * one TUVSession whose factory is bound to the fixture's world, and sends its prompts to a
 * RecordingInteraction, so input boxes show up in interaction.inputs. Connect must run before
 * OpenBP. Both helpers clear the log afterwards, so each test's expectations see only the calls it
 * makes itself.
 */
#include "dynarray.h"
#include "fakeuocomponent.h"
#include "promptentry.h"
#include "recordinginteraction.h"
#include "udtsession.h"
#include "uoerrortext.h"
#include "uvsession.h"

#include "qstringprinter.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Field separator used to build multi-field records. "A" + FM + "B" is a two-field record whose
// second field is "B", as ReadV with field 2 shows further down.
const QString FM = QString(FieldMark);

// Keeps, in their original order, only the log lines that start with prefix. This lets a test
// compare one kind of call, such as every "Reply" line, without depending on unrelated entries
// around it.
QStringList Filtered(const QStringList& log, const QString& prefix)
{
    QStringList lines;
    for (const QString& line : log)
        if (line.startsWith(prefix))
            lines << line;
    return lines;
}

class UOSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the second class name that CreateSession tries is registered. Creation therefore
        // fails once and then succeeds, as the first test checks.
        world.classNames = { QStringLiteral("UniObjects.Session.1") };
        // VOC gets a DATE record for Ping to read, and BP MAIN is the two-field record that most
        // read tests expect back.
        world.files[QStringLiteral("VOC")][QStringLiteral("DATE")] = QStringLiteral("V");
        world.files[QStringLiteral("BP")][QStringLiteral("MAIN")]
            = QStringLiteral("A") + FM + QStringLiteral("B");
        // The interaction is set before any Execute, so every question a command asks is answered
        // through the recorder rather than a real dialog.
        session.setInteraction(&interaction);
    }

    // ASSERT in a void helper returns only from the helper, not from the test, so a failed connect
    // still lets the calling test run on.
    void Connect()
    {
        ASSERT_TRUE(session.CreateSession());
        ASSERT_TRUE(session.OpenConnection(QStringLiteral("dbhost"), QStringLiteral("/u/demo"),
            QStringLiteral("ann"), QStringLiteral("pw"), QString()));
        world.log.clear();
    }

    // Connect opens VOC as handle 0, so BP normally gets handle 1. EXPECT is used because ASSERT
    // cannot appear in a function that returns a value.
    int OpenBP()
    {
        int fl = -1;
        EXPECT_TRUE(session.OpenFile(QStringLiteral("BP"), fl));
        world.log.clear();
        return fl;
    }

    FakeUOWorld world;
    RecordingInteraction interaction;
    TUVSession session { std::make_shared<FakeUOFactory>(world) };
};

// The log must show exactly two creation attempts: the missing first class, then the registered
// one, with no attempt after the first success.
TEST_F(UOSessionTest, CreateSessionStopsAtTheFirstClassThatExists)
{
    EXPECT_TRUE(session.CreateSession());
    EXPECT_EQ(world.log,
        QStringList({ QStringLiteral("CreateObject(UniObjects.UniOaifCtrl.1)"),
            QStringLiteral("CreateObject(UniObjects.Session.1)") }));
}

// A session built with no factory fails and returns the install message. With no class names
// registered at all, three creation attempts are logged before it gives up.
TEST_F(UOSessionTest, MissingComponentAsksForUniDK)
{
    TUVSession onThisPlatform;
    EXPECT_FALSE(onThisPlatform.CreateSession());
    EXPECT_EQ(
        onThisPlatform.GetLastError(), QStringLiteral("Cannot access UniObjects, please install UniDK."));

    world.classNames.clear();
    EXPECT_FALSE(session.CreateSession());
    EXPECT_EQ(world.log.size(), 3);
}

// The account path sent is the one passed in, and the fifth argument is not sent at all.
// ConnectionDescription instead reports the server's account path with every slash turned into a
// backslash. VOC is opened as handle 0.
TEST_F(UOSessionTest, ConnectSetsTargetAndOpensVOC)
{
    ASSERT_TRUE(session.CreateSession());
    world.log.clear();
    world.serverAccountPath = QStringLiteral("/u/accounts/demo");
    ASSERT_TRUE(session.OpenConnection(QStringLiteral("dbhost"), QStringLiteral("demo"),
        QStringLiteral("ann"), QStringLiteral("pw"), QStringLiteral("ignored")));
    EXPECT_EQ(world.log.mid(0, 7),
        QStringList({ QStringLiteral("HostName=dbhost"), QStringLiteral("AccountPath=demo"),
            QStringLiteral("UserName=ann"), QStringLiteral("Password=pw"),
            QStringLiteral("ShowConnectDialog=0"), QStringLiteral("DatabaseType=1"),
            QStringLiteral("Connect") }));
    EXPECT_EQ(session.ConnectionDescription(), QStringLiteral("\\u\\accounts\\demo"));
    EXPECT_EQ(session.VOCFile(), 0);
    EXPECT_EQ(session.Host(), QStringLiteral("dbhost"));
    EXPECT_EQ(session.Account(), QStringLiteral("demo"));
    EXPECT_EQ(session.User(), QStringLiteral("ann"));
}

// The second session class sends DatabaseType=2 where the first sends 1. A world that refuses the
// type setting must still let OpenConnection succeed.
TEST_F(UOSessionTest, UniDataSendsItsDatabaseTypeAndAComponentThatRefusesItIsTolerated)
{
    TUDTSession unidata(std::make_shared<FakeUOFactory>(world));
    ASSERT_TRUE(unidata.CreateSession());
    ASSERT_TRUE(unidata.OpenConnection(
        QStringLiteral("h"), QStringLiteral("a"), QStringLiteral("u"), QString(), QString()));
    EXPECT_TRUE(world.log.contains(QStringLiteral("DatabaseType=2")));

    world.refuseDatabaseType = true;
    TUDTSession older(std::make_shared<FakeUOFactory>(world));
    ASSERT_TRUE(older.CreateSession());
    EXPECT_TRUE(older.OpenConnection(
        QStringLiteral("h"), QStringLiteral("a"), QStringLiteral("u"), QString(), QString()));
}

// The component's error code is turned into text through the error table. The VOC handle stays -1,
// and no OpenFile follows a failed connect.
TEST_F(UOSessionTest, FailedConnectReportsTheComponentError)
{
    ASSERT_TRUE(session.CreateSession());
    world.connectError = 80011;
    EXPECT_FALSE(session.OpenConnection(
        QStringLiteral("h"), QStringLiteral("a"), QStringLiteral("u"), QString(), QString()));
    EXPECT_EQ(session.GetLastError(), QStringLiteral("Login failed (invalid username or password)"));
    EXPECT_EQ(session.VOCFile(), -1);
    EXPECT_TRUE(Filtered(world.log, QStringLiteral("OpenFile")).isEmpty());
}

// Each operation checks for a connection before calling the component, so nothing is logged. Read
// still empties rec, which started as "old".
TEST_F(UOSessionTest, OperationsBeforeConnectingCallNothing)
{
    ASSERT_TRUE(session.CreateSession());
    world.log.clear();
    QString rec = QStringLiteral("old");
    QString out;
    int fl = -1;
    EXPECT_FALSE(session.Read(0, QStringLiteral("X"), rec));
    EXPECT_EQ(rec, QString());
    EXPECT_FALSE(session.OpenFile(QStringLiteral("BP"), fl));
    EXPECT_FALSE(session.Execute(QStringLiteral("LIST"), out));
    EXPECT_EQ(session.GetLastError(), QStringLiteral("No session open and connected"));
    EXPECT_TRUE(world.log.isEmpty());
}

TEST_F(UOSessionTest, BadHandlesAreRefused)
{
    Connect();
    // Valid handles run from 0 to count-1, so count is the first handle past the end.
    const int count = 2; // VOC and BP
    OpenBP();
    // Both -1, below the range, and 2, one past it, must fail with code -2 and no component call.
    for (int handle : { -1, count }) {
        QString rec;
        EXPECT_FALSE(session.Read(handle, QStringLiteral("MAIN"), rec)) << handle;
        EXPECT_EQ(session.GetLastError(), QStringLiteral("Not a valid open file handle"));
        EXPECT_EQ(session.LastErrorCode(), -2);
    }
    EXPECT_TRUE(world.log.isEmpty());
}

TEST_F(UOSessionTest, OpenFileSetsReleaseStrategyAndMissingFileFails)
{
    Connect();
    int fl = -1;
    ASSERT_TRUE(session.OpenFile(QStringLiteral("BP"), fl));
    EXPECT_EQ(fl, 1);
    EXPECT_TRUE(world.log.contains(QStringLiteral("ReleaseStrategy(4)")));
    EXPECT_FALSE(session.OpenFile(QStringLiteral("NOSUCH"), fl));
    EXPECT_EQ(session.GetLastError(), QStringLiteral("No such file or directory"));
    world.files[QStringLiteral("DICT BP")];
    EXPECT_TRUE(session.OpenDict(QStringLiteral("BP"), fl));
    EXPECT_TRUE(world.log.contains(QStringLiteral("OpenFile(DICT BP)")));
}

TEST_F(UOSessionTest, LockingReads)
{
    // Each case gives the lock holder, Read's result, and the Locked, LockedBy and record values
    // expected afterwards. For example, holder 12 gives true, Locked true, LockedBy "12" and the
    // full record.
    struct Case {
        const char* name;
        const char* id;
        int holder;
        bool answer;
        bool locked;
        QString lockedBy;
        QString rec;
    };
    const QString main = QStringLiteral("A") + FM + QStringLiteral("B");
    const Case cases[] = {
        { "held by user 12", "MAIN", 12, true, true, QStringLiteral("12"), main },
        { "free record", "MAIN", 0, true, false, QString(), main },
        { "missing record", "NONE", 0, false, false, QString(), QString() },
    };
    Connect();
    const int fl = OpenBP();
    for (const Case& c : cases) {
        world.lockHolders.clear();
        if (c.holder)
            world.lockHolders[QStringLiteral("BP|") + QLatin1String(c.id)] = c.holder;
        world.log.clear();
        TSessionLock lock;
        lock.Lock = true;
        // rec starts non-empty to prove that Read overwrites it. A missing record must leave it
        // empty.
        QString rec = QStringLiteral("stale");
        EXPECT_EQ(session.Read(fl, QLatin1String(c.id), rec, lock), c.answer) << c.name;
        EXPECT_EQ(lock.Locked, c.locked) << c.name;
        EXPECT_EQ(lock.LockedBy, c.lockedBy) << c.name;
        EXPECT_EQ(rec, c.rec) << c.name;
        // Every case, whether held, free or missing, makes exactly one Read and sets
        // BlockingStrategy(2) and LockRecord(1).
        EXPECT_EQ(Filtered(world.log, QStringLiteral("Read")).size(), 1) << c.name;
        EXPECT_TRUE(world.log.contains(QStringLiteral("BlockingStrategy(2)"))) << c.name;
        EXPECT_TRUE(world.log.contains(QStringLiteral("LockRecord(1)"))) << c.name;
    }
}

// A record that is not on the file is no failure: the last error stays empty,
// so the caller can open it as a new item. A read that goes wrong says why,
// with or without a lock request.
TEST_F(UOSessionTest, MissingRecordAndFailedReadAreTold)
{
    // readError is the component code injected for that record. The lock flag runs the same
    // failures through the locking read path.
    struct Case {
        const char* name;
        const char* id;
        int readError;
        bool lock;
        QString error;
    };
    const Case cases[] = {
        { "missing record", "NONE", 0, false, QString() },
        { "missing record, locking", "NONE", 0, true, QString() },
        { "permission denied", "MAIN", 14013, false, QStringLiteral("Permission denied") },
        { "network down, locking", "MAIN", 14551, true, QStringLiteral("Network is unreachable") },
    };
    Connect();
    const int fl = OpenBP();
    for (const Case& c : cases) {
        world.readErrors.clear();
        if (c.readError)
            world.readErrors[QStringLiteral("BP|") + QLatin1String(c.id)] = c.readError;
        TSessionLock lock;
        lock.Lock = c.lock;
        QString rec = QStringLiteral("stale");
        EXPECT_FALSE(session.Read(fl, QLatin1String(c.id), rec, lock)) << c.name;
        EXPECT_EQ(rec, QString()) << c.name;
        EXPECT_EQ(session.GetLastError(), c.error) << c.name;
    }
    // After the errors are removed, a good read must reset the last error to empty, so an earlier
    // failure's text does not linger.
    world.readErrors.clear();
    QString rec;
    EXPECT_TRUE(session.Read(fl, QStringLiteral("MAIN"), rec));
    EXPECT_EQ(session.GetLastError(), QString());
}

TEST_F(UOSessionTest, ReadWithoutLockRequestTakesNoLock)
{
    Connect();
    const int fl = OpenBP();
    TSessionLock noLock;
    QString rec;
    EXPECT_TRUE(session.Read(fl, QStringLiteral("MAIN"), rec, noLock));
    EXPECT_TRUE(Filtered(world.log, QStringLiteral("LockRecord")).isEmpty());
}

// Each operation is run once without and once with a lock request. Equal logs show the request
// changes no component call.
TEST_F(UOSessionTest, OtherRecordOperationsIgnoreTheLockRequest)
{
    Connect();
    const int fl = OpenBP();
    TSessionLock lock;
    lock.Lock = true;
    const QString id = QStringLiteral("MAIN");
    const QString rec = QStringLiteral("X");
    QString out;

    using Op = std::function<void(bool withLock)>;
    const QList<QPair<const char*, Op>> ops = {
        { "ReadV", [&](bool l) { l ? session.ReadV(fl, id, 2, out, lock) : session.ReadV(fl, id, 2, out); } },
        { "Write", [&](bool l) { l ? session.Write(fl, id, rec, lock) : session.Write(fl, id, rec); } },
        { "WriteV",
            [&](bool l) { l ? session.WriteV(fl, id, 2, rec, lock) : session.WriteV(fl, id, 2, rec); } },
        { "Delete", [&](bool l) { l ? session.Delete(fl, id, lock) : session.Delete(fl, id); } },
    };
    for (const auto& [name, op] : ops) {
        world.log.clear();
        op(false);
        const QStringList without = world.log;
        world.log.clear();
        op(true);
        EXPECT_EQ(world.log, without) << name;
    }
}

// ReadV counts fields from 1, so field 2 of MAIN is "B". Release is expected to log UnlockRecord
// for the record.
TEST_F(UOSessionTest, ReadVAndWriteRoundTrip)
{
    Connect();
    const int fl = OpenBP();
    QString field;
    EXPECT_TRUE(session.ReadV(fl, QStringLiteral("MAIN"), 2, field));
    EXPECT_EQ(field, QStringLiteral("B"));
    EXPECT_TRUE(session.Write(fl, QStringLiteral("NEW"), QStringLiteral("1") + FM + QStringLiteral("2")));
    EXPECT_EQ(world.files[QStringLiteral("BP")][QStringLiteral("NEW")],
        QStringLiteral("1") + FM + QStringLiteral("2"));
    EXPECT_TRUE(session.Release(fl, QStringLiteral("NEW")));
    EXPECT_TRUE(world.log.contains(QStringLiteral("UnlockRecord")));
}

// Each case: the command's blocks, the data answers (or the answers typed in
// the input box when `data` is null), the replies sent and the output.
TEST_F(UOSessionTest, ExecuteFeedsPromptAnswers)
{
    using Block = FakeUOWorld::Block;
    // blocks is the sequence of output pieces the command produces, each with the status the world
    // reports for it. data, when set, holds the field-separated answers. typed holds what each
    // input box returns, with nullopt meaning cancelled. boxes counts the input boxes shown.
    struct Case {
        const char* name;
        QList<Block> blocks;
        std::optional<QString> data;
        QList<std::optional<QString>> typed;
        QStringList replies;
        QString output;
        int boxes;
    };
    const QList<Block> oneQuestion = { { QStringLiteral("Name? "), 1 }, { QStringLiteral("Hello Ann"), 0 } };
    const QList<Block> threeQuestions = { { QStringLiteral("1? "), 1 }, { QStringLiteral("2? "), 1 },
        { QStringLiteral("3? "), 1 }, { QStringLiteral("done"), 0 } };
    // "answers run out" traces the data path: three questions with data "a" FM "b" send replies a,
    // b and then an empty reply, and show no input box. A cancelled box also sends an empty reply.
    const Case cases[] = {
        { "answer from data", oneQuestion, QStringLiteral("Ann"), {}, { QStringLiteral("Reply(Ann)") },
            QStringLiteral("Name? Hello Ann"), 0 },
        { "answer typed by the user", oneQuestion, std::nullopt, { QStringLiteral("Bob") },
            { QStringLiteral("Reply(Bob)") }, QStringLiteral("Name? Hello Ann"), 1 },
        { "input box cancelled", oneQuestion, std::nullopt, { std::nullopt }, { QStringLiteral("Reply()") },
            QStringLiteral("Name? Hello Ann"), 1 },
        { "answers run out", threeQuestions, QStringLiteral("a") + FM + QStringLiteral("b"), {},
            { QStringLiteral("Reply(a)"), QStringLiteral("Reply(b)"), QStringLiteral("Reply()") },
            QStringLiteral("1? 2? 3? done"), 0 },
        { "output in several blocks", { { QStringLiteral("part1 "), 2 }, { QStringLiteral("part2"), 0 } },
            std::nullopt, {}, {}, QStringLiteral("part1 part2"), 0 },
    };
    Connect();
    for (const Case& c : cases) {
        world.commands[QStringLiteral("RUN")] = c.blocks;
        interaction.inputs.clear();
        interaction.inputAnswers = c.typed;
        world.log.clear();
        QString out;
        // Choosing the overload by whether data is set is what decides the answer source: with
        // data, no box is ever shown.
        const bool ok = c.data ? session.Execute(QStringLiteral("RUN"), *c.data, out)
                               : session.Execute(QStringLiteral("RUN"), out);
        EXPECT_TRUE(ok) << c.name;
        EXPECT_EQ(out, c.output) << c.name;
        EXPECT_EQ(Filtered(world.log, QStringLiteral("Reply")), c.replies) << c.name;
        EXPECT_EQ(interaction.inputs.size(), c.boxes) << c.name;
    }
}

// The recorder logs each box as its title and the question joined by "|".
TEST_F(UOSessionTest, InputBoxShowsTheQuestion)
{
    Connect();
    world.commands[QStringLiteral("RUN")] = { { QStringLiteral("Name? "), 1 }, { QStringLiteral("ok"), 0 } };
    QString out;
    EXPECT_TRUE(session.Execute(QStringLiteral("RUN"), out));
    EXPECT_EQ(interaction.inputs, QStringList({ QStringLiteral("Waiting for Input|Name? ") }));
}

// The command's output is dropped, and the list is fetched through SelectList(0). An empty select
// list overwrites the earlier result with an empty string.
TEST_F(UOSessionTest, ExecuteSelectReturnsTheListOnly)
{
    Connect();
    world.commands[QStringLiteral("SELECT BP")] = { { QStringLiteral("2 records selected"), 0 } };
    world.selectList = QStringLiteral("A") + FM + QStringLiteral("B");
    QString list = QStringLiteral("stale");
    EXPECT_TRUE(session.ExecuteSelect(QStringLiteral("SELECT BP"), list));
    EXPECT_EQ(list, QStringLiteral("A") + FM + QStringLiteral("B"));
    EXPECT_TRUE(world.log.contains(QStringLiteral("SelectList(0)")));

    world.selectList.clear();
    EXPECT_TRUE(session.ExecuteSelect(QStringLiteral("SELECT EMPTY"), list));
    EXPECT_EQ(list, QString());
}

// The data answers the prompt without any box, and the command output is returned alongside the
// list.
TEST_F(UOSessionTest, ExecuteSelectWithDataAnswersAndKeepsTheOutput)
{
    Connect();
    world.commands[QStringLiteral("SELECT BP WITH")]
        = { { QStringLiteral("Which? "), 1 }, { QStringLiteral("1 selected"), 0 } };
    world.selectList = QStringLiteral("MAIN");
    QString list;
    QString out;
    EXPECT_TRUE(session.ExecuteSelect(QStringLiteral("SELECT BP WITH"), QStringLiteral("MAIN"), list, out));
    EXPECT_EQ(list, QStringLiteral("MAIN"));
    EXPECT_TRUE(out.startsWith(QStringLiteral("Which? ")));
    EXPECT_EQ(Filtered(world.log, QStringLiteral("Reply")), QStringList({ QStringLiteral("Reply(MAIN)") }));
    EXPECT_TRUE(interaction.inputs.isEmpty());
}

// The subroutine is called with five arguments: the number, the input, then params, out and err.
// The "S" filter must show exactly the Subroutine and SetArg lines, in that order. Arguments 2 to
// 4, as changed by the subroutine, are copied back into params, out and err.
TEST_F(UOSessionTest, CallStdEx2SendsInputBeforeParameters)
{
    Connect();
    world.subroutine = [](const QString&, QStringList& args) {
        args[2] = QStringLiteral("params back");
        args[3] = QStringLiteral("out back");
        args[4] = QStringLiteral("err back");
    };
    QString params = QStringLiteral("p");
    QString out = QStringLiteral("o");
    QString err = QStringLiteral("e");
    EXPECT_TRUE(
        session.CallStdEx2(QStringLiteral("larkspan_interface"), 3, QStringLiteral("in"), params, out, err));
    EXPECT_EQ(Filtered(world.log, QStringLiteral("S")),
        QStringList({ QStringLiteral("Subroutine(larkspan_interface,5)"), QStringLiteral("SetArg(0,3)"),
            QStringLiteral("SetArg(1,in)"), QStringLiteral("SetArg(2,p)"), QStringLiteral("SetArg(3,o)"),
            QStringLiteral("SetArg(4,e)") }));
    EXPECT_EQ(params, QStringLiteral("params back"));
    EXPECT_EQ(out, QStringLiteral("out back"));
    EXPECT_EQ(err, QStringLiteral("err back"));
}

// The argument count sent equals the list size, 6, and every entry is read back, including the
// empty ones.
TEST_F(UOSessionTest, CallWithSixEntriesReadsAllBack)
{
    Connect();
    world.subroutine = [](const QString&, QStringList& args) {
        for (QString& arg : args)
            arg += QStringLiteral("!");
    };
    QStringList args = { QStringLiteral("BP"), QStringLiteral("MAIN"), QStringLiteral("rec"),
        QStringLiteral("0"), QString(), QString() };
    EXPECT_TRUE(session.Call(QStringLiteral("READ.HANDLER"), args));
    EXPECT_EQ(args,
        QStringList({ QStringLiteral("BP!"), QStringLiteral("MAIN!"), QStringLiteral("rec!"),
            QStringLiteral("0!"), QStringLiteral("!"), QStringLiteral("!") }));
    EXPECT_TRUE(world.log.contains(QStringLiteral("Subroutine(READ.HANDLER,6)")));
}

// The pointer list runs one SSELECT command. The other session class refuses flPointers without
// any call, but runs exactly one command for flSystem.
TEST_F(UOSessionTest, FileListsRunTheirCommand)
{
    Connect();
    QString list;
    EXPECT_TRUE(session.GetFileList(flPointers, list));
    EXPECT_EQ(Filtered(world.log, QStringLiteral("Exec")),
        QStringList({ QStringLiteral("Exec(SSELECT VOC WITH (F1 LIKE Q... OR F1 LIKE q...))") }));

    TUDTSession unidata(std::make_shared<FakeUOFactory>(world));
    ASSERT_TRUE(unidata.CreateSession());
    ASSERT_TRUE(unidata.OpenConnection(
        QStringLiteral("h"), QStringLiteral("a"), QStringLiteral("u"), QString(), QString()));
    world.log.clear();
    EXPECT_FALSE(unidata.GetFileList(flPointers, list));
    EXPECT_TRUE(world.log.isEmpty());
    EXPECT_TRUE(unidata.GetFileList(flSystem, list));
    EXPECT_EQ(Filtered(world.log, QStringLiteral("Exec")).size(), 1);
}

// Ping first sets the record id to DATE and reads it. Once VOC is emptied the read finds nothing,
// and Ping still returns true.
TEST_F(UOSessionTest, PingReadsDateFromVOCAndAlwaysAnswersTrue)
{
    Connect();
    EXPECT_TRUE(session.Ping());
    EXPECT_EQ(
        world.log.mid(0, 2), QStringList({ QStringLiteral("SetRecordId(DATE)"), QStringLiteral("Read") }));
    world.files[QStringLiteral("VOC")].clear();
    EXPECT_TRUE(session.Ping());
}

// The command is CD followed by the file name and the item names, separated by spaces. Its output
// is returned as text.
TEST_F(UOSessionTest, CompileDictRunsCD)
{
    Connect();
    world.commands[QStringLiteral("CD BP A B")] = { { QStringLiteral("Compiled 2"), 0 } };
    QString text;
    EXPECT_TRUE(session.CompileDict(QStringLiteral("BP"), QStringLiteral("A B"), text));
    EXPECT_EQ(text, QStringLiteral("Compiled 2"));
}

// QuickRead and QuickWrite open files by name without taking a handle. A missing file fails the
// read. The next OpenFile then still receives handle 1.
TEST_F(UOSessionTest, QuickReadAndWriteKeepTheFileTableUntouched)
{
    Connect();
    QString rec;
    EXPECT_TRUE(session.QuickRead(QStringLiteral("BP"), QStringLiteral("MAIN"), rec));
    EXPECT_EQ(rec, QStringLiteral("A") + FM + QStringLiteral("B"));
    EXPECT_TRUE(session.QuickWrite(QStringLiteral("BP"), QStringLiteral("Q"), QStringLiteral("q")));
    EXPECT_EQ(world.files[QStringLiteral("BP")][QStringLiteral("Q")], QStringLiteral("q"));
    EXPECT_FALSE(session.QuickRead(QStringLiteral("NOSUCH"), QStringLiteral("X"), rec));
    int fl = -1;
    ASSERT_TRUE(session.OpenFile(QStringLiteral("BP"), fl));
    EXPECT_EQ(fl, 1); // only VOC was in the table
}

// Codes in the table give their text. Any other code, positive or negative, gives "Unknown Error
// n", except -1, -2 and 0, which have their own messages. Code 22004's text ends with a space and
// is compared exactly. The table holds 88 entries.
TEST(UOErrorTextTest, CodesAndFallbacks)
{
    TUOSession session;
    const QList<QPair<int, QString>> cases = {
        { 30001, QStringLiteral("Record not found") },
        { 12345, QStringLiteral("Unknown Error 12345") },
        { -7, QStringLiteral("Unknown Error -7") },
        { -1, QStringLiteral("No session open and connected") },
        { -2, QStringLiteral("Not a valid open file handle") },
        { 0, QStringLiteral("Cannot access UniObjects, please install UniDK.") },
        { 22004, QStringLiteral("The last record in the select list ") },
        { 81022, QStringLiteral("Error reading from pipe") },
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(session.GetErrorText(code), text) << code;
    EXPECT_EQ(UOErrorTableSize(), 88);
}

} // namespace
