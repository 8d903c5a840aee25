/*
 * Tests drive a developer-server object built by MakeDeveloperServer for a database family, over a
 * ScriptedSession that answers each interface call from a queue of Reply values and records every
 * call it received. A RecordingInteraction stands in for the user by collecting messages and
 * handing out queued prompt answers. Most operations are a two-call conversation: the first call's
 * Params may ask for a prompt round, a read-only flag or a redirect, then a second call follows,
 * and status 4 repeats the pair. The fixture keeps a raw pointer to the session after ownership
 * passes to the server, so actions() and call(i) can read what the server sent.
 */
#include "developerserver.h"

#include "dynarray.h"
#include "makedeveloperserver.h"
#include "promptentry.h"
#include "recordinginteraction.h"
#include "scriptedsession.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Reply = ScriptedSession::Reply;

// A UniVerse server object over a scripted session, with the interface on.
class DeveloperServerTest : public ::testing::Test {
protected:
    // Ownership of the session moves to the server, so the raw pointer kept in session stays valid
    // only while server lives. The main form is the RecordingInteraction, which collects messages
    // and answers prompts from its queue.
    void SetUp() override
    {
        auto owned = std::make_unique<ScriptedSession>(dbUniVerse);
        session = owned.get();
        server = MakeDeveloperServer(dbUniVerse);
        server->setSession(std::move(owned));
        server->setMainForm(&ui);
    }

    // Scripts an initialisation whose first call returns Params "1" and whose second call
    // succeeds. It then clears the recorded calls, so call(0) in a test is the first call of the
    // operation under test. The redirect loop calls it once per case to start afresh.
    void connectWithInterface()
    {
        session->replies = { { 0, "1" }, { 0 } };
        ASSERT_TRUE(server->doConnected());
        ASSERT_TRUE(server->usesInterface());
        session->interfaceCalls.clear();
    }

    // Lists the action number of each recorded call in order. The layout table shows which pair
    // belongs to which operation, for instance 11 and 12 for a build.
    QList<int> actions() const
    {
        QList<int> result;
        for (const auto& call : session->interfaceCalls)
            result.append(call.action);
        return result;
    }

    const ScriptedSession::InterfaceCall& call(int i) const { return session->interfaceCalls.at(i); }

    RecordingInteraction ui;
    ScriptedSession* session = nullptr;
    std::unique_ptr<TCustomDeveloperServer> server;
};

// ---- CallInterface ----

struct StatusCase {
    const char* name;
    Reply reply;
    // expected is what CallInterface must return; messageShown says whether the reply's message
    // reaches the user.
    int expected;
    bool messageShown;
};

class CallInterfaceStatus : public DeveloperServerTest, public ::testing::WithParamInterface<StatusCase> { };

// One call to action 11 is made with one scripted reply. Status 0 returns 0 and keeps its message
// quiet, while status 2 also returns 0 but shows the message. Statuses 1 and 3 are returned as
// they are and shown, even when the message is empty. A call that cannot be made returns 99
// silently.
TEST_P(CallInterfaceStatus, MapsStatusAndShowsMessage)
{
    const StatusCase& c = GetParam();
    session->replies = { c.reply };
    QString params, outData, errText;
    EXPECT_EQ(server->CallInterface(11, "in", params, outData, errText), c.expected);
    EXPECT_EQ(ui.messages.size(), c.messageShown ? 1 : 0);
    if (c.messageShown) {
        EXPECT_EQ(ui.messages.first(), c.reply.message);
    }
    // errText is compared only when the call could be made.
    if (!c.reply.callFails) {
        EXPECT_EQ(errText, c.reply.message); // the status field is stripped
    }
    EXPECT_EQ(call(0).subr, "larkspan_interface");
}

const StatusCase statusCases[] = {
    { "SuccessKeepsMessageQuiet", { 0, "", "", "all fine" }, 0, false },
    { "SuccessWithMessage", { 2, "", "", "compiled with warnings" }, 0, true },
    { "FailureShowsMessage", { 1, "", "", "item is checked out" }, 1, true },
    { "FailureShowsEvenEmptyMessage", { 3, "", "", "" }, 3, true },
    { "CallFailsSilently", Reply::notCallable(), 99, false },
};

// Each case's name becomes the test name, so each status shows up as its own test.
INSTANTIATE_TEST_SUITE_P(Statuses, CallInterfaceStatus, ::testing::ValuesIn(statusCases),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Initialisation ----

TEST_F(DeveloperServerTest, InitWithoutSubroutineWorksWithoutInterface)
{
    // When the interface subroutine cannot be called, connecting still succeeds after the single
    // action-1 call, and the server works without the interface.
    session->replies = { Reply::notCallable() };
    EXPECT_TRUE(server->doConnected());
    EXPECT_FALSE(server->usesInterface());
    EXPECT_EQ(actions(), QList<int>({ 1 }));
}

TEST_F(DeveloperServerTest, InitGoOnSendsLoneFieldMark)
{
    // Params "1" from the first call lets the second call, action 2, go on. The first call sends
    // empty data and the second a single field mark.
    session->replies = { { 0, "1" }, { 0 } };
    EXPECT_TRUE(server->doConnected());
    EXPECT_TRUE(server->usesInterface());
    EXPECT_EQ(actions(), QList<int>({ 1, 2 }));
    EXPECT_EQ(call(0).inData, "");
    EXPECT_EQ(call(1).inData, QString(FieldMark));
    EXPECT_EQ(call(1).params, "1"); // Params left by the first call
}

TEST_F(DeveloperServerTest, InitWithUnknownReplyTurnsInterfaceOff)
{
    // An empty Params answer is neither of the known values, so apiInit returns 99 and the
    // interface is switched off after one call.
    session->replies = { { 0, "" } };
    EXPECT_EQ(server->apiInit(), 99);
    EXPECT_FALSE(server->usesInterface());
    EXPECT_EQ(actions(), QList<int>({ 1 }));
}

TEST_F(DeveloperServerTest, InitStatusFiveAbandonsConnection)
{
    // Status 5 from the first call abandons the connection: doConnected fails, the reply's message
    // is shown and no second call is made.
    session->replies = { { 5, "", "", "not licensed" } };
    EXPECT_FALSE(server->doConnected());
    EXPECT_EQ(ui.messages, QStringList({ "not licensed" }));
    EXPECT_EQ(actions(), QList<int>({ 1 }));
}

TEST_F(DeveloperServerTest, InitPromptRoundSendsAnswers)
{
    // Params "2" asks for a prompt round described by the returned data. The prompt's choice list
    // A,B reaches the user, and the answer "A" goes back behind the prompt's name PROJ in the
    // second call.
    session->replies = { { 0, "2", marks("PROJ^Project^1^^^A,B") }, { 0 } };
    ui.promptAnswers = { QStringList({ "A" }) };
    EXPECT_EQ(server->apiInit(), 0);
    EXPECT_EQ(call(1).inData, marks("PROJ^A"));
    ASSERT_EQ(ui.promptRounds.size(), 1);
    EXPECT_EQ(ui.promptRounds.first().first().List, "A,B");
}

TEST_F(DeveloperServerTest, InitPromptCancelledEndsWithOne)
{
    // No answer is queued, so the prompt round ends cancelled: apiInit returns 1 and the second
    // call is never made.
    session->replies = { { 0, "2", marks("PROJ^Project") } };
    EXPECT_EQ(server->apiInit(), 1);
    EXPECT_EQ(actions(), QList<int>({ 1 }));
}

// ---- Conversations ----

TEST_F(DeveloperServerTest, BuildRepeatsWhileStatusFour)
{
    connectWithInterface();
    // Three passes are scripted. The first asks for the VER prompt, and its second call answers 4.
    // The second pass answers 4 again without a prompt. The third ends with status 0, the listing
    // and NEWREC.
    session->replies = {
        { 0, "2", marks("VER^Version^1^^1^") },
        { 4, "", "", "busy" },
        { 0, "" },
        { 4, "", "", "busy" },
        { 0, "" },
        { 0, marks("Compiling^Done"), "NEWREC" },
    };
    ui.promptAnswers = { QStringList({ "7" }) };
    QString record = "REC";
    QString text;
    EXPECT_EQ(server->apiBuild("BP", "PROG", record, text), 0);

    EXPECT_EQ(actions(), QList<int>({ 11, 12, 11, 12, 11, 12 }));
    EXPECT_EQ(ui.promptRounds.size(), 1);
    // Second calls 1, 3 and 5 all carry the answer 7 given in the first pass's only prompt round.
    for (int second : { 1, 3, 5 })
        EXPECT_EQ(call(second).inData, marks("VER^7^BP^PROG")) << "second call " << second;
    // First calls send no prompt data and the record as it was before the build.
    for (int first : { 0, 2, 4 }) {
        EXPECT_EQ(call(first).inData, marks("^^BP^PROG")) << "first call " << first;
        EXPECT_EQ(call(first).outData, "REC") << "first call " << first;
    }
    EXPECT_EQ(call(1).outData, "REC");
    EXPECT_EQ(call(1).params, ""); // Params emptied for the second call
    EXPECT_EQ(call(2).errText, "busy"); // the previous message travels on
    // The record and the listing are taken only from the final successful second call.
    EXPECT_EQ(record, "NEWREC");
    EXPECT_EQ(text, marks("Compiling^Done"));
}

struct FirstCallEndCase {
    const char* name;
    Reply reply;
};

class FirstCallEnds : public DeveloperServerTest, public ::testing::WithParamInterface<FirstCallEndCase> { };

TEST_P(FirstCallEnds, WithoutSecondCall)
{
    connectWithInterface();
    session->replies = { GetParam().reply };
    QString record = "REC", text;
    // A call that cannot be made yields 99; otherwise the first call's own status comes back. In
    // every case no second call follows and the record is left as it was.
    const int expected = GetParam().reply.callFails ? 99 : GetParam().reply.status;
    EXPECT_EQ(server->apiCatalog("BP", "PROG", record, text), expected);
    EXPECT_EQ(actions(), QList<int>({ 13 }));
    EXPECT_EQ(record, "REC");
}

const FirstCallEndCase firstCallEnds[] = {
    { "Abandon", { 5, "", "", "no" } },
    { "Refused", { 3, "", "", "checked out" } },
    { "NotCallable", Reply::notCallable() },
};

INSTANTIATE_TEST_SUITE_P(Statuses, FirstCallEnds, ::testing::ValuesIn(firstCallEnds),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeveloperServerTest, PromptCancelEndsWithOneAfterFirstCall)
{
    connectWithInterface();
    // No answer is queued for the prompt round the first call asks for, so apiBuild returns 1
    // after a single call.
    session->replies = { { 0, "2", marks("A^Name") } };
    QString record, text;
    EXPECT_EQ(server->apiBuild("BP", "X", record, text), 1);
    EXPECT_EQ(actions(), QList<int>({ 11 }));
}

// A server that keeps answering 4 repeats the operation; cancelling the prompt
// of a later round still ends it there.
TEST_F(DeveloperServerTest, PromptCancelEndsRepeatingConversation)
{
    connectWithInterface();
    session->replies = {
        { 0, "2", marks("VER^Version") },
        { 4, "", "", "busy" },
        { 0, "2", marks("VER^Version") },
        { 4, "", "", "busy" },
    };
    // The first round is answered with 7 and the second is cancelled with nullopt. The
    // conversation therefore stops after the first call of the second pass: 11, 12, 11.
    ui.promptAnswers = { QStringList({ "7" }), std::nullopt };
    QString record, text;
    EXPECT_EQ(server->apiBuild("BP", "X", record, text), 1);
    EXPECT_EQ(actions(), QList<int>({ 11, 12, 11 }));
    EXPECT_EQ(ui.promptRounds.size(), 2);
}

TEST_F(DeveloperServerTest, ReadMadeReadOnlyBySecondCall)
{
    connectWithInterface();
    // Params "3" from the second call marks the record read-only: readOnly turns true, the lock
    // flag false, and the second call's data becomes the record. The first request holds the file,
    // the item and three zero fields.
    session->replies = { { 0, "" }, { 0, "3", "LINE1" } };
    QString record;
    bool readOnly = false, locked = true;
    EXPECT_EQ(server->apiRead("BP", "PROG", record, readOnly, locked), 0);
    EXPECT_TRUE(readOnly);
    EXPECT_FALSE(locked);
    EXPECT_EQ(record, "LINE1");
    EXPECT_EQ(call(0).inData, marks("^^BP^PROG^0^0^0"));
}

TEST_F(DeveloperServerTest, ReadMadeReadOnlyByFirstCallCarriesFlag)
{
    connectWithInterface();
    session->replies = { { 0, "3" }, { 0, "", "TEXT" } };
    QString record;
    bool readOnly = false, locked = true;
    // This overload passes two extra flags, true and false, before the out flags. With the first
    // call already answering "3", two of the second request's flag fields become -1, and the
    // record still ends read-only and unlocked.
    EXPECT_EQ(server->apiRead("BP", "PROG", record, true, false, readOnly, locked), 0);
    EXPECT_EQ(call(1).inData, marks("^^BP^PROG^-1^0^-1"));
    EXPECT_TRUE(readOnly);
    EXPECT_FALSE(locked);
}

TEST_F(DeveloperServerTest, ReadForUpdateStaysLocked)
{
    connectWithInterface();
    // With no read-only answer from either call, the record stays open for update and locked.
    session->replies = { { 0, "" }, { 0, "", "TEXT" } };
    QString record;
    bool readOnly = false, locked = false;
    EXPECT_EQ(server->apiRead("BP", "PROG", record, readOnly, locked), 0);
    EXPECT_FALSE(readOnly);
    EXPECT_TRUE(locked);
}

TEST_F(DeveloperServerTest, SaveRedirectedByServer)
{
    connectWithInterface();
    // Params "4" with a new file and item redirects the save. The second call names the new target
    // and still sends the body, and the new names are written back to the caller's file and item.
    session->replies = { { 0, "4", marks("NEWFILE^NEWITEM") }, { 0, "", "SAVED" } };
    QString file = "BP", item = "PROG", record = "BODY";
    bool readOnly = false, locked = true;
    EXPECT_EQ(server->apiSave(file, item, record, readOnly, locked), 0);
    EXPECT_EQ(file, "NEWFILE");
    EXPECT_EQ(item, "NEWITEM");
    EXPECT_EQ(call(0).inData, marks("^^BP^PROG^0"));
    EXPECT_EQ(call(1).inData, marks("^^NEWFILE^NEWITEM^0"));
    EXPECT_EQ(call(1).outData, "BODY");
    EXPECT_EQ(record, "SAVED");
}

// A redirect naming no file or no item would save under an empty name.
TEST_F(DeveloperServerTest, SaveRedirectNeedsBothNames)
{
    struct Case {
        const char* outData;
        const char* file;
        const char* item;
    };
    // Only a redirect that gives both a file and an item is followed. Empty data, a file alone or
    // an item alone leave BP and PROG in place, and the second call is built from whichever names
    // were kept.
    for (const Case& c : { Case { "NEWFILE^NEWITEM", "NEWFILE", "NEWITEM" }, Case { "", "BP", "PROG" },
             Case { "NEWFILE", "BP", "PROG" }, Case { "^NEWITEM", "BP", "PROG" } }) {
        connectWithInterface();
        session->replies = { { 0, "4", marks(c.outData) }, { 0, "", "SAVED" } };
        QString file = "BP", item = "PROG", record = "BODY";
        bool readOnly = false, locked = true;
        EXPECT_EQ(server->apiSave(file, item, record, readOnly, locked), 0) << c.outData;
        EXPECT_EQ(file, c.file) << c.outData;
        EXPECT_EQ(item, c.item) << c.outData;
        EXPECT_EQ(call(1).inData, marks(QStringLiteral("^^%1^%2^0").arg(c.file, c.item))) << c.outData;
    }
}

// A server that answers "repeat" to every pass without asking anything
// must not hold the program in a loop; passes with a prompt round can be
// cancelled by the user and do not count.
TEST_F(DeveloperServerTest, EndlessRepeatWithoutPromptsStops)
{
    connectWithInterface();
    for (int pass = 0; pass < 50; ++pass)
        session->replies << Reply { 0 } << Reply { 4, "", "", "busy" };
    QString record = "REC";
    QString text;
    // The server stops after ten passes: 20 calls are made, the last status 4 is returned and the
    // record is untouched. Of the eleven messages, the last is the notice that the repeat was
    // stopped.
    EXPECT_EQ(server->apiBuild("BP", "PROG", record, text), 4);
    EXPECT_EQ(actions().size(), 20);
    EXPECT_EQ(record, "REC");
    EXPECT_EQ(ui.messages.size(), 11);
    EXPECT_EQ(ui.messages.last(), "The server kept asking to repeat the operation; it was stopped");
}

TEST_F(DeveloperServerTest, RepeatsAfterPromptRoundsAreNotCounted)
{
    connectWithInterface();
    for (int pass = 0; pass < 12; ++pass)
        session->replies << Reply { 0, "2", marks("VER^Version^1^^1^") } << Reply { 4, "", "", "again" };
    session->replies << Reply { 0 } << Reply { 0, "", "NEWREC" };
    for (int pass = 0; pass < 12; ++pass)
        ui.promptAnswers.append(QStringList({ "7" }));
    QString record = "REC";
    QString text;
    EXPECT_EQ(server->apiBuild("BP", "PROG", record, text), 0);
    EXPECT_EQ(actions().size(), 26);
    EXPECT_EQ(record, "NEWREC");
}

TEST_F(DeveloperServerTest, FailedSaveKeepsRecord)
{
    connectWithInterface();
    // A failing second call keeps the caller's record even though its reply carries other data,
    // and its message is shown.
    session->replies = { { 0, "" }, { 1, "", "GARBAGE", "cannot save" } };
    QString file = "BP", item = "PROG", record = "BODY";
    bool readOnly = false, locked = true;
    EXPECT_EQ(server->apiSave(file, item, record, readOnly, locked), 1);
    EXPECT_EQ(record, "BODY");
    EXPECT_EQ(ui.messages, QStringList({ "cannot save" }));
}

TEST_F(DeveloperServerTest, ReleaseWhileClosingFlagsFirstCallOnly)
{
    connectWithInterface();
    // Closing flags only the first request, with a trailing 1. The second call gets the Params the
    // first call left, but empty OutData on the first pass, although the first call returned O1.
    session->replies = { { 0, "P1", "O1" }, { 0 } };
    EXPECT_EQ(server->apiRelease("BP", "PROG", true), 0);
    EXPECT_EQ(actions(), QList<int>({ 21, 10 }));
    EXPECT_EQ(call(0).inData, marks("^^BP^PROG^1"));
    EXPECT_EQ(call(1).inData, marks("^^BP^PROG"));
    EXPECT_EQ(call(1).params, "P1"); // left by the first call
    EXPECT_EQ(call(1).outData, ""); // empty on the first pass
}

TEST_F(DeveloperServerTest, ReleaseRepeatSendsPreviousSecondCallData)
{
    connectWithInterface();
    // The first pass's second call answers 4 with O2. On the repeat both calls are given O2, the
    // data of the previous second call, rather than O3 from the repeat's first call.
    session->replies = { { 0, "", "O1" }, { 4, "", "O2" }, { 0, "", "O3" }, { 0 } };
    EXPECT_EQ(server->apiRelease("BP", "PROG", false), 0);
    EXPECT_EQ(call(0).inData, marks("^^BP^PROG"));
    EXPECT_EQ(call(2).outData, "O2");
    EXPECT_EQ(call(3).outData, "O2"); // not what the first call of this pass left
}

// What each operation sends: actions, requests and the carried strings on a
// repeated pass. The script answers every call with Params "P" and OutData
// "O" and asks for one repetition.
struct LayoutCase {
    const char* name;
    // Performs one operation on the server and returns its status.
    std::function<int(TCustomDeveloperServer&)> run;
    // Action numbers of the first and second call of each pass.
    int firstAction;
    int secondAction;
    const char* firstInData;
    const char* secondInData;
    // sent on the second pass: first call Params, OutData; second call Params, OutData
    const char* repeatFirstParams;
    const char* repeatFirstOut;
    const char* repeatSecondParams;
    const char* repeatSecondOut;
};

class OperationLayout : public DeveloperServerTest, public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(OperationLayout, SendsRequestsAndCarriesStrings)
{
    const LayoutCase& c = GetParam();
    connectWithInterface();
    // Every reply carries Params P and OutData O, and the second reply's status 4 makes exactly
    // one more pass, so four calls are made.
    session->replies = { { 0, "P", "O" }, { 4, "P", "O" }, { 0, "P", "O" }, { 0, "P", "O" } };
    EXPECT_EQ(c.run(*server), 0);
    ASSERT_EQ(actions(), QList<int>({ c.firstAction, c.secondAction, c.firstAction, c.secondAction }));
    EXPECT_EQ(call(0).inData, marks(c.firstInData));
    EXPECT_EQ(call(1).inData, marks(c.secondInData));
    // Each operation's first call starts with empty Params.
    EXPECT_EQ(call(0).params, "");
    EXPECT_EQ(call(2).params, c.repeatFirstParams);
    EXPECT_EQ(call(2).outData, c.repeatFirstOut);
    EXPECT_EQ(call(3).params, c.repeatSecondParams);
    EXPECT_EQ(call(3).outData, c.repeatSecondOut);
}

// On the repeated pass every operation but VersionGet gives its first call back the P it returned,
// and Release alone hands its second call both P and O again. Build and Catalog send the record in
// place of O, and Save and SaveAs pass the record to the second call. Properties sends no OutData
// on its first call, and Read and Properties leave both second-call strings empty.
const LayoutCase layouts[] = {
    { "Read",
        [](auto& s) {
            QString r;
            bool ro = false, lk = false;
            return s.apiRead("F", "I", r, ro, lk);
        },
        5, 6, "^^F^I^0^0^0", "^^F^I^0^0^0", "P", "O", "", "" },
    { "Save",
        [](auto& s) {
            QString f = "F", i = "I", r = "REC";
            bool ro = false, lk = true;
            return s.apiSave(f, i, r, ro, lk);
        },
        7, 9, "^^F^I^0", "^^F^I^0", "P", "O", "", "REC" },
    { "SaveAs",
        [](auto& s) {
            QString r = "REC";
            bool ro = false, lk = true;
            return s.apiSaveAs("NF", "NI", "F", "I", r, ro, lk);
        },
        7, 9, "^^NF^NI^F^I", "^^NF^NI^F^I", "P", "O", "", "REC" },
    { "Release", [](auto& s) { return s.apiRelease("F", "I", false); }, 21, 10, "^^F^I", "^^F^I", "P", "O",
        "P", "O" },
    { "Build",
        [](auto& s) {
            QString r = "REC", t;
            return s.apiBuild("F", "I", r, t);
        },
        11, 12, "^^F^I", "^^F^I", "P", "REC", "", "REC" },
    { "Catalog",
        [](auto& s) {
            QString r = "REC", t;
            return s.apiCatalog("F", "I", r, t);
        },
        13, 14, "^^F^I", "^^F^I", "P", "REC", "", "REC" },
    { "Properties",
        [](auto& s) {
            QString p;
            return s.apiProperties("F", "I", p);
        },
        19, 20, "^^F^I", "^^F^I", "P", "", "", "" },
    { "VersionGet",
        [](auto& s) {
            QString r;
            return s.apiVersionGet("F", "I", "3", r);
        },
        15, 16, "^^F^I^3", "^^F^I^3", "", "O", "", "O" },
    { "VersionHist",
        [](auto& s) {
            QString h;
            return s.apiVersionHist("F", "I", h);
        },
        17, 18, "^^F^I", "^^F^I", "P", "O", "", "O" },
};

INSTANTIATE_TEST_SUITE_P(Operations, OperationLayout, ::testing::ValuesIn(layouts),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeveloperServerTest, ResultsTakenBackOnSuccess)
{
    connectWithInterface();
    // Each of the three operations is a plain pair. Only the second reply's data is taken back, as
    // the version, the history or the properties.
    session->replies
        = { { 0 }, { 0, "", "V3TEXT" }, { 0 }, { 0, "", marks("H1^H2") }, { 0 }, { 0, "", "PROPS" } };
    QString version, history, properties;
    EXPECT_EQ(server->apiVersionGet("BP", "X", "3", version), 0);
    EXPECT_EQ(server->apiVersionHist("BP", "X", history), 0);
    EXPECT_EQ(server->apiProperties("BP", "X", properties), 0);
    EXPECT_EQ(version, "V3TEXT");
    EXPECT_EQ(history, marks("H1^H2"));
    EXPECT_EQ(properties, "PROPS");
}

// ---- Session ownership and title ----

struct WatchedSession : ScriptedSession {
    explicit WatchedSession(bool& freed)
        : freed(freed)
    {
    }
    // Sets the caller's flag when destroyed, so a test can see when the server frees a session;
    // the flag must outlive the session.
    ~WatchedSession() override { freed = true; }
    bool& freed;
};

TEST(DeveloperServerSession, SettingSessionFreesTheOldOne)
{
    bool firstFreed = false, secondFreed = false;
    // Replacing the session destroys the first one at once. The second lives until the server
    // itself is destroyed.
    auto server = MakeDeveloperServer(dbOpenQM);
    server->setSession(std::make_unique<WatchedSession>(firstFreed));
    server->setSession(std::make_unique<WatchedSession>(secondFreed));
    EXPECT_TRUE(firstFreed);
    EXPECT_FALSE(secondFreed);
    server.reset();
    EXPECT_TRUE(secondFreed);
}

TEST(DeveloperServerTitle, BaseAndD3)
{
    auto uv = MakeDeveloperServer(dbUniVerse);
    // The dbUniVerse title is the account path, then " on ", then the host. The dbD3 title is a
    // single name, and here host and account are the same.
    uv->setSession(std::make_unique<ScriptedSession>(dbUniVerse, "srv1", "C:\\acc\\DEV"));
    EXPECT_EQ(uv->Title(), "C:\\acc\\DEV on srv1");

    auto d3 = MakeDeveloperServer(dbD3);
    d3->setSession(std::make_unique<ScriptedSession>(dbD3, "d3host", "d3host"));
    EXPECT_EQ(d3->Title(), "d3host");
}

TEST(DeveloperServerFamilies, CapabilitiesAndFactory)
{
    struct Row {
        int family;
        bool modern, legacy, phrases;
    };
    // Expected flags per family: only dbD3 lacks modern dictionaries and phrases, and only
    // dbUniData lacks legacy dictionaries.
    const Row rows[] = { { dbUniVerse, true, true, true }, { dbUniData, true, false, true },
        { dbJBase, true, true, true }, { dbOpenQM, true, true, true }, { dbD3, false, true, false } };
    for (const Row& row : rows) {
        auto server = MakeDeveloperServer(row.family);
        ASSERT_TRUE(server) << row.family;
        EXPECT_EQ(server->hasModernDicts(), row.modern) << row.family;
        EXPECT_EQ(server->hasLegacyDicts(), row.legacy) << row.family;
        EXPECT_EQ(server->hasPhrases(), row.phrases) << row.family;
    }
    // Numbers that are not known families give no server.
    EXPECT_FALSE(MakeDeveloperServer(5));
    EXPECT_FALSE(MakeDeveloperServer(-1));
}

TEST(DeveloperServerFamilies, D3NeverCallsInterface)
{
    auto server = MakeDeveloperServer(dbD3);
    auto owned = std::make_unique<ScriptedSession>(dbD3);
    ScriptedSession* session = owned.get();
    server->setSession(std::move(owned));
    // Status 5 would abandon the connection if the interface were called. A successful connect
    // with an empty call list therefore shows that the dbD3 server never calls it.
    session->replies = { { 5 } };
    EXPECT_TRUE(server->doConnected());
    EXPECT_FALSE(server->usesInterface());
    EXPECT_TRUE(session->interfaceCalls.isEmpty());
}

} // namespace
