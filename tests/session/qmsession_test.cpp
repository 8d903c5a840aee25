/*
 * Runs TQMSession and TQMClient against test client libraries loaded from paths given as build
 * macros, in decorated, undecorated and length-aware forms. FakeQM opens the same library file
 * with dlopen and binds its test hooks. Through these hooks the tests can seed records, script
 * commands, locks and failures, read the call log and count buffers not yet freed. Each
 * parameterised test gets a fixture whose SetUp resets the library, stores record MAIN in BP,
 * connects and opens BP as handle bp. Tests then compare the logged library calls and the
 * session's results with what each case expects. The loader tests at the end check library search
 * order and binding without a connection.
 */
#include "dynarray.h"
#include "qmsession.h"

#include "qstringprinter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <dlfcn.h>

#include <functional>

namespace {

// Mark characters as QStrings, used to build expected records such as A, field mark, B1, value
// mark, B2, field mark, C.
const QString FM = QString(FieldMark);
const QString VM = QString(ValueMark);

// The stand-in library's test hooks, reached in the same loaded copy that
// the session binds.
struct FakeQM {
    // Opens the library file with RTLD_NOW so every symbol resolves at once. Each hook is looked
    // up by name with dlsym. If dlopen fails, handle is null and SetUp's assertion reports dlerror
    // before any hook is called.
    explicit FakeQM(const char* path)
        : handle(dlopen(path, RTLD_NOW | RTLD_LOCAL))
    {
        log = reinterpret_cast<const char* (*)()>(dlsym(handle, "FakeQMLog"));
        outstanding = reinterpret_cast<int (*)()>(dlsym(handle, "FakeQMOutstandingBuffers"));
        reset = reinterpret_cast<void (*)()>(dlsym(handle, "FakeQMReset"));
        setLock = reinterpret_cast<void (*)(const char*, const char*, int)>(dlsym(handle, "FakeQMSetLock"));
        setCommand = reinterpret_cast<void (*)(const char*, const char*, const char*)>(
            dlsym(handle, "FakeQMSetCommand"));
        putRecord = reinterpret_cast<void (*)(const char*, const char*, const char*, int)>(
            dlsym(handle, "FakeQMPutRecord"));
        setPrompting = reinterpret_cast<void (*)(const char*, const char*)>(
            dlsym(handle, "FakeQMSetPromptingCommand"));
        getRecord = reinterpret_cast<int (*)(const char*, const char*, char*, int)>(
            dlsym(handle, "FakeQMGetRecord"));
        setReadError = reinterpret_cast<void (*)(const char*, const char*, int, const char*)>(
            dlsym(handle, "FakeQMSetReadError"));
        setResponse = reinterpret_cast<void (*)(const char*, const char*, int)>(
            dlsym(handle, "FakeQMSetResponse"));
        dropConnection = reinterpret_cast<void (*)()>(dlsym(handle, "FakeQMDropConnection"));
        refuse = reinterpret_cast<void (*)(const char*)>(dlsym(handle, "FakeQMRefuse"));
        drop = reinterpret_cast<void (*)()>(dlsym(handle, "FakeQMDropConnection"));
    }

    // Reads the library's call log, one call per line, with empty lines dropped.
    QStringList Log() const
    {
        return QString::fromLatin1(log()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Copies a stored record into a 70000-byte buffer and keeps only the size getRecord returns,
    // so the result can hold NUL bytes.
    QByteArray Record(const char* file, const char* id) const
    {
        QByteArray buffer(70000, '\0');
        const int size = getRecord(file, id, buffer.data(), int(buffer.size()));
        return buffer.left(size);
    }
    // Stores raw bytes directly in the library's record store, without going through a session.
    void Put(const char* file, const char* id, const QByteArray& data) const
    {
        putRecord(file, id, data.constData(), int(data.size()));
    }

    // Handle from dlopen, kept so SetUp can check that the library loaded.
    void* handle;
    const char* (*log)();
    int (*outstanding)();
    void (*reset)();
    void (*setLock)(const char*, const char*, int);
    void (*setCommand)(const char*, const char*, const char*);
    void (*setPrompting)(const char*, const char*);
    void (*putRecord)(const char*, const char*, const char*, int);
    int (*getRecord)(const char*, const char*, char*, int);
    void (*setReadError)(const char*, const char*, int, const char*);
    void (*setResponse)(const char*, const char*, int);
    void (*dropConnection)();
    void (*refuse)(const char*);
    void (*drop)();
};

// Keeps the log lines that begin with prefix, in order. With prefix "QMRead(", lines for QMReadu
// and QMReadN are not counted.
QStringList Filtered(const QStringList& log, const QString& prefix)
{
    QStringList lines;
    for (const QString& line : log)
        if (line.startsWith(prefix))
            lines << line;
    return lines;
}

// The parameter is the path of the library file. The same path is loaded by the fixture's FakeQM
// and by the session, so the hooks act on the library the session uses.
class QMSessionTest : public ::testing::TestWithParam<const char*> {
protected:
    // fake is declared before session, so it is built first and the library file is already loaded
    // when the session is created.
    QMSessionTest()
        : fake(GetParam())
        , session(QStringList { QString::fromLatin1(GetParam()) })
    {
    }

    // reset clears the records, scripts and log that earlier tests left in the loaded library,
    // because that state lasts longer than any one fixture.
    void SetUp() override
    {
        ASSERT_NE(fake.handle, nullptr) << dlerror();
        fake.reset();
        // MAIN holds A, then a field mark, then B1, a value mark and B2, then a field mark and C.
        // Several tests read it back in this form.
        fake.Put("BP", "MAIN",
            QByteArray("A\xFE"
                       "B1\xFD"
                       "B2\xFE"
                       "C"));
        ASSERT_TRUE(session.CreateSession()) << session.GetLastError().toStdString();
        ASSERT_TRUE(session.OpenConnection(QStringLiteral("qmhost"), QStringLiteral("C:/qm/demo"),
            QStringLiteral("ann"), QStringLiteral("pw"), QString()));
        ASSERT_TRUE(session.OpenFile(QStringLiteral("BP"), bp));
    }

    // SetUp's connect and open leave two log entries, and the connect is entry 0. Dropping both
    // leaves only the calls a test makes itself.
    QStringList LogSinceConnect() const { return fake.Log().mid(2); }

    // Declared before session: members are built in declaration order, and session needs the
    // library loaded first.
    FakeQM fake;
    TQMSession session;
    // Set by OpenFile in SetUp. It is 0 there, as FileHandlesAreReused shows.
    int bp = -1;
};

TEST_P(QMSessionTest, ConnectUsesAnyPortAndBackslashes)
{
    // The connect call is logged with port -1 and the account exactly as given, with forward
    // slashes.
    EXPECT_EQ(fake.Log().value(0), QStringLiteral("QMConnect(qmhost,-1,ann,pw,C:/qm/demo)"));
    // Only the description shows the account with backslashes; Account() still returns the text as
    // given.
    EXPECT_EQ(session.ConnectionDescription(), QStringLiteral("C:\\qm\\demo"));
    // No VOC file has been opened, so VOCFile reports -1.
    EXPECT_EQ(session.VOCFile(), -1);
    EXPECT_EQ(session.Host(), QStringLiteral("qmhost"));
    EXPECT_EQ(session.Account(), QStringLiteral("C:/qm/demo"));
}

// Loads each library form and checks the client bound every call entry point, from no arguments up
// to ten.
TEST_P(QMSessionTest, EveryEntryPointFormBindsAllElevenCallPointers)
{
    const TQMClient* client = session.Client();
    ASSERT_NE(client, nullptr);
    // The form expected depends on which library path the test is running with.
    const bool decorated = QByteArray(GetParam()) == FAKE_QM_DECORATED_PATH;
    EXPECT_EQ(client->BindingForm(),
        decorated ? TQMClient::TBindingForm::Decorated : TQMClient::TBindingForm::Undecorated);
    // The loop assumes epCall to epCall10 are consecutive enum values, eleven in all.
    for (int entry = TQMClient::epCall; entry <= TQMClient::epCall10; ++entry)
        EXPECT_TRUE(client->HasEntryPoint(TQMClient::TEntryPoint(entry))) << entry;
    // The test libraries export no select-index entry point, so that one must be reported missing,
    // not bound to something else.
    EXPECT_FALSE(client->HasEntryPoint(TQMClient::epSelectIndex));
    // Only the length-aware library must switch the session to the length-aware calls.
    EXPECT_EQ(client->UsesLengthAwareCalls(), QByteArray(GetParam()) == FAKE_QM_LENGTHAWARE_PATH);
}

TEST_P(QMSessionTest, BadPasswordIsAConnectionError)
{
    // A second session built here, so the fixture's own connection is left as it is.
    TQMSession other(QStringList { QString::fromLatin1(GetParam()) });
    ASSERT_TRUE(other.CreateSession());
    // The library refuses the password "bad". Its reason is added after the "Connection error: "
    // prefix.
    EXPECT_FALSE(other.OpenConnection(
        QStringLiteral("h"), QStringLiteral("a"), QStringLiteral("u"), QStringLiteral("bad"), QString()));
    EXPECT_EQ(other.GetLastError(),
        QStringLiteral("Connection error: Login refused: Invalid user name or password"));
}

// The library's error text is its own buffer (the stand-in aborts, as the
// vendor's library does, when it is handed to QMFree): each failure gives
// its reason and the program carries on.
TEST_P(QMSessionTest, FailuresGiveTheLibrarysReasonAndNoCrash)
{
    // breakIt arranges a failure in the library before run makes a single session call that must
    // return false. reason, when not empty, must be the session's last error afterwards.
    struct Case {
        const char* name;
        std::function<void(FakeQM&)> breakIt;
        std::function<bool(TQMSession&, int bp)> run;
        QString reason;
    };
    const Case cases[] = {
        { "failed connect", [](FakeQM&) {},
            [&](TQMSession&, int) {
                TQMSession other(QStringList { QString::fromLatin1(GetParam()) });
                EXPECT_TRUE(other.CreateSession());
                const bool connected = other.OpenConnection(QStringLiteral("h"), QStringLiteral("a"),
                    QStringLiteral("u"), QStringLiteral("bad"), QString());
                EXPECT_TRUE(other.GetLastError().endsWith(
                    QStringLiteral("Login refused: Invalid user name or password")))
                    << other.GetLastError().toStdString();
                return connected;
            },
            QString() },
        { "failed read", [](FakeQM& f) { f.setReadError("BP", "MAIN", 3, "Bad file number"); },
            [](TQMSession& s, int bp) {
                QString rec;
                return s.Read(bp, QStringLiteral("MAIN"), rec);
            },
            QStringLiteral("Bad file number") },
        { "refused write", [](FakeQM& f) { f.refuse("Permission denied"); },
            [](TQMSession& s, int bp) { return s.Write(bp, QStringLiteral("MAIN"), QStringLiteral("new")); },
            QStringLiteral("Permission denied") },
        { "lost connection", [](FakeQM& f) { f.drop(); },
            [](TQMSession& s, int) {
                QString out;
                return s.Execute(QStringLiteral("DATE"), out);
            },
            QStringLiteral("Connection to server lost") },
    };
    // Each case gets a new session and a reset library, so a failure set up by one case cannot
    // reach the next.
    for (const Case& c : cases) {
        TQMSession s(QStringList { QString::fromLatin1(GetParam()) });
        fake.reset();
        // The record holds "old" so the read and write cases have an item to work on.
        fake.Put("BP", "MAIN", "old");
        int fl = -1;
        ASSERT_TRUE(s.CreateSession());
        ASSERT_TRUE(s.OpenConnection(
            QStringLiteral("h"), QStringLiteral("a"), QStringLiteral("u"), QString(), QString()));
        ASSERT_TRUE(s.OpenFile(QStringLiteral("BP"), fl));
        c.breakIt(fake);
        EXPECT_FALSE(c.run(s, fl)) << c.name;
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(s.GetLastError(), c.reason) << c.name;
        }
        // Every buffer the library handed out must have been given back, including on these
        // failure paths.
        EXPECT_EQ(fake.outstanding(), 0) << c.name;
    }
    // Clears the refused, dropped and read-error state left by the last case, because that state
    // stays in the loaded library.
    fake.reset();
}

// Two sessions in one program: each makes its own library connection
// current before it uses it.
TEST_P(QMSessionTest, EachSessionUsesItsOwnConnection)
{
    // The second connection is made last. It is connection 2, and it is current in the library
    // until the first session uses its own again.
    TQMSession second(QStringList { QString::fromLatin1(GetParam()) });
    ASSERT_TRUE(second.CreateSession());
    ASSERT_TRUE(second.OpenConnection(
        QStringLiteral("h"), QStringLiteral("a"), QStringLiteral("u"), QString(), QString()));
    const qsizetype before = fake.Log().size();
    QString rec;
    // The first read must switch to connection 1. The second read finds it already current and
    // must not switch again.
    session.Read(bp, QStringLiteral("MAIN"), rec);
    session.Read(bp, QStringLiteral("MAIN"), rec);
    // Closing the second session must make connection 2 current again before disconnecting. That
    // is why exactly two switch calls are expected.
    second.CloseConnection();
    const QStringList calls = fake.Log().mid(before);
    EXPECT_EQ(Filtered(calls, QStringLiteral("QMSetSession")),
        QStringList({ QStringLiteral("QMSetSession(1)"), QStringLiteral("QMSetSession(2)") }));
    EXPECT_TRUE(calls.first().startsWith(QStringLiteral("QMSetSession(1)")));
    EXPECT_EQ(calls.last(), QStringLiteral("QMDisconnect()"));
}

// The library has a handful of connections for the whole program: a session
// that goes away closes its own (a reconnect or a failed start must not
// use them up), but never the number of a connection already lost.
TEST_P(QMSessionTest, ASessionThatGoesAwayClosesItsConnection)
{
    // Set inside the block after the read has made connection 1 current. Only what the second
    // session's destructor logs is counted afterwards.
    qsizetype before = 0;
    {
        TQMSession second(QStringList { QString::fromLatin1(GetParam()) });
        ASSERT_TRUE(second.CreateSession());
        ASSERT_TRUE(second.OpenConnection(
            QStringLiteral("h"), QStringLiteral("a"), QStringLiteral("u"), QString(), QString()));
        QString rec;
        session.Read(bp, QStringLiteral("MAIN"), rec); // the first connection is the current one
        before = fake.Log().size();
    }
    // The destructor switches to its own connection before disconnecting, so it does not close the
    // connection the other session is using.
    EXPECT_EQ(fake.Log().mid(before), QStringList({ QStringLiteral("QMSetSession(2)"), QStringLiteral("QMDisconnect()") }));
}

// Checks the session refuses requests early: reads with no connection, and reads with a handle
// that does not name an open file.
TEST_P(QMSessionTest, NotConnectedAndBadHandle)
{
    // Without CreateSession no library is loaded yet. A read is still refused with the same
    // message as after CreateSession.
    TQMSession idle(QStringList { QString::fromLatin1(GetParam()) });
    QString rec;
    EXPECT_FALSE(idle.Read(0, QStringLiteral("X"), rec));
    EXPECT_EQ(idle.GetLastError(), QStringLiteral("Not connected"));
    ASSERT_TRUE(idle.CreateSession());
    EXPECT_FALSE(idle.Execute(QStringLiteral("DATE"), rec));
    EXPECT_EQ(idle.GetLastError(), QStringLiteral("Not connected"));

    fake.reset();
    // Only handle 0 is open. -1 is out of range and 1 was never opened, so neither may reach the
    // library.
    for (int handle : { -1, 1 }) {
        EXPECT_FALSE(session.Read(handle, QStringLiteral("MAIN"), rec)) << handle;
        EXPECT_EQ(session.GetLastError(), QStringLiteral("Not a File"));
    }
    // The log was reset just above, so an empty log proves no library call was made for the
    // refused handles.
    EXPECT_TRUE(fake.Log().isEmpty());
}

// A failed open names the file in the error message.
TEST_P(QMSessionTest, OpenFailureNamesTheFile)
{
    int fl = -1;
    EXPECT_FALSE(session.OpenFile(QStringLiteral("MISSING"), fl));
    EXPECT_EQ(session.GetLastError(), QStringLiteral("Cannot open MISSING"));
}

// Handles are table slots, and the lowest free slot is reused: bp is 0 and the new open gets 1.
// After 0 is closed, the dictionary takes 0. VOC then gets 2, since 0 and 1 are taken.
TEST_P(QMSessionTest, FileHandlesAreReused)
{
    int second = -1;
    int third = -1;
    int again = -1;
    ASSERT_TRUE(session.OpenFile(QStringLiteral("BP"), second));
    EXPECT_EQ(second, 1);
    ASSERT_TRUE(session.CloseFile(bp));
    ASSERT_TRUE(session.OpenDict(QStringLiteral("BP"), third));
    EXPECT_EQ(third, 0);
    ASSERT_TRUE(session.OpenFile(QStringLiteral("VOC"), again));
    EXPECT_EQ(again, 2);
    // A dictionary is opened by sending the library "DICT " before the file name.
    EXPECT_TRUE(fake.Log().contains(QStringLiteral("QMOpen(DICT BP)")));
}

TEST_P(QMSessionTest, ReadsAndMissingRecords)
{
    QString rec = QStringLiteral("kept");
    // A missing record returns false, leaves the caller's string as it was and sets no error text.
    EXPECT_FALSE(session.Read(bp, QStringLiteral("NONE"), rec));
    EXPECT_EQ(rec, QStringLiteral("kept"));
    EXPECT_EQ(session.GetLastError(), QString());
    EXPECT_TRUE(session.Read(bp, QStringLiteral("MAIN"), rec));
    EXPECT_EQ(rec,
        QStringLiteral("A") + FM + QStringLiteral("B1") + VM + QStringLiteral("B2") + FM
            + QStringLiteral("C"));
}

// A record that is not on the file is no failure: the last error stays empty,
// so the caller can open it as a new item. A read the server refuses or
// aborts says why, in the library's error text, on every read route.
TEST_P(QMSessionTest, MissingRecordAndFailedReadAreTold)
{
    // Each case scripts how the server answers a read of MAIN. The same error is expected from a
    // plain read, a locking read and QuickRead.
    struct Case {
        const char* name;
        int status; // what the server answers the read of MAIN
        const char* libraryText;
        QString error;
    };
    const Case cases[] = {
        { "not on file", 2, "", QString() },
        { "server abort", 1, "Permission denied", QStringLiteral("Permission denied") },
        { "request rejected", 3, "Bad file number", QStringLiteral("Bad file number") },
        { "failure without text", 1, "", QStringLiteral("The server could not read the record (status 1)") },
        { "library fails without an answer", -1, "Internal error: socket closed",
            QStringLiteral("Internal error: socket closed") },
    };
    for (const Case& c : cases) {
        fake.setReadError("BP", "MAIN", c.status, c.libraryText);
        QString rec;
        EXPECT_FALSE(session.Read(bp, QStringLiteral("MAIN"), rec)) << c.name;
        EXPECT_EQ(session.GetLastError(), c.error) << c.name;
        TSessionLock lock;
        lock.Lock = true;
        EXPECT_FALSE(session.Read(bp, QStringLiteral("MAIN"), rec, lock)) << c.name;
        EXPECT_EQ(session.GetLastError(), c.error) << c.name;
        EXPECT_FALSE(session.QuickRead(QStringLiteral("BP"), QStringLiteral("MAIN"), rec)) << c.name;
        EXPECT_EQ(session.GetLastError(), c.error) << c.name;
    }
}

// Checks which read the library is asked for, and the lock result, when a lock is asked for and
// when it is not.
TEST_P(QMSessionTest, LockingReads)
{
    struct Case {
        const char* name;
        int holder;
        bool lock;
        bool locked;
        QString lockedBy;
        // In the held-by-8 case one plain read follows the failed locking read, and the content
        // still comes back. A free lock needs no further read.
        int reads; // plain reads after the locking one
    };
    const Case cases[] = {
        { "held by user 8", 8, true, true, QStringLiteral("8"), 1 },
        { "free", 0, true, false, QString(), 0 },
        { "no lock asked", 8, false, false, QString(), 1 },
    };
    for (const Case& c : cases) {
        fake.reset();
        fake.Put("BP", "MAIN", "content");
        // A holder of 0 means no lock is set for the case.
        if (c.holder)
            fake.setLock("BP", "MAIN", c.holder);
        TQMSession s(QStringList { QString::fromLatin1(GetParam()) });
        int fl = -1;
        ASSERT_TRUE(s.CreateSession());
        ASSERT_TRUE(s.OpenConnection(
            QStringLiteral("h"), QStringLiteral("a"), QStringLiteral("u"), QString(), QString()));
        ASSERT_TRUE(s.OpenFile(QStringLiteral("BP"), fl));
        TSessionLock lock;
        lock.Lock = c.lock;
        QString rec;
        EXPECT_TRUE(s.Read(fl, QStringLiteral("MAIN"), rec, lock)) << c.name;
        EXPECT_EQ(rec, QStringLiteral("content")) << c.name;
        EXPECT_EQ(lock.Locked, c.locked) << c.name;
        EXPECT_EQ(lock.LockedBy, c.lockedBy) << c.name;
        // Exactly one locking read when a lock is asked for, and none otherwise.
        EXPECT_EQ(Filtered(fake.Log(), QStringLiteral("QMReadu")).size(), c.lock ? 1 : 0) << c.name;
        // The plain read may be logged as QMRead or QMReadN depending on the library form, so both
        // are counted.
        EXPECT_EQ(Filtered(fake.Log(), QStringLiteral("QMRead(")).size()
                + Filtered(fake.Log(), QStringLiteral("QMReadN(")).size(),
            c.reads)
            << c.name;
    }
}

// The holder of a lock is named as the server's list of users names them;
// the number alone is left only when the list does not name that user.
TEST_P(QMSessionTest, LockHolderIsNamedFromTheServersUserList)
{
    // users is the LISTU output, with a 0xFE byte between lines. lockedBy is the holder
    // description the session must put in the lock.
    struct Case {
        const char* name;
        const char* users; // what LISTU answers
        QString lockedBy;
    };
    const Case cases[] = {
        { "listed", "  User  Login name       Origin\xFE    8  ann              10.1.2.3",
            QStringLiteral("ann from 10.1.2.3 (user number 8)") },
        { "not listed", "  User  Login name       Origin\xFE    9  bob              10.1.2.4",
            QStringLiteral("8") },
    };
    for (const Case& c : cases) {
        fake.setLock("BP", "MAIN", 8);
        fake.setCommand("LISTU", c.users, "");
        TSessionLock lock;
        lock.Lock = true;
        QString rec;
        EXPECT_TRUE(session.Read(bp, QStringLiteral("MAIN"), rec, lock)) << c.name;
        EXPECT_TRUE(lock.Locked) << c.name;
        EXPECT_EQ(lock.LockedBy, c.lockedBy) << c.name;
        EXPECT_EQ(rec,
            QStringLiteral("A") + FM + QStringLiteral("B1") + VM + QStringLiteral("B2") + FM
                + QStringLiteral("C"))
            << c.name;
    }
}

// Field 0 returns the record's id. Fields 1 and up return that field of MAIN, value marks
// included. A field past the end returns empty and the call still succeeds.
TEST_P(QMSessionTest, ReadVTakesTheFieldOrTheId)
{
    struct Case {
        int field;
        QString value;
    };
    const Case cases[] = {
        { 0, QStringLiteral("MAIN") },
        { 2, QStringLiteral("B1") + VM + QStringLiteral("B2") },
        { 3, QStringLiteral("C") },
        { 9, QString() },
    };
    for (const Case& c : cases) {
        QString rec;
        EXPECT_TRUE(session.ReadV(bp, QStringLiteral("MAIN"), c.field, rec)) << c.field;
        EXPECT_EQ(rec, c.value) << c.field;
    }
    // A missing record makes ReadV fail and empties the caller's string. Read leaves it unchanged
    // instead.
    QString rec = QStringLiteral("old");
    EXPECT_FALSE(session.ReadV(bp, QStringLiteral("NONE"), 1, rec));
    EXPECT_EQ(rec, QString());
}

// Checks that a lock object asking for a lock selects the locking verb, and that an empty lock or
// no lock selects the plain one.
TEST_P(QMSessionTest, WritesDeletesAndReleases)
{
    TSessionLock lock;
    lock.Lock = true;
    TSessionLock noLock;
    // Only calls made after this point are compared, so the connect and open are left out.
    const qsizetype before = fake.Log().size();
    EXPECT_TRUE(session.Write(bp, QStringLiteral("W1"), QStringLiteral("x") + FM + QStringLiteral("y")));
    EXPECT_TRUE(session.Write(bp, QStringLiteral("W2"), QStringLiteral("z"), lock));
    EXPECT_TRUE(session.Write(bp, QStringLiteral("W3"), QStringLiteral("z"), noLock));
    EXPECT_TRUE(session.Delete(bp, QStringLiteral("W1"), lock));
    EXPECT_TRUE(session.Delete(bp, QStringLiteral("W2")));
    EXPECT_TRUE(session.Release(bp, QStringLiteral("W3")));
    QStringList verbs;
    for (const QString& line : fake.Log().mid(before))
        if (!line.startsWith(QStringLiteral("QMRead("))) // the vendor library's writes are read back
            verbs << line.section(QLatin1Char('('), 0, 0).remove(QLatin1Char('N'));
    EXPECT_EQ(verbs,
        QStringList({ QStringLiteral("QMWrite"), QStringLiteral("QMWriteu"), QStringLiteral("QMWrite"),
            QStringLiteral("QMDeleteu"), QStringLiteral("QMDelete"), QStringLiteral("QMRelease") }));
    // W3 was written with a default lock object, and its content is checked straight from the
    // library store.
    EXPECT_EQ(fake.Record("BP", "W3"), QByteArray("z"));
}

// WriteV fails with "Not implemented" with and without a lock.
TEST_P(QMSessionTest, WriteVIsNotImplemented)
{
    TSessionLock lock;
    EXPECT_FALSE(session.WriteV(bp, QStringLiteral("MAIN"), 2, QStringLiteral("x")));
    EXPECT_EQ(session.GetLastError(), QStringLiteral("Not implemented"));
    EXPECT_FALSE(session.WriteV(bp, QStringLiteral("MAIN"), 2, QStringLiteral("x"), lock));
    EXPECT_EQ(session.GetLastError(), QStringLiteral("Not implemented"));
}

// Every byte value but NUL and the line breaks crosses as one ISO-8859-1
// character and comes back unchanged.
TEST_P(QMSessionTest, EveryByteValueRoundTrips)
{
    // Builds the 253 characters from 1 to 255, leaving out line feed and carriage return. Each is
    // a Latin-1 code point that must arrive as one byte.
    QString record;
    for (int b = 1; b < 256; ++b)
        if (b != '\n' && b != '\r')
            record += QChar(b);
    ASSERT_TRUE(session.Write(bp, QStringLiteral("BYTES"), record));
    // The stored bytes must equal the Latin-1 encoding, one byte per character, with no UTF-8
    // expansion.
    EXPECT_EQ(fake.Record("BP", "BYTES"), record.toLatin1());
    QString back;
    ASSERT_TRUE(session.Read(bp, QStringLiteral("BYTES"), back));
    EXPECT_EQ(back, record);
}

TEST_P(QMSessionTest, TextOutsideLatin1IsRefusedNotMangled)
{
    // The euro sign has no Latin-1 byte, so the write must fail instead of sending a replacement.
    EXPECT_FALSE(session.Write(bp, QStringLiteral("MAIN"), QStringLiteral("price \u20AC")));
    EXPECT_TRUE(session.GetLastError().contains(QStringLiteral("cannot be sent")));
    // The record keeps its SetUp content, showing nothing was written.
    EXPECT_EQ(fake.Record("BP", "MAIN"),
        QByteArray("A\xFE"
                   "B1\xFD"
                   "B2\xFE"
                   "C"));
}

// A NUL inside a record survives only through the length-aware calls. With the other libraries the
// write must fail and give a reason.
TEST_P(QMSessionTest, RecordsWithNulNeedTheLengthAwareLibrary)
{
    const QString record = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    const bool lengthAware = session.Client()->UsesLengthAwareCalls();
    EXPECT_EQ(session.Write(bp, QStringLiteral("NUL"), record), lengthAware);
    if (!lengthAware) {
        EXPECT_FALSE(session.GetLastError().isEmpty());
        return;
    }
    // Three bytes with the NUL in the middle, so a record cut short at the NUL would fail here.
    EXPECT_EQ(fake.Record("BP", "NUL"), QByteArray("a\0b", 3));
    QString back;
    ASSERT_TRUE(session.Read(bp, QStringLiteral("NUL"), back));
    EXPECT_EQ(back, record);
}

TEST_P(QMSessionTest, ExecuteTurnsFieldMarksIntoLineBreaks)
{
    // The third argument is the select list the command leaves; this command leaves none.
    fake.setCommand("LISTU", "line 1\xFEline 2\xFEline 3", "");
    QString out;
    EXPECT_TRUE(session.Execute(QStringLiteral("LISTU"), out));
    // Each field mark in the output becomes CR LF.
    EXPECT_EQ(out, QStringLiteral("line 1\r\nline 2\r\nline 3"));
    // Perform runs the command without returning output, and succeeds on the same script.
    EXPECT_TRUE(session.Perform(QStringLiteral("LISTU")));
}

// A command that asks for input is ended, so the next request does not
// find the server still waiting for an answer.
TEST_P(QMSessionTest, CommandWaitingForInputIsEnded)
{
    fake.setPrompting("RUN ASK", "line 1\nName? ");
    QString out;
    EXPECT_TRUE(session.Execute(QStringLiteral("RUN ASK"), out));
    EXPECT_EQ(out, QStringLiteral("line 1\r\nName? "));
    // The execute must be followed straight away by an end-command call, with no other request in
    // between.
    EXPECT_EQ(fake.Log().mid(fake.Log().size() - 2),
        QStringList({ QStringLiteral("QMExecute(RUN ASK)"), QStringLiteral("QMEndCommand()") }));
    fake.setCommand("DATE", "12:00", "");
    EXPECT_TRUE(session.Execute(QStringLiteral("DATE"), out));
    // A command that does not prompt must not be followed by an end-command call.
    EXPECT_FALSE(fake.Log().last().startsWith(QStringLiteral("QMEndCommand")));
}

// The observed conversation of a program that prints, asks twice and
// prints again: raw output with line feeds while it waits, field marks once
// it has finished.
TEST_P(QMSessionTest, InteractiveCommandHandsOverEachPromptAndItsAnswer)
{
    // The command prints two lines and stops for input. Answer x prints more and stops again (flag
    // 1). Answer y prints the last output with a field mark and finishes (flag 0).
    fake.setPrompting("RUN BP ASK", "L1\nL2\n");
    fake.setResponse("x", "A1:x\nA2\n", 1);
    fake.setResponse("y", "B1:y\xFE"
                          "B2",
        0);
    QString reason;
    // The length-aware and plain libraries here both support answering prompts, so an unexpected
    // refusal shows its reason.
    ASSERT_TRUE(session.CanAnswerPrompts(reason)) << reason.toStdString();
    TCommandStep step;
    ASSERT_TRUE(session.BeginCommand(QStringLiteral("RUN BP ASK"), step));
    EXPECT_TRUE(step.WaitingForInput);
    // While the command waits, line feeds in raw output become CR LF.
    EXPECT_EQ(step.Output, QStringLiteral("L1\r\nL2\r\n"));
    EXPECT_TRUE(session.CommandWaiting());
    ASSERT_TRUE(session.RespondToCommand(QStringLiteral("x"), step));
    EXPECT_TRUE(step.WaitingForInput);
    EXPECT_EQ(step.Output, QStringLiteral("A1:x\r\nA2\r\n"));
    ASSERT_TRUE(session.RespondToCommand(QStringLiteral("y"), step));
    EXPECT_FALSE(step.WaitingForInput);
    // Once the command has finished, its output uses field marks, and these become CR LF too.
    EXPECT_EQ(step.Output, QStringLiteral("B1:y\r\nB2"));
    EXPECT_FALSE(session.CommandWaiting());
    // Each answer is sent once, and no end-command call is sent when the command finishes by
    // itself.
    EXPECT_EQ(LogSinceConnect(),
        QStringList({ QStringLiteral("QMExecute(RUN BP ASK)"), QStringLiteral("QMRespond(x)"),
            QStringLiteral("QMRespond(y)") }));
}

// Ending at a prompt, answering when nothing asks, and any other request
// while a command waits (which the server would refuse): the command is
// ended first, and only the keep-alive sends nothing.
TEST_P(QMSessionTest, WaitingCommandIsEndedOnceAndBeforeAnyOtherRequest)
{
    fake.setPrompting("RUN BP ASK", "Name? ");
    TCommandStep step;
    ASSERT_TRUE(session.BeginCommand(QStringLiteral("RUN BP ASK"), step));
    const qsizetype logged = fake.Log().size();
    // Ping sends nothing while a command waits, so a keep-alive does not end the user's prompt.
    EXPECT_TRUE(session.Ping());
    EXPECT_EQ(fake.Log().size(), logged);
    ASSERT_TRUE(session.EndCommand(step));
    EXPECT_EQ(fake.Log().last(), QStringLiteral("QMEndCommand()"));
    // After EndCommand, an answer fails without reaching the library, and a second EndCommand
    // succeeds without sending another end-command call.
    EXPECT_FALSE(session.RespondToCommand(QStringLiteral("late"), step));
    EXPECT_EQ(session.GetLastError(), QStringLiteral("No command is waiting for input"));
    EXPECT_TRUE(session.EndCommand(step));
    EXPECT_TRUE(Filtered(fake.Log(), QStringLiteral("QMRespond")).isEmpty());
    EXPECT_EQ(Filtered(fake.Log(), QStringLiteral("QMEndCommand")).size(), 1);

    // A read while a command waits must first end the command and then read. The server would
    // refuse the read otherwise.
    ASSERT_TRUE(session.BeginCommand(QStringLiteral("RUN BP ASK"), step));
    QString rec;
    EXPECT_TRUE(session.Read(bp, QStringLiteral("MAIN"), rec));
    const QStringList tail = fake.Log().mid(fake.Log().size() - 2);
    EXPECT_EQ(tail.value(0), QStringLiteral("QMEndCommand()"));
    EXPECT_TRUE(tail.value(1).startsWith(QStringLiteral("QMRead"))) << tail.value(1).toStdString();
    EXPECT_FALSE(session.CommandWaiting());
}

TEST_P(QMSessionTest, ConnectionLostAtAPromptFailsTheAnswer)
{
    fake.setPrompting("RUN BP ASK", "Name? ");
    TCommandStep step;
    ASSERT_TRUE(session.BeginCommand(QStringLiteral("RUN BP ASK"), step));
    // The connection drops while the command waits. The answer must then fail with a reason, mark
    // the connection lost and clear the waiting state.
    fake.dropConnection();
    EXPECT_FALSE(session.RespondToCommand(QStringLiteral("ann"), step));
    EXPECT_FALSE(session.GetLastError().isEmpty());
    EXPECT_TRUE(session.ConnectionLost());
    EXPECT_FALSE(session.CommandWaiting());
}

TEST_P(QMSessionTest, ExecuteSelectReturnsListZero)
{
    // The command leaves list zero holding A and B, joined by a field mark.
    fake.setCommand("SSELECT BP", "2 records selected",
        "A\xFE"
        "B");
    fake.setCommand("SSELECT EMPTY", "0 records selected", "");
    // The list starts out stale, to show an empty select overwrites it instead of keeping the old
    // value.
    QString list = QStringLiteral("stale");
    EXPECT_TRUE(session.ExecuteSelect(QStringLiteral("SSELECT BP"), list));
    EXPECT_EQ(list, QStringLiteral("A") + FM + QStringLiteral("B"));
    EXPECT_TRUE(session.ExecuteSelect(QStringLiteral("SSELECT EMPTY"), list));
    EXPECT_EQ(list, QString());
    QString out;
    // The four-argument overload returns false for this command.
    EXPECT_FALSE(session.ExecuteSelect(QStringLiteral("SSELECT BP"), QString(), list, out));
}

TEST_P(QMSessionTest, SelectFileListsTheFile)
{
    // A second record, so the select must list both ids in order, joined by a field mark.
    fake.Put("BP", "OTHER", "o");
    QString list;
    EXPECT_TRUE(session.SelectFile(bp, list));
    EXPECT_EQ(list, QStringLiteral("MAIN") + FM + QStringLiteral("OTHER"));
    // The select uses the file name and list number 0.
    EXPECT_TRUE(fake.Log().contains(QStringLiteral("QMSelect(BP,0)")));
}

// In the logged call, the subroutine name is followed by the argument count and then the
// arguments. Here the count is 5: the mode 5, params, input, output and error. ECHO hands back
// params, output and error with "R" in front.
TEST_P(QMSessionTest, CallStdEx2SendsParametersBeforeInput)
{
    QString params = QStringLiteral("p");
    QString out = QStringLiteral("o");
    QString err = QStringLiteral("e");
    EXPECT_TRUE(session.CallStdEx2(QStringLiteral("ECHO"), 5, QStringLiteral("in"), params, out, err));
    EXPECT_EQ(Filtered(fake.Log(), QStringLiteral("QMCall")),
        QStringList({ QStringLiteral("QMCall(ECHO,5,5,p,in,o,e)") }));
    EXPECT_EQ(params, QStringLiteral("Rp"));
    EXPECT_EQ(out, QStringLiteral("Ro"));
    EXPECT_EQ(err, QStringLiteral("Re"));
}

TEST_P(QMSessionTest, CallStdAndCallStdExReadBackTheirPositions)
{
    QString out = QStringLiteral("o");
    QString err = QStringLiteral("e");
    // The output and error come back changed, "Ro" and "Re", so the second call sends them already
    // prefixed.
    EXPECT_TRUE(session.CallStd(QStringLiteral("ECHO"), QStringLiteral("in"), out, err));
    EXPECT_EQ(out + err, QStringLiteral("RoRe"));
    EXPECT_TRUE(session.CallStdEx(QStringLiteral("ECHO"), 1, QStringLiteral("in"), out, err));
    EXPECT_EQ(out + err, QStringLiteral("RRoRRe"));
    // CallStdEx sends four arguments: the number, input, output and error. It has no params
    // argument.
    EXPECT_TRUE(fake.Log().contains(QStringLiteral("QMCall(ECHO,4,1,in,Ro,Re)")));
}

TEST_P(QMSessionTest, CallArgumentCounts)
{
    struct Case {
        const char* name;
        int count;
        bool answer;
        bool called;
    };
    // Zero to ten arguments map to the eleven call entry points. Eleven has none, so the call
    // fails without reaching the library.
    const Case cases[] = {
        { "no arguments", 0, true, true },
        { "six", 6, true, true },
        { "ten", 10, true, true },
        { "eleven", 11, false, false },
    };
    for (const Case& c : cases) {
        fake.reset();
        QStringList args;
        for (int i = 0; i < c.count; ++i)
            args << QString::number(i);
        EXPECT_EQ(session.Call(QStringLiteral("ECHO"), args), c.answer) << c.name;
        EXPECT_EQ(Filtered(fake.Log(), QStringLiteral("QMCall")).size(), c.called ? 1 : 0) << c.name;
        if (c.called && c.count > 0) {
            // ECHO puts "R" in front of each argument. With six arguments, the last, "5", comes
            // back as "R5".
            EXPECT_EQ(args.last(), QStringLiteral("R") + QString::number(c.count - 1)) << c.name;
        }
    }
}

// Short arguments travel in 32 768-byte buffers (the subroutine may fill
// them); longer ones in a buffer of their own.
TEST_P(QMSessionTest, ArgumentBuffers)
{
    QStringList small = { QStringLiteral("0123456789") };
    EXPECT_TRUE(session.Call(QStringLiteral("FILL"), small));
    // FILL fills its argument. The result is 32767 characters, one less than the 32768-byte
    // buffer.
    EXPECT_EQ(small.value(0), QString(32767, QLatin1Char('x')));

    QStringList large = { QString(40000, QLatin1Char('y')), QStringLiteral("short") };
    EXPECT_TRUE(session.Call(QStringLiteral("LEN"), large));
    // LEN replaces each argument with its length. The 40000-character argument arrives whole, so
    // its buffer was not cut to the short size.
    EXPECT_EQ(large, QStringList({ QStringLiteral("40000"), QStringLiteral("5") }));
}

// Covers reads of found and missing records, a field read, and commands with and without a select
// list. Every buffer handed out must be given back.
TEST_P(QMSessionTest, ReturnedBuffersGoBackToTheLibrary)
{
    QString rec;
    QString out;
    session.Read(bp, QStringLiteral("MAIN"), rec);
    session.Read(bp, QStringLiteral("NONE"), rec);
    session.ReadV(bp, QStringLiteral("MAIN"), 2, rec);
    session.Execute(QStringLiteral("DATE"), out);
    session.ExecuteSelect(QStringLiteral("DATE"), out);
    EXPECT_EQ(fake.outstanding(), 0);
}

TEST_P(QMSessionTest, FileListsCompileAndPing)
{
    fake.reset();
    QString list;
    QString text;
    // The list of system files is made by a VOC select. Its exact command text is checked below,
    // with the compile and the ping.
    EXPECT_TRUE(session.GetFileList(flSystem, list));
    EXPECT_TRUE(session.CompileDict(QStringLiteral("BP"), QStringLiteral("A B"), text));
    EXPECT_TRUE(session.Ping());
    EXPECT_EQ(Filtered(fake.Log(), QStringLiteral("QMExecute")),
        QStringList(
            { QStringLiteral(
                  "QMExecute(SSELECT VOC WITH (F1 LIKE F... OR F1 LIKE f...) AND WITH @ID LIKE \"$...\")"),
                QStringLiteral("QMExecute(CD BP A B)"), QStringLiteral("QMExecute(DATE)") }));
    // With these libraries Oconv returns an empty string.
    EXPECT_EQ(session.Oconv(QStringLiteral("1"), QStringLiteral("D")), QString());
}

TEST_P(QMSessionTest, QuickReadAndWriteLeaveTheFileTableAlone)
{
    QString rec;
    // QuickRead and QuickWrite take a file name instead of a handle.
    EXPECT_TRUE(session.QuickRead(QStringLiteral("BP"), QStringLiteral("MAIN"), rec));
    EXPECT_TRUE(rec.startsWith(QStringLiteral("A")));
    EXPECT_TRUE(session.QuickWrite(QStringLiteral("BP"), QStringLiteral("Q"), QStringLiteral("q")));
    EXPECT_EQ(fake.Record("BP", "Q"), QByteArray("q"));
    EXPECT_FALSE(session.QuickRead(QStringLiteral("MISSING"), QStringLiteral("X"), rec));
    int fl = -1;
    // Only bp holds a slot, so VOC gets 1. This shows the quick calls did not leave a handle open.
    ASSERT_TRUE(session.OpenFile(QStringLiteral("VOC"), fl));
    EXPECT_EQ(fl, 1);
}

// Each test runs once per library form. The name generator turns each path into a readable suffix
// for the test names.
INSTANTIATE_TEST_SUITE_P(Libraries, QMSessionTest,
    ::testing::Values(FAKE_QM_DECORATED_PATH, FAKE_QM_UNDECORATED_PATH, FAKE_QM_LENGTHAWARE_PATH),
    [](const ::testing::TestParamInfo<const char*>& info) {
        const QByteArray path(info.param);
        return path == FAKE_QM_DECORATED_PATH  ? std::string("Decorated")
            : path == FAKE_QM_UNDECORATED_PATH ? std::string("Undecorated")
                                               : std::string("LengthAware");
    });

// The first path does not exist, and libc loads but has none of the client entry points. Both must
// be rejected with the load error.
TEST(QMLoaderTest, NoUsableLibraryIsReported)
{
    TQMSession session(
        QStringList { QStringLiteral("/nonexistent/libnothing.so"), QStringLiteral("libc.so.6") });
    EXPECT_FALSE(session.CreateSession());
    EXPECT_EQ(session.GetLastError(), QStringLiteral("Cannot load QM Client library qmclilib.dll"));
    QString rec;
    // After a failed CreateSession, requests report "Not connected".
    EXPECT_FALSE(session.Read(0, QStringLiteral("X"), rec));
    EXPECT_EQ(session.GetLastError(), QStringLiteral("Not connected"));
}

// The first path cannot load, so the next is taken even though a later one would also load.
TEST(QMLoaderTest, LaterCandidatesAreTriedInOrder)
{
    TQMClient client;
    ASSERT_TRUE(client.Load({ QStringLiteral("/nonexistent/qmclilib.so"),
        QStringLiteral(FAKE_QM_UNDECORATED_PATH), QStringLiteral(FAKE_QM_DECORATED_PATH) }));
    EXPECT_EQ(client.LibraryPath(), QStringLiteral(FAKE_QM_UNDECORATED_PATH));
}

TEST(QMLoaderTest, DefaultNamesEndWithOurOwnLibrary)
{
    // No QCoreApplication exists in this test, so the program-folder entry cannot be added and
    // only the final own-library name is checked.
    const QStringList names = TQMClient::DefaultLibraryNames();
    ASSERT_GE(names.size(), 3);
    EXPECT_EQ(
        names.mid(0, 2), QStringList({ QStringLiteral("qmclilib.so"), QStringLiteral("libqmclilib.so") }));
    EXPECT_EQ(names.last(), QStringLiteral("libtorvane-qmclient.so"));
}

} // namespace

namespace {

TEST(QMLoaderTest, ProgramFolderIsSearchedBeforeTheUsualPath)
{
    int argc = 1;
    char name[] = "session_test";
    char* argv[] = { name, nullptr };
    // applicationDirPath needs a QCoreApplication. With one in place the list has four names, the
    // third being the program folder.
    QCoreApplication app(argc, argv);
    const QStringList names = TQMClient::DefaultLibraryNames();
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(names[2], QCoreApplication::applicationDirPath() + QStringLiteral("/libtorvane-qmclient.so"));
}

#ifdef TORVANE_QMCLIENT_PATH
// Our own network client library binds in the undecorated form, with its
// length-aware variants.
TEST(QMLoaderTest, OurClientLibraryBinds)
{
    TQMClient client;
    // Built only when the build supplies the client library's path. That library must load in the
    // undecorated form and use the length-aware calls.
    ASSERT_TRUE(client.Load({ QStringLiteral(TORVANE_QMCLIENT_PATH) }));
    EXPECT_EQ(client.BindingForm(), TQMClient::TBindingForm::Undecorated);
    EXPECT_TRUE(client.UsesLengthAwareCalls());
    for (TQMClient::TEntryPoint entry : { TQMClient::epCall, TQMClient::epCall10, TQMClient::epConnect,
             TQMClient::epRead, TQMClient::epReadu, TQMClient::epWrite, TQMClient::epExecute,
             TQMClient::epFree, TQMClient::epExtract, TQMClient::epStatus, TQMClient::epReadList })
        EXPECT_TRUE(client.HasEntryPoint(entry)) << entry;
}
#endif

} // namespace
