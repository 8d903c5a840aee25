// The protocol session of the server, fed hand-made request packets.
#include "serversession.h"
#include "servershared.h"
#include "testserver.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <vector>

using namespace qmproto;
using devserver::ServerSession;

namespace {

// Decoded reply; status stays -1 (value 0, empty payload) when the bytes do not hold one complete
// response, so a broken reply fails any status check.
struct Reply {
    int status = -1;
    int value = 0;
    std::string payload;
};

// Feeds the raw bytes to a response decoder and copies code, value and payload of the first
// complete packet; any bytes after that packet are ignored here.
Reply decode(const std::string& bytes)
{
    PacketDecoder decoder(PacketDecoder::Kind::Response);
    decoder.feed(bytes);
    Packet packet;
    Reply reply;
    if (decoder.next(packet) == PacketDecoder::Result::Complete)
        reply = {packet.code, packet.value, packet.payload};
    return reply;
}

// The id follows the two-byte file number with no length of its own, so it runs to the end of the
// payload; an empty id gives a payload of the file number alone.
std::string fileAndId(int fno, const std::string& id)
{
    return PayloadWriter().int16(fno).bytes(id).take();
}

// Unlike fileAndId, the id carries a two-byte length so the server can tell where it ends and the
// record begins; for "R1" and "x" that is number, 2, "R1", "x".
std::string writePayload(int fno, const std::string& id, const std::string& data)
{
    return PayloadWriter().int16(fno).int16(int(id.size())).bytes(id).bytes(data).take();
}

// User and password go as two short strings, one after the other.
std::string loginPayload(const std::string& user, const std::string& password)
{
    return PayloadWriter().shortString(user).shortString(password).take();
}

// Every test gets a fresh root folder and shared state, with the core commands and the test
// subroutines registered on one registry before any session is made.
class ServerSessionTest : public ::testing::Test {
protected:
    ServerSessionTest()
    {
        TestServer::prepareRoot(root.path());
        devserver::registerCoreCommands(shared.registry);
        registerTestSubroutines(shared.registry);
    }

    // Wraps the code in a request packet with value 0, lets the session answer and decodes the
    // answer; the session's state changes as a real connection's would.
    Reply send(ServerSession& session, int code, const std::string& payload = {})
    {
        return decode(session.handle(Packet{static_cast<std::int16_t>(code), 0, payload}));
    }

    // A session logged in to DEMO with ITEMS open as file 1.
    std::unique_ptr<ServerSession> connected()
    {
        // EXPECT rather than ASSERT, since gtest's fatal assertions cannot be used in a function
        // that returns a value; a failed step still shows up as a failure.
        auto session = std::make_unique<ServerSession>(shared);
        EXPECT_EQ(send(*session, CmdLogin, loginPayload(TestServer::kUser, TestServer::kPassword)).status, SvOk);
        EXPECT_EQ(send(*session, CmdAccount, "demo").status, SvOk);
        const Reply open = send(*session, CmdOpen, "ITEMS");
        EXPECT_EQ(open.status, SvOk);
        // The open answers the new file number in two bytes, low byte first, so ITEMS is file 1 in
        // every test that uses this helper.
        EXPECT_EQ(open.payload, std::string("\x01\x00", 2));
        return session;
    }

    // Returns the text kept for the latest error; it stays until a later error replaces it.
    std::string lastError(ServerSession& session) { return send(session, CmdGetError).payload; }

    // Declared before shared, so the folder exists when shared is built from root.path(): members
    // are initialised in declaration order.
    TempDir root;
    devserver::ServerShared shared{root.path(), TestServer::settings()};
};

// Each code gets its own session, because the first refused request already ends it; 99 stands for
// a code with no command, as the test for unknown codes shows.
TEST_F(ServerSessionTest, RequestsBeforeLoginAbortAndEndTheConnection)
{
    for (int code : {int(CmdOpen), int(CmdExecute), int(CmdGetError), 99}) {
        ServerSession session(shared);
        EXPECT_EQ(send(session, code, "VOC").status, SvOnError) << code;
        EXPECT_TRUE(session.finished()) << code;
    }
}

// The first two failures keep the connection open and only the third ends it; an unknown user gets
// the same refusal and leaves the session logged out.
TEST_F(ServerSessionTest, ThreeFailedLoginsEndTheConnection)
{
    ServerSession session(shared);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        const Reply reply = send(session, CmdLogin, loginPayload(TestServer::kUser, "wrong"));
        EXPECT_EQ(reply.status, SvOnError);
        EXPECT_EQ(reply.payload, "Invalid user name or password");
        EXPECT_EQ(session.finished(), attempt == 3) << attempt;
    }
    ServerSession unknownUser(shared);
    EXPECT_EQ(send(unknownUser, CmdLogin, loginPayload("nobody", TestServer::kPassword)).status, SvOnError);
    EXPECT_FALSE(unknownUser.isLoggedIn());
}

// Only logged in here, so the open fails for lack of an account; a name that climbs out of the
// accounts is treated as unknown, and "Demo" finds DEMO.
TEST_F(ServerSessionTest, AccountIsChosenByNameWithoutCaseAndUnknownAccountsAreRejected)
{
    ServerSession session(shared);
    send(session, CmdLogin, loginPayload(TestServer::kUser, TestServer::kPassword));
    EXPECT_EQ(send(session, CmdOpen, "VOC").status, SvError); // no account yet
    EXPECT_EQ(send(session, CmdAccount, "NOSUCH").status, SvError);
    EXPECT_EQ(lastError(session), "Account not found: NOSUCH");
    EXPECT_EQ(send(session, CmdAccount, "../../etc").status, SvError);
    EXPECT_EQ(send(session, CmdAccount, "Demo").status, SvOk);
}

// After login an unknown code is only an error and the session goes on, unlike before login; a
// RESPOND with nothing waiting is refused the same way.
TEST_F(ServerSessionTest, UnknownCommandCodesAreRejectedWithText)
{
    auto session = connected();
    EXPECT_EQ(send(*session, 99).status, SvError);
    EXPECT_EQ(lastError(*session), "Illegal action code 99");
    EXPECT_EQ(send(*session, CmdRespond, "x").status, SvError);
    EXPECT_FALSE(session->finished());
}

// Payloads too short or with lengths that do not fit the packet: one byte cannot hold a file
// number, 50 id bytes are claimed where 2 follow, and 1000 argument bytes where 3 follow.
TEST_F(ServerSessionTest, MalformedRequestsEndTheConnection)
{
    const struct {
        const char* name;
        int code;
        std::string payload;
    } cases[] = {
        {"read without file number", CmdRead, std::string("\x01", 1)},
        {"write id longer than packet", CmdWrite, PayloadWriter().int16(1).int16(50).bytes("ab").take()},
        {"write negative id length", CmdWrite, PayloadWriter().int16(1).int16(-2).take()},
        {"select without list", CmdSelect, PayloadWriter().int16(1).take()},
        {"call argument past the end", CmdCall, PayloadWriter().shortString("TEST.SUB").int16(1).int32(1000).bytes("abc").take()},
        {"call negative count", CmdCall, PayloadWriter().shortString("TEST.SUB").int16(-1).take()},
        {"call empty name", CmdCall, PayloadWriter().shortString("").int16(0).take()},
    };
    // A fresh logged-in session per case, since each malformed request ends its own.
    for (const auto& c : cases) {
        auto session = connected();
        EXPECT_EQ(send(*session, c.code, c.payload).status, SvOnError) << c.name;
        EXPECT_TRUE(session->finished()) << c.name;
    }
}

// Names that would leave the account are answered as if no VOC entry existed; bad ids are errors
// on read and end-of-operation errors on write.
TEST_F(ServerSessionTest, NamesAndIdsThatLeaveTheAccountAreRefused)
{
    auto session = connected();
    for (const char* name : {"../DEMO/ITEMS", "DICT ../x", "a/b", "x\\y", "..", "IT\x01MS"}) {
        const Reply reply = send(*session, CmdOpen, name);
        EXPECT_EQ(reply.status, SvElse) << name;
        EXPECT_EQ(reply.value, kStatusNoVocEntry) << name;
    }
    // The NUL name needs an explicit length, else the literal would end at the NUL and send "IT".
    EXPECT_EQ(send(*session, CmdOpen, std::string("IT\0EMS", 6)).status, SvElse);
    for (const std::string& id : std::vector<std::string>{"../../VOC/VOC", "..", ".", "a/b", std::string("a\0b", 3), ""}) {
        EXPECT_EQ(send(*session, CmdRead, fileAndId(1, id)).status, SvError) << id;
        EXPECT_EQ(send(*session, CmdWrite, writePayload(1, id, "x")).status, SvOnError) << id;
    }
    // None of the writes above may have left a file named x in the account folder.
    EXPECT_FALSE(QFileInfo::exists(root.file("accounts/DEMO/x")));
}

// Ids holding a byte from FB to FF are refused on both write forms with value 3000 and read as
// missing on read, read-with-lock and delete.
TEST_F(ServerSessionTest, IdsHoldingMarksAreRefusedOnWriteAndNotFoundOtherwise)
{
    auto session = connected();
    for (const char mark : { '\xFB', '\xFC', '\xFD', '\xFE', '\xFF' }) {
        const std::string id = std::string("I") + mark;
        const Reply write = send(*session, CmdWrite, writePayload(1, id, "x"));
        EXPECT_EQ(write.status, SvOnError) << int(mark);
        EXPECT_EQ(write.value, 3000) << int(mark);
        EXPECT_NE(write.payload.find("mark character"), std::string::npos);
        EXPECT_EQ(send(*session, CmdWriteU, writePayload(1, id, "x")).value, 3000);
        for (int code : { CmdRead, CmdReadU, CmdDelete }) {
            const Reply reply = send(*session, code, fileAndId(1, id));
            EXPECT_EQ(reply.status, SvElse) << code;
            EXPECT_EQ(reply.value, kStatusRecordNotFound) << code;
        }
    }
    // The bytes just below the marks are ordinary characters of an id.
    for (const char byte : { '\xF8', '\xF9', '\xFA' }) {
        const std::string id = std::string("I") + byte;
        EXPECT_EQ(send(*session, CmdWrite, writePayload(1, id, "x")).status, SvOk) << int(byte);
        EXPECT_EQ(send(*session, CmdRead, fileAndId(1, id)).payload, "x");
    }
    // Selecting all of ITEMS and reading list 0 joins the ids with FE; an empty id would show as
    // two FE in a row, and a mark inside an id as "I" followed by FE.
    send(*session, CmdExecute, "SELECT ITEMS");
    const std::string ids = send(*session, CmdReadList, PayloadWriter().int16(0).take()).payload;
    EXPECT_EQ(ids.find("\xFE\xFE"), std::string::npos); // no empty id
    EXPECT_EQ(ids.find(std::string("I\xFE")), std::string::npos) << "no id split at a mark";
}

// A VOC record whose later fields both name .git would lead the open into the hidden folder; both
// the file and its dictionary must still read as missing.
TEST_F(ServerSessionTest, FilesInHiddenFoldersOpenAsMissingFiles)
{
    auto session = connected();
    root.write("accounts/DEMO/.git/config", "[core]\n");
    const Reply vocOpen = send(*session, CmdOpen, "VOC");
    ASSERT_EQ(vocOpen.status, SvOk);
    // The file number comes low byte first, so byte 0 is the number while it stays small.
    const int voc = vocOpen.payload[0];
    ASSERT_EQ(send(*session, CmdWrite, writePayload(voc, "GIT", "F\xFE.git\xFE.git")).status, SvOk);
    for (const char* name : { "GIT", "DICT GIT" }) {
        const Reply reply = send(*session, CmdOpen, name);
        EXPECT_EQ(reply.status, SvElse) << name;
        EXPECT_EQ(reply.value, kStatusNoVocEntry) << name;
    }
}

// A command text longer than any real command is refused before parsing.
TEST_F(ServerSessionTest, CommandTextOverItsLimitIsRefused)
{
    auto session = connected();
    // "SELECT ITEMS" is 12 bytes, so with (1<<20)-12 spaces the text is exactly 1048576 bytes, the
    // limit; one more space is refused, and the session stays open.
    const std::string longest = "SELECT ITEMS" + std::string((1 << 20) - 12, ' ');
    const Reply taken = send(*session, CmdExecute, longest);
    EXPECT_EQ(taken.status, SvOk);
    const Reply refused = send(*session, CmdExecute, longest + " ");
    EXPECT_EQ(refused.status, SvOnError);
    EXPECT_NE(refused.payload.find("at most 1048576 bytes"), std::string::npos) << refused.payload;
    EXPECT_FALSE(session->finished());
}

// Names holding NUL or other control bytes are refused before the file
// system (and Qt, which would log a warning for each) sees them.
TEST_F(ServerSessionTest, NamesHoldingNulNeverReachTheFileSystem)
{
    // Static, since the handler must be a lambda without captures to convert to QtMessageHandler;
    // reset because the static keeps its value when the test runs again.
    static std::atomic<int> warnings { 0 };
    warnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString&) { warnings += type == QtWarningMsg; });
    auto session = connected();
    const std::string nul("A\0B", 3);
    // Several rounds, so a warning that appears only on repeated use also counts.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(send(*session, CmdOpen, nul).status, SvElse);
        EXPECT_EQ(send(*session, CmdOpen, "DICT " + nul).status, SvElse);
        EXPECT_EQ(send(*session, CmdAccount, nul).status, SvError);
        EXPECT_EQ(send(*session, CmdAccount, "accounts/" + nul).status, SvError);
        EXPECT_EQ(send(*session, CmdRead, fileAndId(1, nul)).status, SvError);
        EXPECT_EQ(send(*session, CmdWrite, writePayload(1, nul, "x")).status, SvOnError);
        // These results are not checked; the requests only have to reach the session without any
        // warning.
        send(*session, CmdDelete, fileAndId(1, nul));
        send(*session, CmdExecute, "SELECT " + nul);
        send(*session, CmdCall, PayloadWriter().shortString(nul).int16(0).take());
    }
    // The previous handler is put back before checking, so a failed expectation does not leave
    // this handler in place.
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, 0);
}

TEST_F(ServerSessionTest, ReadWriteDeleteOfItems)
{
    auto session = connected();
    // The literal is split so that the letters B to E, which are hex digits, are not read as part
    // of the hex escape before them; "\xFE\xFE" makes an empty field.
    const std::string record = "A\xFE" "B\xFD" "C\xFC" "D\xFE\xFE" "E";
    EXPECT_EQ(send(*session, CmdWrite, writePayload(1, "R1", record)).status, SvOk);
    EXPECT_EQ(send(*session, CmdRead, fileAndId(1, "R1")).payload, record);
    EXPECT_EQ(send(*session, CmdDelete, fileAndId(1, "R1")).status, SvOk);
    const Reply missing = send(*session, CmdRead, fileAndId(1, "R1"));
    EXPECT_EQ(missing.status, SvElse);
    EXPECT_EQ(missing.value, kStatusRecordNotFound);
    // File 7 was never opened in this session.
    EXPECT_EQ(send(*session, CmdRead, fileAndId(7, "R1")).status, SvError);
    EXPECT_EQ(lastError(*session), "Invalid file number");
}

// A refused write must leave the stored record untouched, here "old".
TEST_F(ServerSessionTest, RecordWithLineBreakIsRefusedAndTheStoredItemKept)
{
    auto session = connected();
    send(*session, CmdWrite, writePayload(1, "R1", "old"));
    const Reply reply = send(*session, CmdWrite, writePayload(1, "R1", "new\nline"));
    EXPECT_EQ(reply.status, SvOnError);
    EXPECT_NE(reply.payload.find("line break"), std::string::npos);
    EXPECT_EQ(send(*session, CmdRead, fileAndId(1, "R1")).payload, "old");
}

// Two sessions on the same shared state, so locks taken by one are seen by the other.
TEST_F(ServerSessionTest, LocksBetweenTwoSessions)
{
    auto a = connected();
    auto b = connected();
    send(*a, CmdWrite, writePayload(1, "R1", "data"));

    EXPECT_EQ(send(*a, CmdReadU, fileAndId(1, "R1")).status, SvOk);
    const Reply locked = send(*b, CmdReadU, fileAndId(1, "R1"));
    EXPECT_EQ(locked.status, SvLocked);
    // A refused lock reports the holder's user number in the reply value.
    EXPECT_EQ(locked.value, a->userNumber());
    EXPECT_EQ(send(*b, CmdReadL, fileAndId(1, "R1")).status, SvLocked);
    // A plain read takes no lock and so is not blocked.
    EXPECT_EQ(send(*b, CmdRead, fileAndId(1, "R1")).payload, "data");

    // WRITEU keeps the lock, RELEASE frees it.
    send(*a, CmdWriteU, writePayload(1, "R1", "data2"));
    EXPECT_EQ(send(*b, CmdReadU, fileAndId(1, "R1")).status, SvLocked);
    send(*a, CmdRelease, fileAndId(1, "R1"));
    EXPECT_EQ(send(*b, CmdReadU, fileAndId(1, "R1")).status, SvOk);

    // WRITE releases; a shared lock blocks an update lock.
    send(*b, CmdWrite, writePayload(1, "R1", "data3"));
    EXPECT_EQ(send(*a, CmdReadL, fileAndId(1, "R1")).status, SvOk);
    EXPECT_EQ(send(*b, CmdReadU, fileAndId(1, "R1")).status, SvLocked);
}

// The lock is kept even though the read reports the item missing, so a second session cannot take
// it.
TEST_F(ServerSessionTest, ReadUOfAMissingItemStillTakesTheLock)
{
    auto a = connected();
    auto b = connected();
    const Reply missing = send(*a, CmdReadU, fileAndId(1, "NEW"));
    EXPECT_EQ(missing.status, SvElse);
    EXPECT_EQ(missing.value, kStatusRecordNotFound);
    EXPECT_EQ(send(*b, CmdReadU, fileAndId(1, "NEW")).status, SvLocked);
}

// Destroying a session frees its locks: b then gets "not found" instead of "locked".
TEST_F(ServerSessionTest, LocksVanishWhenTheConnectionEnds)
{
    auto a = connected();
    auto b = connected();
    send(*a, CmdReadU, fileAndId(1, "R1"));
    send(*a, CmdReadU, fileAndId(1, "R2"));
    a.reset();
    EXPECT_EQ(send(*b, CmdReadU, fileAndId(1, "R1")).status, SvElse);
    EXPECT_EQ(send(*b, CmdReadU, fileAndId(1, "R2")).status, SvElse);
}

// An empty id releases the session's locks in file 1; file number 0 with an empty id releases all
// of b's, including the one its READU on the missing item took.
TEST_F(ServerSessionTest, ReleaseAllAndReleaseFile)
{
    auto a = connected();
    auto b = connected();
    send(*a, CmdReadU, fileAndId(1, "R1"));
    send(*a, CmdRelease, fileAndId(1, ""));
    EXPECT_EQ(send(*b, CmdReadU, fileAndId(1, "R1")).status, SvElse);
    send(*b, CmdRelease, fileAndId(0, ""));
    EXPECT_EQ(send(*a, CmdReadU, fileAndId(1, "R1")).status, SvElse);
}

// Written as C, A, B but read back in id order.
TEST_F(ServerSessionTest, SelectListsFromSelectAndExecute)
{
    auto session = connected();
    for (const char* id : {"C", "A", "B"})
        send(*session, CmdWrite, writePayload(1, id, "x"));
    const auto list = [](int n) { return PayloadWriter().int16(n).take(); };

    // Selects file 1 into list 2.
    send(*session, CmdSelect, PayloadWriter().int16(1).int16(2).take());
    EXPECT_EQ(send(*session, CmdReadNext, list(2)).payload, "A");
    // READLIST returns what is left of the list, joined by FE, and empties it, so the next
    // READNEXT finds nothing.
    EXPECT_EQ(send(*session, CmdReadList, list(2)).payload, "B\xFE" "C");
    EXPECT_EQ(send(*session, CmdReadNext, list(2)).status, SvElse);
    // 11 is refused as a list number.
    EXPECT_EQ(send(*session, CmdReadList, list(11)).status, SvError);

    // The value holds the number of ids selected, here 2 because of the sample limit; an empty
    // list reads back as an empty payload.
    const Reply selected = send(*session, CmdExecute, "SSELECT ITEMS SAMPLE 2");
    EXPECT_EQ(selected.status, SvOk);
    EXPECT_EQ(selected.value, 2);
    EXPECT_EQ(send(*session, CmdReadList, list(0)).payload, "A\xFE" "B");
    EXPECT_EQ(send(*session, CmdReadList, list(0)).payload, "");

    send(*session, CmdExecute, "SELECT ITEMS");
    send(*session, CmdClearSelect, list(0));
    EXPECT_EQ(send(*session, CmdReadNext, list(0)).status, SvElse);
}

// EXECUTE answers SvOk even for a bad verb; the value carries the count or -1 and the output lines
// come joined by FE, never by a newline.
TEST_F(ServerSessionTest, ExecuteAnswersOutputLinesAndReturnCodes)
{
    auto session = connected();
    send(*session, CmdWrite, writePayload(1, "A", "x"));
    send(*session, CmdWrite, writePayload(1, "B", "x"));
    const struct {
        const char* command;
        int value;
        const char* contains;
    } cases[] = {
        {"COUNT ITEMS", 2, "2 record(s) counted"},
        {"LIST ITEMS", 2, "\xFE" "A\xFE" "B\xFE"},
        {"WHO", 0, " DEMO"},
        {"DATE", 0, ", "},
        {"NOSUCHVERB X", -1, "Unrecognised verb: NOSUCHVERB"},
        {"COUNT NOFILE", -1, "File not found in VOC: NOFILE"},
        // The verb is read alone, as the first word of the whole split was.
        {"   COUNT ITEMS", 2, "2 record(s) counted"},
        {"'NO SUCH'VERB X Y", -1, "Unrecognised verb: NO SUCHVERB"},
        {"   ", 0, ""},
    };
    for (const auto& c : cases) {
        const Reply reply = send(*session, CmdExecute, c.command);
        EXPECT_EQ(reply.status, SvOk) << c.command;
        EXPECT_EQ(reply.value, c.value) << c.command;
        EXPECT_NE(reply.payload.find(c.contains), std::string::npos) << c.command << ": " << reply.payload;
        EXPECT_EQ(reply.payload.find('\n'), std::string::npos) << c.command;
    }
}

// The conversation observed on a real server: SV_PROMPT with the raw output
// so far, RESPOND for each answer, the rest in field-mark form at the end.
TEST_F(ServerSessionTest, CommandAsksAndTakesEachAnswerInTurn)
{
    // ASK.TEST asks twice: each prompt sends the raw output so far with newlines, and the final
    // output comes in FE form. Once it ends, RESPOND and ENDCOMMAND are errors; an ENDCOMMAND
    // during a prompt ends it with SvOk.
    auto session = connected();
    const struct {
        int command;
        const char* payload;
        int status;
        std::string reply;
    } steps[] = {
        {CmdExecute, "ASK.TEST", SvPrompt, "L1\nL2\n"},
        {CmdRespond, "x", SvPrompt, "A1:x\nA2\n"},
        {CmdRespond, "y", SvOk, "B1:y\xFE" "B2"},
        {CmdRespond, "z", SvError, ""},
        {CmdEndCommand, "", SvError, ""},
        {CmdExecute, "ASK.TEST", SvPrompt, "L1\nL2\n"},
        {CmdEndCommand, "", SvOk, ""},
        {CmdExecute, "DATE", SvOk, ""},
    };
    for (const auto& step : steps) {
        const Reply reply = send(*session, step.command, step.payload);
        EXPECT_EQ(reply.status, step.status) << step.command << " " << step.payload;
        // Output is compared unless the step succeeds with no expected text, as for DATE, whose
        // output varies.
        if (step.status != SvOk || !step.reply.empty())
            EXPECT_EQ(reply.payload, step.reply) << step.command << " " << step.payload;
    }
    // The text from the refused ENDCOMMAND is still the latest error after the later successful
    // requests.
    EXPECT_EQ(lastError(*session), "No command is waiting for input");
}

// A request other than an answer ends the waiting command and is refused;
// the session carries on.
TEST_F(ServerSessionTest, OtherRequestWhileAskingEndsTheCommand)
{
    // The READ ends the waiting command with an end-of-operation error but not the session; the
    // later RESPOND finds nothing waiting.
    auto session = connected();
    ASSERT_EQ(send(*session, CmdExecute, "ASK.TEST").status, SvPrompt);
    const Reply interrupted = send(*session, CmdRead, fileAndId(1, "A"));
    EXPECT_EQ(interrupted.status, SvOnError);
    EXPECT_NE(interrupted.payload.find("Unexpected message type"), std::string::npos) << interrupted.payload;
    EXPECT_EQ(send(*session, CmdRespond, "x").status, SvError);
    EXPECT_EQ(send(*session, CmdExecute, "WHO").status, SvOk);
    EXPECT_FALSE(session->finished());
}

// Each argument goes as a four-byte length then its padded bytes. The reply lists only changed
// arguments by their 1-based number: 1 became "ABC", 2 became "3", and 3 is left out.
TEST_F(ServerSessionTest, CallAnswersOnlyTheChangedArguments)
{
    auto session = connected();
    PayloadWriter request;
    request.shortString("TEST.SUB").int16(3);
    for (const std::string arg : {"abc", "x", "keep"})
        request.int32(int(arg.size())).padded(arg);
    const Reply reply = send(*session, CmdCall, request.data());
    ASSERT_EQ(reply.status, SvOk);
    const std::string expected = PayloadWriter().int16(1).int32(3).padded("ABC").int16(2).int32(1).padded("3").take();
    EXPECT_EQ(reply.payload, expected);

    // An unknown subroutine is refused but, unlike a malformed call, leaves the session open.
    const Reply unknown = send(*session, CmdCall, PayloadWriter().shortString("NO.SUCH").int16(0).take());
    EXPECT_EQ(unknown.status, SvOnError);
    EXPECT_FALSE(session->finished());
}

TEST_F(ServerSessionTest, QuitAnswersAndEnds)
{
    auto session = connected();
    EXPECT_EQ(send(*session, CmdQuit).status, SvOk);
    EXPECT_TRUE(session->finished());
}

} // namespace

namespace {

// Random packets after login: the session answers each with a well-formed
// reply or ends the connection, and never crashes.
TEST_F(ServerSessionTest, RandomRequestsNeverBreakTheSession)
{
    // Fixed seed, so every run sends the same sequence of codes and bytes.
    std::mt19937 random(20261212);
    for (int round = 0; round < 6; ++round) {
        auto session = connected();
        for (int i = 0; i < 150 && !session->finished(); ++i) {
            // Codes 0 to 49 and payloads of 0 to 39 random bytes; the values are drawn before the
            // skip so the sequence does not depend on which codes are skipped.
            const auto code = static_cast<std::int16_t>(random() % 50);
            std::string payload(random() % 40, '\0');
            for (char& byte : payload)
                byte = static_cast<char>(random() % 256);
            if (code == CmdReadLW || code == CmdReadUW || code == CmdLockRecord || code == CmdQuit)
                continue; // waits are covered elsewhere
            const std::string bytes = session->handle(Packet{code, 0, payload});
            PacketDecoder decoder(PacketDecoder::Kind::Response);
            decoder.feed(bytes);
            Packet reply;
            // Each answer must decode to exactly one complete packet with no bytes left over.
            ASSERT_EQ(decoder.next(reply), PacketDecoder::Result::Complete) << code;
            EXPECT_EQ(decoder.pending(), 0u);
        }
    }
}

} // namespace
