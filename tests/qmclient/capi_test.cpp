// The C interface of libtorvane-qmclient.so against the development server
// on loopback.
#include "qmclient.h"
#include "testserver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A returned buffer as a std::string, freed at once.
std::string take(char* buffer)
{
    // A null buffer becomes "<null>", so a null result can be told apart from an empty one in a
    // comparison. Otherwise the text is copied up to its first NUL and the library's buffer freed.
    if (!buffer)
        return "<null>";
    std::string text(buffer);
    QMFree(buffer);
    return text;
}

// Copies exactly len bytes, so NULs inside the record survive. len must be the length the same
// call reported.
std::string takeN(char* buffer, int len)
{
    std::string text(buffer ? std::string(buffer, std::size_t(len)) : std::string("<null>"));
    QMFree(buffer);
    return text;
}

// The current session's error text. It is the library's own: copied, never freed.
std::string errorText()
{
    // The pointer belongs to the library and stays valid only until the session's next call, so
    // the text is copied at once and never freed.
    const char* text = QMError();
    return text ? std::string(text) : std::string("<null>");
}

// The C entry points take non-const char*. The pointer is valid only while `text` lives, which for
// a temporary ends with the full call expression.
char* c(const std::string& text)
{
    return const_cast<char*>(text.c_str());
}

class QMClientApi : public ::testing::Test {
protected:
    // The destructor body runs before the `server` member is destroyed, so every session a test
    // opened, including the second one in the lock test, is closed while the server still answers.
    ~QMClientApi() override { QMDisconnectAll(); }

    // QMConnect answers 1 on success and 0 on failure, and on failure leaves a text in QMError.
    int connect(const char* password = TestServer::kPassword, const char* account = TestServer::kAccount)
    {
        return QMConnect(c("127.0.0.1"), server.port(), c(TestServer::kUser), c(password), c(account));
    }

    // Connects and opens ITEMS; answers the file number.
    int connectAndOpen()
    {
        // EXPECT rather than ASSERT because the helper returns a value; a failed open passes a
        // file number of 0 or less on to the test.
        EXPECT_EQ(connect(), 1) << errorText();
        const int fno = QMOpen(c("ITEMS"));
        EXPECT_GT(fno, 0);
        return fno;
    }

    TestServer server;
};

TEST_F(QMClientApi, ConnectFailuresLeaveATextAndNoSession)
{
    // Wrong password, unknown account and unknown host each fail with their own text and leave no
    // current session.
    EXPECT_EQ(connect("wrong"), 0);
    EXPECT_EQ(errorText(), "Login refused: Invalid user name or password");
    EXPECT_EQ(QMConnected(), 0);
    EXPECT_EQ(connect(TestServer::kPassword, "NOSUCH"), 0);
    EXPECT_EQ(errorText(), "Account not found: NOSUCH");
    EXPECT_EQ(QMConnected(), 0);
    // A host name under .invalid never resolves, so the port given plays no part.
    EXPECT_EQ(QMConnect(c("nosuch.invalid"), 4243, c(TestServer::kUser), c(TestServer::kPassword), c("DEMO")), 0);
    // rfind from position 0 is a prefix test: the text may go on after the host name.
    EXPECT_EQ(errorText().rfind("Host not found: nosuch.invalid", 0), 0u);
    EXPECT_EQ(QMConnected(), 0);
}

TEST_F(QMClientApi, PortsAbove32767AndHostWithPortWork)
{
    // The loopback server listens on an ephemeral port (above 32767 on Linux).
    EXPECT_GT(server.port(), 32767);
    ASSERT_EQ(connect(), 1) << errorText();
    QMDisconnect();
    const std::string hostAndPort = "127.0.0.1:" + std::to_string(server.port());
    // With port -1 the port comes from the "host:port" string. The account "demo" is given in
    // lower case here.
    EXPECT_EQ(QMConnect(c(hostAndPort), -1, c(TestServer::kUser), c(TestServer::kPassword), c("demo")), 1)
        << errorText();
}

TEST_F(QMClientApi, ConnectToAClosedPortFailsWithoutHanging)
{
    const int port = server.port();
    // Stopping the server leaves the port closed, so the connect must come back refused with the
    // port in its text instead of waiting.
    server.stop();
    EXPECT_EQ(QMConnect(c("127.0.0.1"), port, c(TestServer::kUser), c(TestServer::kPassword), c("DEMO")), 0);
    EXPECT_EQ(errorText(), "Connection refused by 127.0.0.1 port " + std::to_string(port));
}

TEST_F(QMClientApi, OpenReadWriteDelete)
{
    const int fno = connectAndOpen();
    EXPECT_EQ(QMOpen(c("NOFILE")), 0);
    // A failed open answers 0, and QMStatus then holds the server's code for that failure.
    EXPECT_EQ(QMStatus(), 3007);

    const std::string record = "F1\xFE" "V1\xFDV2\xFE" "F3";
    QMWrite(fno, c("R1"), c(record));
    // An empty text after a write is the only sign of its success, since QMWrite returns nothing.
    EXPECT_EQ(errorText(), "");
    int err = -1;
    EXPECT_EQ(take(QMRead(fno, c("R1"), &err)), record);
    EXPECT_EQ(err, 0);

    QMDelete(fno, c("R1"));
    // A deleted record reads back as an empty buffer, not a null one, with err 2 and its own
    // status.
    EXPECT_EQ(take(QMRead(fno, c("R1"), &err)), "");
    EXPECT_EQ(err, 2);
    EXPECT_EQ(QMStatus(), 3006);

    // File number 77 is never opened in these tests, so it gives err 3 and the invalid file number
    // text.
    EXPECT_EQ(take(QMRead(77, c("R1"), &err)), "");
    EXPECT_EQ(err, 3);
    EXPECT_EQ(errorText(), "Invalid file number");
}

TEST_F(QMClientApi, IdsWithBytesFrom0x80AreMeasuredInFileNameBytes)
{
    const int fno = connectAndOpen();
    // Each 0xE9 byte takes two bytes in the item's file name, so 127 of them make 254 bytes,
    // within 255, while 200 make the 400 that the refusal reports.
    const std::string fits(127, '\xE9'); // two bytes each in the item's file name
    const std::string tooLong(200, '\xE9');
    int err = -1;
    EXPECT_EQ(take(QMRead(fno, c(tooLong), &err)), "");
    // Reading the overlong id is not an error: it reports err 2, like a record that does not
    // exist.
    EXPECT_EQ(err, 2);
    QMWrite(fno, c(tooLong), c("x"));
    EXPECT_EQ(errorText(), "Record id too long: 400 bytes as a file name, at most 255");
    QMWrite(fno, c(fits), c("x"));
    EXPECT_EQ(errorText(), "");
    EXPECT_EQ(take(QMRead(fno, c(fits), &err)), "x");
    EXPECT_EQ(err, 0);
}

TEST_F(QMClientApi, LengthAwareCallsCarryNulBytes)
{
    const int fno = connectAndOpen();
    std::string record;
    // Every byte value except '\n' goes into the record, since a record holding a line break is
    // refused (see the next test); that makes 255 bytes, NUL included.
    for (int b = 0; b < 256; ++b) {
        if (b != '\n')
            record += char(b);
    }
    QMWriteN(fno, c("ALL"), record.data(), int(record.size()));
    int len = 0;
    int err = -1;
    char* buffer = QMReadN(fno, c("ALL"), &len, &err);
    EXPECT_EQ(takeN(buffer, len), record);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(len, int(record.size()));

    // Only the first three bytes are written, so the locked read returns just NUL, 0x01 and 0x02;
    // the library must take the given length over any NUL.
    QMWriteuN(fno, c("ALL"), record.data(), 3);
    buffer = QMReaduN(fno, c("ALL"), 0, &len, &err);
    EXPECT_EQ(takeN(buffer, len), std::string("\0\x01\x02", 3));
}

TEST_F(QMClientApi, RefusedRecordReportsItsReason)
{
    const int fno = connectAndOpen();
    QMWrite(fno, c("R"), c("a\nb"));
    // The refusal's text gives the line break as its reason, and nothing is stored, so the read
    // that follows reports err 2.
    EXPECT_NE(errorText().find("line break"), std::string::npos);
    int err = -1;
    take(QMRead(fno, c("R"), &err));
    EXPECT_EQ(err, 2);
}

TEST_F(QMClientApi, LockedReadReportsTheHoldersUserNumber)
{
    const int fnoA = connectAndOpen();
    const int sessionA = QMGetSession();
    int err = -1;
    // WHO's output starts with this session's user number, which atoi reads up to the first
    // non-digit.
    const std::string who = take(QMExecute(c("WHO"), &err));
    const int userA = std::atoi(who.c_str());
    QMWrite(fnoA, c("R1"), c("content"));
    EXPECT_EQ(take(QMReadu(fnoA, c("R1"), 0, &err)), "content");
    EXPECT_EQ(err, 0);

    // The second connect opens a second session and makes it current, so the following calls act
    // as another user.
    const int fnoB = connectAndOpen();
    const int sessionB = QMGetSession();
    EXPECT_NE(sessionA, sessionB);
    EXPECT_EQ(take(QMReadu(fnoB, c("R1"), 0, &err)), "");
    // A record locked by another user reads as empty with err 4, QMStatus holding the holder's
    // user number, and no error text; a plain read still returns the record.
    EXPECT_EQ(err, 4);
    EXPECT_EQ(QMStatus(), userA);
    EXPECT_EQ(errorText(), "");
    EXPECT_EQ(take(QMRead(fnoB, c("R1"), &err)), "content");

    // The release has to come from session A, which holds the lock. Afterwards session B's locked
    // read succeeds.
    ASSERT_EQ(QMSetSession(sessionA), 1);
    QMRelease(fnoA, c("R1"));
    ASSERT_EQ(QMSetSession(sessionB), 1);
    take(QMReadu(fnoB, c("R1"), 0, &err));
    EXPECT_EQ(err, 0);
    // 9 is not among the open sessions, so switching to it answers 0.
    EXPECT_EQ(QMSetSession(9), 0);
}

TEST_F(QMClientApi, ExecuteAndSelectLists)
{
    const int fno = connectAndOpen();
    for (const char* id : {"B", "A", "C"})
        QMWrite(fno, c(id), c("x"));
    int err = -1;
    // SSELECT sorts, so the ids written as B, A, C come back as A, B, C, and QMStatus holds the
    // count selected.
    EXPECT_EQ(take(QMExecute(c("SSELECT ITEMS"), &err)), "3 record(s) selected to select list 0");
    EXPECT_EQ(err, 0);
    EXPECT_EQ(QMStatus(), 3);
    EXPECT_EQ(take(QMReadList(0)), "A\xFE" "B\xFE" "C");

    QMSelect(fno, 2);
    std::vector<std::string> ids;
    // QMReadNext hands out one id per call from list 2, each freed by take, and returns null once
    // the list is empty; the call after that is null too.
    for (char* id; (id = QMReadNext(2));)
        ids.push_back(take(id));
    EXPECT_EQ(ids, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(QMReadNext(2), nullptr);

    QMSelect(fno, 3);
    // A cleared list yields null at once. List 12 was never filled, so QMReadList on it is null as
    // well.
    QMClearSelect(3);
    EXPECT_EQ(QMReadNext(3), nullptr);
    EXPECT_EQ(QMReadList(12), nullptr);
}

TEST_F(QMClientApi, CallReturnsChangedArgumentsIntoTheBuffers)
{
    connectAndOpen();
    // Every argument gets a 32768-byte buffer, because QMCall writes changed arguments back in
    // place.
    std::vector<char> a(32768), b(32768), keep(32768);
    std::strcpy(a.data(), "hello");
    std::strcpy(b.data(), "two");
    std::strcpy(keep.data(), "unchanged");
    // The count 3 says how many argument buffers follow. TEST.SUB changes the first two and leaves
    // the third as it was.
    QMCall(c("TEST.SUB"), 3, a.data(), b.data(), keep.data());
    EXPECT_EQ(errorText(), "");
    EXPECT_STREQ(a.data(), "HELLO");
    EXPECT_STREQ(b.data(), "3");
    EXPECT_STREQ(keep.data(), "unchanged");

    // An unknown subroutine leaves a text naming it.
    QMCall(c("NO.SUCH"), 1, a.data());
    EXPECT_NE(errorText().find("NO.SUCH"), std::string::npos);
}

TEST_F(QMClientApi, CallNeverWritesPastTheArgumentBuffer)
{
    connectAndOpen();
    // 64 guard bytes of '#' follow the 32768-byte argument area, so any write past it shows.
    std::vector<char> buffer(32768 + 64, '#');
    buffer[0] = '\0';
    QMCall(c("BIG.SUB"), 1, buffer.data());
    // The result is cut to 32767 characters plus its terminating NUL, which fills the 32768 bytes
    // exactly, and the error text reports the cut.
    EXPECT_EQ(std::strlen(buffer.data()), 32767u);
    EXPECT_EQ(std::string(buffer.data() + 32768, 64), std::string(64, '#'));
    EXPECT_NE(errorText().find("truncated"), std::string::npos);
}

// QMError answers the session's own text, as the vendor library does: the
// same buffer each time, unchanged until the next call on that session, and
// a QMFree of it by mistake frees nothing that the library still uses.
TEST_F(QMClientApi, ErrorTextBelongsToTheLibrary)
{
    ASSERT_EQ(connect(), 1) << errorText();
    EXPECT_EQ(QMOpen(c("NO.SUCH.FILE")), 0);
    const char* first = QMError();
    ASSERT_NE(first, nullptr);
    const std::string reason(first);
    EXPECT_FALSE(reason.empty());
    // Each call hands back the same pointer, and the status reads the same twice in a row.
    EXPECT_EQ(QMError(), first);
    EXPECT_EQ(QMStatus(), QMStatus());
    EXPECT_EQ(std::string(first), reason);
    // QMFree on the library's own error buffer must leave its text readable.
    QMFree(QMError());
    EXPECT_EQ(std::string(QMError()), reason);
    int err = 0;
    // A successful command clears the text left by the failed open.
    EXPECT_EQ(take(QMExecute(c("DATE"), &err)).empty(), false);
    EXPECT_EQ(errorText(), "");
}

TEST_F(QMClientApi, ADroppedConnectionMakesLaterCallsFailCleanly)
{
    const int fno = connectAndOpen();
    // The server stops with a file open, so the next read finds the connection gone.
    server.stop();
    int err = -1;
    EXPECT_EQ(take(QMRead(fno, c("R1"), &err)), "");
    // The first call after the loss reports err 1 and drops the session. Later calls answer "Not
    // connected", a status of -1, a null list entry or a file number of 0.
    EXPECT_EQ(err, 1);
    EXPECT_EQ(errorText(), "Connection to server lost");
    EXPECT_EQ(QMConnected(), 0);
    EXPECT_EQ(take(QMExecute(c("DATE"), &err)), "");
    EXPECT_EQ(err, 1);
    EXPECT_EQ(errorText(), "Not connected");
    EXPECT_EQ(QMStatus(), -1);
    EXPECT_EQ(QMReadNext(0), nullptr);
    EXPECT_EQ(QMOpen(c("ITEMS")), 0);
}

// Every entry point that talks to a server, made to fail and then to
// succeed: a failure leaves a non-zero status and a text, a success clears
// the text and the failure's status. Entry points the development server cannot make succeed (indices,
// prompts) have only their failure.
struct EntryPointCase {
    // Either callback may be null: cases the development server cannot make succeed have no
    // `succeed`, and QMDisconnect has no `fail`.
    const char* name;
    std::function<void(int fno)> fail;
    std::function<void(int fno)> succeed;
};

TEST_F(QMClientApi, EveryFailureSetsStatusAndTextAndSuccessClearsThem)
{
    // R1 is written first so the success cases for reading, releasing and locking have a record;
    // badRecord's line break makes every write form fail.
    const int firstFno = connectAndOpen();
    QMWrite(firstFno, c("R1"), c("content"));
    const std::string badRecord = "a\nb";
    std::vector<char> arg(32768);
    // Adapts the six read forms to one signature. The failing call reads through file 77, never
    // opened, and both calls pass null for the length and error outputs, so only QMStatus and
    // QMError report the outcome.
    const auto readCase = [](const char* name, char* (*read)(int, char*, int*, int*)) {
        return EntryPointCase { name, [read](int) { take(read(77, c("R1"), nullptr, nullptr)); },
            [read](int fno) { take(read(fno, c("R1"), nullptr, nullptr)); } };
    };
    const EntryPointCase cases[] = {
        { "QMConnect", [&](int) { connect("wrong"); }, [&](int) { connect(); } },
        { "QMLogto", [](int) { QMLogto(c("NOSUCH")); }, [](int) { QMLogto(c("DEMO")); } },
        { "QMSetSession", [](int) { QMSetSession(9); }, [](int) { QMSetSession(QMGetSession()); } },
        { "QMOpen", [](int) { QMOpen(c("NOFILE")); }, [](int) { QMOpen(c("ITEMS")); } },
        { "QMClose", [](int) { QMClose(77); }, [](int fno) { QMClose(fno); } },
        readCase("QMRead", [](int f, char* id, int*, int* err) { return QMRead(f, id, err); }),
        readCase("QMReadl", [](int f, char* id, int*, int* err) { return QMReadl(f, id, 0, err); }),
        readCase("QMReadu", [](int f, char* id, int*, int* err) { return QMReadu(f, id, 0, err); }),
        readCase("QMReadN", [](int f, char* id, int* len, int* err) { return QMReadN(f, id, len, err); }),
        readCase(
            "QMReadlN", [](int f, char* id, int* len, int* err) { return QMReadlN(f, id, 0, len, err); }),
        readCase(
            "QMReaduN", [](int f, char* id, int* len, int* err) { return QMReaduN(f, id, 0, len, err); }),
        { "QMWrite", [&](int fno) { QMWrite(fno, c("R1"), c(badRecord)); },
            [](int fno) { QMWrite(fno, c("R1"), c("content")); } },
        { "QMWriteu", [&](int fno) { QMWriteu(fno, c("R1"), c(badRecord)); },
            [](int fno) { QMWriteu(fno, c("R1"), c("content")); } },
        { "QMWriteN", [&](int fno) { QMWriteN(fno, c("R1"), c(badRecord), 3); },
            [](int fno) { QMWriteN(fno, c("R1"), c("content"), 7); } },
        { "QMWriteuN", [&](int fno) { QMWriteuN(fno, c("R1"), c(badRecord), 3); },
            [](int fno) { QMWriteuN(fno, c("R1"), c("content"), 7); } },
        { "QMDelete", [](int) { QMDelete(77, c("GONE")); }, [](int fno) { QMDelete(fno, c("GONE")); } },
        { "QMDeleteu", [](int) { QMDeleteu(77, c("GONE")); }, [](int fno) { QMDeleteu(fno, c("GONE")); } },
        { "QMRelease", [](int) { QMRelease(77, c("R1")); }, [](int fno) { QMRelease(fno, c("R1")); } },
        { "QMRecordlock", [](int) { QMRecordlock(77, c("R1"), 1, 0); },
            [](int fno) { QMRecordlock(fno, c("R1"), 1, 0); } },
        { "QMMarkMapping", [](int) { QMMarkMapping(77, 0); }, [](int fno) { QMMarkMapping(fno, 1); } },
        { "QMSelect", [](int) { QMSelect(77, 1); }, [](int fno) { QMSelect(fno, 1); } },
        { "QMReadList", [](int) { take(QMReadList(12)); }, [](int) { take(QMReadList(1)); } },
        { "QMReadNext", [](int) { take(QMReadNext(12)); },
            [](int fno) {
                // The select fills list 1 first, so there is an id for QMReadNext to hand out.
                QMSelect(fno, 1);
                take(QMReadNext(1));
            } },
        { "QMClearSelect", [](int) { QMClearSelect(12); }, [](int) { QMClearSelect(1); } },
        { "QMSelectIndex", [](int fno) { QMSelectIndex(fno, c("X"), c("1"), 1); }, nullptr },
        { "QMSelectLeft", [](int fno) { take(QMSelectLeft(fno, c("X"), 1)); }, nullptr },
        { "QMSelectRight", [](int fno) { take(QMSelectRight(fno, c("X"), 1)); }, nullptr },
        { "QMSetLeft", [](int fno) { QMSetLeft(fno, c("X")); }, nullptr },
        { "QMSetRight", [](int fno) { QMSetRight(fno, c("X")); }, nullptr },
        { "QMExecute", [](int) { take(QMExecute(c("ABORT.TEST"), nullptr)); },
            [](int) { take(QMExecute(c("DATE"), nullptr)); } },
        { "QMExecuteN", [](int) { take(QMExecuteN(c("ABORT.TEST"), nullptr, nullptr)); },
            [](int) { take(QMExecuteN(c("DATE"), nullptr, nullptr)); } },
        { "QMRespond", [](int) { take(QMRespond(c("Y"), nullptr)); }, nullptr },
        { "QMRespondN", [](int) { take(QMRespondN(c("Y"), nullptr, nullptr)); }, nullptr },
        { "QMEndCommand", [](int) { QMEndCommand(); }, nullptr },
        { "QMCall", [&](int) { QMCall(c("NO.SUCH"), 1, arg.data()); },
            [&](int) { QMCall(c("TEST.SUB"), 1, arg.data()); } },
        { "QMConnectLocal", [](int) { QMConnectLocal(c("DEMO")); }, nullptr },
        { "QMDisconnect", nullptr, [](int) { QMDisconnect(); } },
    };
    for (const EntryPointCase& entry : cases) {
        // Failures inside this iteration are labelled with the entry point's name.
        SCOPED_TRACE(entry.name);
        // An earlier case, QMDisconnect or a failed connect, may have left no current session, so
        // the loop connects again first.
        if (QMConnected() == 0) {
            ASSERT_EQ(connect(), 1) << errorText();
        }
        // ITEMS is opened afresh for each case, since the QMClose case closes the file number it
        // is given.
        const int fno = QMOpen(c("ITEMS"));
        ASSERT_GT(fno, 0);
        if (entry.fail) {
            entry.fail(fno);
            EXPECT_NE(QMStatus(), 0);
            EXPECT_NE(errorText(), "");
        }
        if (entry.succeed) {
            entry.succeed(fno);
            // Only a negative status fails here, because a success may report a count such as a
            // number of records selected.
            EXPECT_GE(QMStatus(), 0); // the server's status of the operation, such as a count
            EXPECT_EQ(errorText(), "");
        }
    }
}

TEST(QMClientLocal, DynamicArrayHelpersThroughTheCInterface)
{
    // These helpers work on strings alone, so this test has no fixture and no server: the extract
    // at 2,2 yields C, and replacing at 2 in a one-field string appends a field holding X.
    EXPECT_EQ(take(QMExtract(c("A\xFE" "B\xFD" "C"), 2, 2, 0)), "C");
    EXPECT_EQ(take(QMReplace(c("A"), 2, 0, 0, c("X"))), "A\xFE" "X");
    EXPECT_EQ(QMDcount(c("a,b"), c(",")), 2);
    int pos = 0;
    // B is found as the second field, and its position comes back through `pos`.
    EXPECT_EQ(QMLocate(c("B"), c("A\xFE" "B"), 0, 0, 0, &pos, c("")), 1);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(QMMatch(c("12"), c("2N")), 1);
    EXPECT_EQ(take(QMMatchfield(c("AB12"), c("2A2N"), 2)), "12");
    // No local session can be opened here, so QMConnectLocal answers 0, as it does in the
    // failure-only case of the table above.
    EXPECT_EQ(QMConnectLocal(c("DEMO")), 0);
}

} // namespace
