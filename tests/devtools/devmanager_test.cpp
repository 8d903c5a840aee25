/*
 * Tests drive TDevManager, created from a settings file and connected with Init to a
 * ScriptedSession that records each call and a RecordingInteraction that collects what the user is
 * shown. The manager picks one of three routes for opening, saving, releasing and building items:
 * plain session calls, handler subroutines named in the account's settings section, or the
 * development interface when initialisation turned it on. Text for the output pane goes through
 * OnOutput, messages for the user go to the interaction, and LastError keeps the reason for the
 * latest failure. Further cases cover lists, dictionaries, snippets, a lost connection with
 * reconnect, and saves checked against the server's copy.
 */
#include "devmanager.h"

#include "accountsettings.h"
#include "developerserver.h"
#include "dictionaryitem.h"
#include "dynarray.h"
#include "promptentry.h"
#include "recordinginteraction.h"
#include "scriptedsession.h"
#include "settings.h"
#include "snippets.h"
#include "sourcefiles.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include <functional>

namespace {

using Reply = ScriptedSession::Reply;
using HandlerReply = ScriptedSession::HandlerReply;

// A development manager connected to a scripted session. The settings file
// lives in a fresh folder; `accountKeys` go into the account's section.
class DevManagerTest : public ::testing::Test {
protected:
    // The settings name a snippet file inside the temporary folder and a section for the session's
    // host and account, srv1 DEV, which is where accountKeys land. Calling connect again writes a
    // new file and replaces the manager, while output keeps growing.
    void connect(int family = dbUniVerse, const QString& accountKeys = {}, bool withInterface = false)
    {
        const QString ini = QStringLiteral("[General]\nSnippetFile=") + dir.file("snippets.xml")
            + QStringLiteral("\n[srv1 DEV]\n") + accountKeys;
        settingsFile = dir.write("torvane.ini", ini.toUtf8());
        manager = std::make_unique<TDevManager>(settingsFile);
        manager->OnOutput = [this](const QString& text) { output.append(text); };
        auto owned = std::make_unique<ScriptedSession>(family);
        session = owned.get();
        // Only these two files open in the scripted session; opening any other fails.
        session->openableFiles = { "BP", "DICT CUST" };
        if (withInterface)
            session->replies = { Reply(0, "1"), Reply(0) };
        ASSERT_TRUE(manager->Init(std::move(owned), &ui));
        ASSERT_EQ(manager->Server()->usesInterface(), withInterface);
        // Logs and interface calls made during Init are cleared, so each test sees only its own
        // traffic.
        session->log.clear();
        session->interfaceCalls.clear();
    }

    // The output messages, one text each: the pane that shows them adds the time.
    QStringList messagesOut() const { return output; }

    TempDir dir;
    QString settingsFile;
    RecordingInteraction ui;
    std::unique_ptr<TDevManager> manager;
    // Points into the session the manager owns, and is valid until the next connect or Init
    // replaces it.
    ScriptedSession* session = nullptr;
    QStringList output;
};

// ---- Connection ----

TEST_F(DevManagerTest, InitLoadsAccountSettingsOfSessionHostAndAccount)
{
    // The BuildCommand key in the srv1 DEV section is read back as written.
    connect(dbUniVerse, "BuildCommand=BASIC %f %i\n");
    EXPECT_TRUE(manager->Connected());
    EXPECT_EQ(manager->AccountSettings().Host, "srv1");
    EXPECT_EQ(manager->AccountSettings().Account, "DEV");
    EXPECT_EQ(manager->AccountSettings().BuildCommand, "BASIC %f %i");
    EXPECT_FALSE(manager->HasServer());
}

TEST_F(DevManagerTest, InitRefusesUnknownFamily)
{
    TDevManager unknown(dir.file("torvane.ini"));
    // Family 7 has no server object, so Init fails and the manager stays disconnected.
    EXPECT_FALSE(unknown.Init(std::make_unique<ScriptedSession>(7), &ui));
    EXPECT_FALSE(unknown.Connected());
}

TEST_F(DevManagerTest, InitAbandonedByServer)
{
    TDevManager abandoned(dir.file("torvane.ini"));
    auto owned = std::make_unique<ScriptedSession>(dbOpenQM);
    // Status 5 from the server at initialisation abandons Init, and its message reaches the user.
    owned->replies = { Reply(5, "", "", "account closed") };
    EXPECT_FALSE(abandoned.Init(std::move(owned), &ui));
    EXPECT_FALSE(abandoned.Connected());
    EXPECT_EQ(ui.messages, QStringList({ "account closed" }));
}

TEST_F(DevManagerTest, DamagedSnippetFileIsReportedOnceOnConnect)
{
    dir.write("snippets.xml", "<snippets><folder name=\"F\"><snippet title=\"t\">kept</snippet><snippet");
    connect();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(
        ui.messages[0].contains(QDir::toNativeSeparators(dir.file("snippets.xml")) + " is damaged at line 1"))
        << ui.messages[0].toStdString();
    EXPECT_EQ(manager->Snippets().snippetsOf("F").size(), 1);
}

TEST_F(DevManagerTest, ConnectingAgainAddsNoSnippetTwiceAndASaveWritesEachOnce)
{
    dir.write("snippets.xml",
        "<snippets><folder name=\"F\"><snippet title=\"t\">one</snippet></folder></snippets>");
    connect();
    // Two more Init calls must not load the file's snippet again.
    for (int again = 0; again < 2; ++again)
        ASSERT_TRUE(manager->Init(std::make_unique<ScriptedSession>(dbUniVerse), &ui));
    ASSERT_EQ(manager->Snippets().snippetsOf("F").size(), 1);
    manager->Snippets().addSnippet("F", std::make_unique<TSnippet>(QString(), "two"));
    // Saving and reading back yields each snippet once, the old one first.
    ASSERT_TRUE(manager->Snippets().save(dir.file("snippets.xml")));
    TSnippets reread;
    ASSERT_TRUE(reread.load(dir.file("snippets.xml")));
    QStringList contents;
    for (const TSnippet* snippet : reread.snippetsOf("F"))
        contents << snippet->content();
    EXPECT_EQ(contents, QStringList({ "one", "two" }));
}

TEST_F(DevManagerTest, OutputTextIsOneMessage)
{
    connect();
    manager->OutputText("hello");
    EXPECT_EQ(messagesOut(), QStringList({ "hello" }));
    // With OnOutput cleared, OutputText has nowhere to send the text and simply returns.
    manager->OnOutput = nullptr;
    manager->OutputText("nobody listens"); // nothing happens
}

TEST_F(DevManagerTest, CheckServerAsksTrovaServer)
{
    connect();
    // CheckServer is false until an execute result for trova.server is scripted. The log shows
    // that the question went through CallStdEx.
    EXPECT_FALSE(manager->CheckServer());
    session->executeResults.insert("trova.server", "yes");
    EXPECT_TRUE(manager->CheckServer());
    EXPECT_EQ(session->log.last(), "CallStdEx trova.server 1");
}

// ---- Plain route ----

TEST_F(DevManagerTest, PlainOpenOfMissingItemIsEmptyForUpdate)
{
    connect();
    QString record = "stale";
    int fileNumber = -1;
    // A missing item opens for update as an empty record. The stale text is cleared, fileNumber
    // becomes the session's number for BP (0 here), the read asks for a lock and no message is
    // shown.
    EXPECT_EQ(manager->OpenItem("BP", "NEW", record, fileNumber, true), orUpdate);
    EXPECT_TRUE(record.isEmpty());
    EXPECT_EQ(fileNumber, 0);
    EXPECT_EQ(session->log, QStringList({ "OpenFile BP", "Read BP NEW lock" }));
    EXPECT_TRUE(ui.messages.isEmpty());
}

// A read that fails for a reason other than a missing item must not open an
// empty record for update: saving it would overwrite the item on the server.
// Save As onto such a target writes nothing either.
TEST_F(DevManagerTest, PlainOpenOfUnreadableItemDoesNotOpen)
{
    connect();
    session->records.insert("BP/PROG", "CODE");
    session->readErrors.insert("BP/PROG", "Connection reset by peer");
    QString record = "stale";
    int fileNumber = -1;
    EXPECT_EQ(manager->OpenItem("BP", "PROG", record, fileNumber, true), orNotOpened);
    EXPECT_TRUE(record.isEmpty());
    // Nor does it open for viewing, as if the item were empty.
    EXPECT_EQ(manager->OpenItemReadOnly("BP", "PROG", record, fileNumber), orNotOpened);
    // The same read failure is reported once for each call.
    EXPECT_EQ(ui.messages,
        QStringList(
            { "Cannot read PROG: Connection reset by peer", "Cannot read PROG: Connection reset by peer" }));

    int saveNumber = 5;
    QString file = "BP", item = "PROG", body = "EMPTY";
    // saveItemAs onto the unreadable item fails. It leaves the file number at 5, keeps the
    // server's CODE and sends no Write.
    EXPECT_FALSE(manager->saveItemAs(saveNumber, "BP", "OLD", file, item, body));
    EXPECT_EQ(saveNumber, 5);
    EXPECT_EQ(session->records.value("BP/PROG"), "CODE");
    EXPECT_FALSE(session->log.filter("Write").size() > 0);
}

TEST_F(DevManagerTest, PlainOpenOfLockedItemIsReadOnlyWithMessage)
{
    connect();
    session->records.insert("BP/PROG", "CODE");
    session->lockedBy.insert("BP/PROG", "42");
    QString record;
    int fileNumber = -1;
    // A lock held by user 42 turns an update open into a read-only one, with the record and a
    // message naming the holder.
    EXPECT_EQ(manager->OpenItem("BP", "PROG", record, fileNumber, true), orReadOnly);
    EXPECT_EQ(record, "CODE");
    EXPECT_EQ(ui.messages, QStringList({ "This record is locked by user 42. Opening Read Only" }));
}

TEST_F(DevManagerTest, OpenOfUnknownFileFails)
{
    connect();
    QString record;
    int fileNumber = -1;
    // An unknown file fails the same way on both opens, each with its own message.
    EXPECT_EQ(manager->OpenItem("NOPE", "X", record, fileNumber, true), orNotOpened);
    EXPECT_EQ(manager->OpenItemReadOnly("NOPE", "X", record, fileNumber), orNotOpened);
    EXPECT_EQ(ui.messages, QStringList({ "Cannot open file NOPE", "Cannot open file NOPE" }));
}

TEST_F(DevManagerTest, ReadOnlyOpenTakesNoLockAndNoHandler)
{
    connect(dbUniVerse, "ReadHandler=RH\n");
    session->records.insert("BP/PROG", "CODE");
    session->lockedBy.insert("BP/PROG", "7");
    QString record;
    int fileNumber = -1;
    // A read-only open ignores the configured ReadHandler and another user's lock. It opens and
    // reads without a lock and shows nothing.
    EXPECT_EQ(manager->OpenItemReadOnly("BP", "PROG", record, fileNumber), orReadOnly);
    EXPECT_EQ(record, "CODE");
    EXPECT_EQ(session->log, QStringList({ "OpenFile BP", "Read BP PROG" }));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(DevManagerTest, PlainSaveWritesKeepingLock)
{
    connect();
    int fileNumber = -1;
    // The file is opened directly on the session, so saveItem can be given its number. The log is
    // then cleared so only the writes remain.
    ASSERT_TRUE(session->OpenFile("BP", fileNumber));
    session->log.clear();
    QString file = "BP", item = "PROG", record = marks("A^B");
    EXPECT_TRUE(manager->saveItem(fileNumber, file, item, record));
    EXPECT_EQ(session->records.value("BP/PROG"), marks("A^B"));
    // A refused write makes saveItem false but puts nothing in front of the user. Both writes keep
    // the lock.
    session->writeAnswer = false;
    EXPECT_FALSE(manager->saveItem(fileNumber, file, item, record));
    EXPECT_EQ(session->log, QStringList({ "Write BP PROG keep", "Write BP PROG keep" }));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(DevManagerTest, SaveAsOntoLockedTargetWritesNothing)
{
    connect();
    QStringList saved;
    manager->OnItemSaved = [&](const QString& f, const QString& i) { saved << f + " " + i; };
    session->lockedBy.insert("BP/COPY", "9");
    int fileNumber = 5;
    QString file = "BP", item = "COPY", record = "BODY";
    // The target is locked by user 9, so Save As stops at the locked read. fileNumber keeps 5,
    // nothing is written, the message is the one an open shows, and OnItemSaved is not called.
    EXPECT_FALSE(manager->saveItemAs(fileNumber, "BP", "PROG", file, item, record));
    EXPECT_EQ(fileNumber, 5);
    EXPECT_FALSE(session->records.contains("BP/COPY"));
    EXPECT_EQ(ui.messages, QStringList({ "This record is locked by user 9. Opening Read Only" }));
    EXPECT_TRUE(saved.isEmpty()); // nothing reached the server: nothing announced
}

TEST_F(DevManagerTest, SaveAsOpensTargetAndWritesThere)
{
    connect();
    QStringList saved;
    manager->OnItemSaved = [&](const QString& f, const QString& i) { saved << f + " " + i; };
    int fileNumber = 5;
    QString file = "BP", item = "COPY", record = "BODY";
    // Save As opens the target file, reads the new item with a lock, then writes it keeping the
    // lock. fileNumber becomes the target's number, 0.
    EXPECT_TRUE(manager->saveItemAs(fileNumber, "BP", "PROG", file, item, record));
    EXPECT_EQ(fileNumber, 0);
    EXPECT_EQ(session->records.value("BP/COPY"), "BODY");
    EXPECT_EQ(session->log, QStringList({ "OpenFile BP", "Read BP COPY lock", "Write BP COPY keep" }));
    EXPECT_EQ(saved, QStringList({ "BP COPY" })); // under the new name
}

TEST_F(DevManagerTest, PlainReleaseAndCommands)
{
    connect();
    int fileNumber = -1;
    QString record;
    manager->OpenItem("BP", "PROG", record, fileNumber, true);
    // Releasing after an update open ends with a Release of that item on the session.
    EXPECT_TRUE(manager->releaseItem(fileNumber, "BP", "PROG", true));
    EXPECT_EQ(session->log.last(), "Release BP PROG");
}

// ---- Handler route ----

struct ReadHandlerCase {
    const char* name;
    // Whether OpenItem asks for a lock. It decides the handler's fourth argument: 1 when locking,
    // 2 otherwise.
    bool locking;
    HandlerReply reply;
    int expected;
    const char* message; // nullptr: none
};

class ReadHandler : public DevManagerTest, public ::testing::WithParamInterface<ReadHandlerCase> { };

TEST_P(ReadHandler, FlagDecidesOpenMode)
{
    const ReadHandlerCase& c = GetParam();
    connect(dbUniVerse, "ReadHandler=RH\n");
    // The handler gets six arguments: file, item, an empty record, the lock flag and two empty
    // strings. A returned flag 1 opens for update, while flag 2, an empty flag or an open without
    // a lock opens read-only. An error text refuses, with that text as the message. A call that
    // cannot be made refuses with a message naming the handler.
    session->handlerReplies = { c.reply };
    QString record = "before";
    int fileNumber = -1;
    EXPECT_EQ(manager->OpenItem("BP", "PROG", record, fileNumber, c.locking), c.expected);
    ASSERT_EQ(session->handlerArgs.size(), 1);
    EXPECT_EQ(session->handlerArgs.first(), QStringList({ "BP", "PROG", "", c.locking ? "1" : "2", "", "" }));
    EXPECT_EQ(ui.messages, c.message ? QStringList({ c.message }) : QStringList());
    // The record is compared only when the item opened.
    if (c.expected != orNotOpened) {
        EXPECT_EQ(record, c.reply.record);
    }
}

const ReadHandlerCase readHandlerCases[] = {
    { "FlagOneOpensForUpdate", true, { true, "CODE", "1", "", "" }, orUpdate, nullptr },
    { "FlagTwoOpensReadOnly", true, { true, "CODE", "2", "", "" }, orReadOnly, nullptr },
    { "EmptyFlagOpensReadOnly", true, { true, "CODE", "", "", "" }, orReadOnly, nullptr },
    { "NoLockAsked", false, { true, "CODE", "2", "", "" }, orReadOnly, nullptr },
    { "ErrorTextRefuses", true, { true, "", "1", "", "checked out by ann" }, orNotOpened,
        "checked out by ann" },
    { "CallFails", true, { false, "", "", "", "" }, orNotOpened, "Unable to call handler RH" },
};

INSTANTIATE_TEST_SUITE_P(Replies, ReadHandler, ::testing::ValuesIn(readHandlerCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DevManagerTest, WriteHandlerThatCannotBeCalledShowsTwoMessages)
{
    connect(dbUniVerse, "WriteHandler=WH\n");
    // A handler call that fails gives two messages, the call failure and the write failure, and
    // leaves the record as it was.
    session->handlerReplies = { { false, "", "", "", "" } };
    QString file = "BP", item = "PROG", record = "BODY";
    EXPECT_FALSE(manager->saveItem(0, file, item, record));
    EXPECT_EQ(ui.messages, QStringList({ "Unable to call handler WH", "Error calling write Handler WH" }));
    EXPECT_EQ(record, "BODY");
}

TEST_F(DevManagerTest, WriteHandlerErrorAndSuccess)
{
    connect(dbUniVerse, "WriteHandler=WH\n");
    // The first reply carries an error text, so the save fails with that text as its message. The
    // second succeeds, and its record replaces the caller's. The handler is given the record and
    // flag 1, and the plain Write is never used.
    session->handlerReplies = { { true, "BODY", "1", "", "no rights" }, { true, "BODY2", "1", "", "" } };
    QString file = "BP", item = "PROG", record = "BODY";
    EXPECT_FALSE(manager->saveItem(0, file, item, record));
    EXPECT_EQ(ui.messages, QStringList({ "no rights" }));
    EXPECT_TRUE(manager->saveItem(0, file, item, record));
    EXPECT_EQ(record, "BODY2"); // the handler may change the record
    EXPECT_EQ(session->handlerArgs.at(1), QStringList({ "BP", "PROG", "BODY", "1", "", "" }));
    EXPECT_FALSE(session->log.join(" ").contains("Write"));
}

TEST_F(DevManagerTest, BuildHandlerOutputsCompilerMessages)
{
    connect(dbUniVerse, "BuildHandler=BH\n");
    // The build handler gets the record as its third argument. Its message fields become one
    // output message joined with CRLF, its record replaces the caller's, and the build command is
    // never executed.
    session->handlerReplies = { { true, "NEWREC", "", "", marks("Compiling PROG^0 errors") } };
    QString record = "REC";
    EXPECT_TRUE(manager->Build("BP", "PROG", "BASIC BP PROG", record));
    EXPECT_EQ(session->handlerArgs.first(), QStringList({ "BP", "PROG", "REC", "", "", "" }));
    EXPECT_EQ(messagesOut(), QStringList({ "Compiling PROG\r\n0 errors" }));
    EXPECT_EQ(record, "NEWREC");
    EXPECT_FALSE(session->log.contains("Execute BASIC BP PROG"));
}

TEST_F(DevManagerTest, PlainBuildAndCatalogRunCommand)
{
    connect();
    // Without a handler or the interface, the build and catalog commands are executed, and each
    // result becomes one output message as returned.
    session->executeResults.insert("BASIC BP PROG", marks("Compiled"));
    session->executeResults.insert("CATALOG BP PROG", "Cataloged");
    QString record;
    EXPECT_TRUE(manager->Build("BP", "PROG", "BASIC BP PROG", record));
    EXPECT_TRUE(manager->Publish("BP", "PROG", "CATALOG BP PROG", record));
    EXPECT_EQ(messagesOut(), QStringList({ marks("Compiled"), "Cataloged" }));
}

TEST_F(DevManagerTest, BuildCommandThatCannotRunReportsError)
{
    connect();
    session->failingCommands.append("BASIC BP PROG");
    session->lastError = "Not connected";
    QString record;
    // A command that cannot run still leaves Build true. The session's lastError becomes the
    // output message.
    EXPECT_TRUE(manager->Build("BP", "PROG", "BASIC BP PROG", record));
    EXPECT_EQ(messagesOut(), QStringList({ "Not connected" }));
}

// ---- Interface route ----

TEST_F(DevManagerTest, InterfaceBuildWritesTheListingThenItsVerdict)
{
    connect(dbUniVerse, {}, true);
    // The listing in the second reply's Params becomes CRLF-separated lines followed by "BP PROG
    // Built Successfully", and the reply's data becomes the new record.
    session->replies = { Reply(0), Reply(0, marks("Line one^Line two"), "REC2") };
    QString record = "REC";
    EXPECT_TRUE(manager->Build("BP", "PROG", "unused", record));
    EXPECT_EQ(messagesOut(), QStringList({ "Line one\r\nLine two\r\nBP PROG Built Successfully" }));
    EXPECT_EQ(record, "REC2");
}

// A refused build or catalog is a listing for the output pane, not a
// message box: the reply's Params when it has them, else its message.
TEST_F(DevManagerTest, InterfaceBuildAndCatalogErrorsGoToTheOutput)
{
    connect(dbUniVerse, {}, true);
    // The build refusal shows its Params listing. The catalog refusal has no listing, so it shows
    // its message "not catalogued". Each ends with the file, the item and Build Error or Catalog
    // Error, and the record stays REC.
    session->replies = { Reply(0), Reply(1, marks("Compiling BP PROG^9: Mismatched brackets"), "", "failed"),
        Reply(0), Reply(1, "", "", "not catalogued") };
    QString record = "REC";
    EXPECT_TRUE(manager->Build("BP", "PROG", "", record));
    EXPECT_TRUE(manager->Publish("BP", "PROG", "", record));
    EXPECT_EQ(messagesOut(),
        QStringList({ "Compiling BP PROG\r\n9: Mismatched brackets\r\nBP PROG Build Error",
            "not catalogued\r\nBP PROG Catalog Error" }));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('|').toStdString();
    EXPECT_EQ(record, "REC");
}

TEST_F(DevManagerTest, InterfaceCatalogSuccess)
{
    connect(dbUniVerse, {}, true);
    // A successful catalog adds "Cataloged Successfully" after the listing.
    session->replies = { Reply(0), Reply(0, "done", "REC") };
    QString record = "REC";
    manager->Publish("BP", "PROG", "", record);
    EXPECT_EQ(messagesOut(), QStringList({ "done\r\nBP PROG Cataloged Successfully" }));
}

TEST_F(DevManagerTest, InterfaceReadMadeReadOnlyOpensReadOnly)
{
    connect(dbUniVerse, {}, true);
    // Params "3" in the second reply opens the item read-only on this route, without opening the
    // file on the session.
    session->replies = { Reply(0), Reply(0, "3", "CODE") };
    QString record;
    int fileNumber = -7;
    EXPECT_EQ(manager->OpenItem("BP", "PROG", record, fileNumber, true), orReadOnly);
    EXPECT_EQ(record, "CODE");
    EXPECT_EQ(fileNumber, -7); // not set on this route
    EXPECT_FALSE(session->log.contains("OpenFile BP"));
}

TEST_F(DevManagerTest, InterfaceFailureGivesNotOpenedAndFalse)
{
    connect(dbUniVerse, {}, true);
    // Status 3 on the open's first call refuses it with the reply's message. On release, a status
    // 1 second call makes the result false, and its message is shown too.
    session->replies = { Reply(3, "", "", "checked out") };
    QString record;
    int fileNumber = -1;
    EXPECT_EQ(manager->OpenItem("BP", "PROG", record, fileNumber, true), orNotOpened);
    session->replies = { Reply(0), Reply(1, "", "", "no") };
    EXPECT_FALSE(manager->releaseItem(0, "BP", "PROG", false));
    EXPECT_EQ(ui.messages, QStringList({ "checked out", "no" }));
}

TEST_F(DevManagerTest, InterfaceSaveRedirectReachesCaller)
{
    connect(dbUniVerse, {}, true);
    // The interface save's redirect is passed back through the caller's file and item.
    session->replies = { Reply(0, "4", marks("NEWFILE^NEWITEM")), Reply(0, "", "BODY") };
    QString file = "BP", item = "PROG", record = "BODY";
    EXPECT_TRUE(manager->saveItem(0, file, item, record));
    EXPECT_EQ(file, "NEWFILE");
    EXPECT_EQ(item, "NEWITEM");
}

TEST_F(DevManagerTest, InterfaceOnlyOperationsNeedInterface)
{
    connect();
    QString text;
    // Version, history and properties exist only on the interface route. Without it each call is
    // false and no interface call is made.
    EXPECT_FALSE(manager->getVersion("BP", "X", "1", text));
    EXPECT_FALSE(manager->getHistory("BP", "X", text));
    EXPECT_FALSE(manager->getProperties("BP", "X", text));
    EXPECT_TRUE(session->interfaceCalls.isEmpty());
}

// ---- Lists ----

TEST_F(DevManagerTest, ItemListCommandUsesSampleKeywordAndMaxSelection)
{
    connect();
    // With the default MaxSelection the command samples 16384 items; setting it to 10 changes the
    // number in the SSELECT.
    session->selectResults.insert("SSELECT BP SAMPLE 16384", marks("A^B"));
    QString list;
    EXPECT_TRUE(manager->getItemList("BP", list));
    EXPECT_EQ(list, marks("A^B"));
    manager->Settings().MaxSelection = 10;
    manager->getItemList("BP", list);
    EXPECT_EQ(session->log.last(), "ExecuteSelect SSELECT BP SAMPLE 10");
}

TEST_F(DevManagerTest, ItemListOnD3UsesSampling)
{
    connect(dbD3);
    QString list;
    manager->getItemList("BP", list);
    // dbD3 uses SAMPLING in place of SAMPLE.
    EXPECT_EQ(session->log.last(), "ExecuteSelect SSELECT BP SAMPLING 16384");
}

struct FileListCase {
    const char* name;
    const char* accountKeys;
    const char* expectedCall;
};

class FileLists : public DevManagerTest, public ::testing::WithParamInterface<FileListCase> { };

TEST_P(FileLists, CustomCommandOnlyWhenBypassedAndSet)
{
    // Each case calls the four list getters in the order source, regular, system, pointer. A
    // custom SELECT replaces the session's list only when ByPassSelect=1 and the command is set. A
    // bypass with empty commands, or commands without the bypass, keep the session lists.
    connect(dbUniVerse, GetParam().accountKeys);
    QString list = "stale";
    manager->getSourceFileList(list);
    manager->getRegularFileList(list);
    manager->getSystemFileList(list);
    manager->getPointerFileList(list);
    EXPECT_EQ(session->log.join(" | "), GetParam().expectedCall);
}

const FileListCase fileListCases[] = {
    { "SessionLists", "", "GetFileList 4 | GetFileList 1 | GetFileList 3 | GetFileList 2" },
    { "BypassWithEmptyCommands", "ByPassSelect=1\n",
        "GetFileList 4 | GetFileList 1 | GetFileList 3 | GetFileList 2" },
    { "CommandsWithoutBypass", "SourceFileList=SELECT SRC\nGeneralFileList=SELECT GEN\n",
        "GetFileList 4 | GetFileList 1 | GetFileList 3 | GetFileList 2" },
    { "BypassWithCommands",
        "ByPassSelect=1\nSourceFileList=SELECT SRC\nGeneralFileList=SELECT GEN\nSystemFileList=SELECT SYS\n"
        "PointerFileList=SELECT PTR\n",
        "ExecuteSelect SELECT SRC | ExecuteSelect SELECT GEN | ExecuteSelect SELECT SYS | ExecuteSelect "
        "SELECT PTR" },
};

INSTANTIATE_TEST_SUITE_P(Settings, FileLists, ::testing::ValuesIn(fileListCases),
    [](const auto& info) { return std::string(info.param.name); });

// What the first line of an item that is not blank says about it.
TEST(SourceFiles, ProgramSourceIsKnownByItsOpening)
{
    // Leading blank lines and spaces are skipped, so the caret-led case is judged by its comment.
    // Keywords match in any case but only as whole words, which is why EQUIPMENT and PROGRAMMER
    // count as data. An empty or all-blank item is not source.
    const struct {
        const char* record;
        bool source;
    } cases[] = {
        { "* a comment^CRT 1", true },
        { "^  ! a comment", true },
        { "$INCLUDE INCLUDES COMMON.EQU", true },
        { "PROGRAM MAIN", true },
        { "subroutine update(a)", true },
        { "FUNCTION F(X)^RETURN X", true },
        { "EQU A TO 1", true },
        { "EQUATE A TO 1", true },
        { "COMMON /C/ X", true },
        { "REM old style", true },
        { "Smith^London", false },
        { "1001^5^19725", false },
        { "EQUIPMENT^3", false },
        { "PROGRAMMER", false },
        { "", false },
        { "^^", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(LooksLikeProgramSource(marks(c.record)), c.source) << c.record;
}

TEST_F(DevManagerTest, SourceFilesAddTheRegularFilesThatHoldPrograms)
{
    connect(dbOpenQM);
    // BP is already a source file, while CUST and INCLUDES are regular files. Two items of each
    // are sampled: CUST holds data and is dropped, and INCLUDES holds an EQU item and is listed
    // after BP.
    session->fileLists = { { flSource, marks("BP") }, { flRegular, marks("BP^CUST^INCLUDES") } };
    session->selectResults["SELECT CUST SAMPLE 2"] = marks("1^2");
    session->records["CUST/1"] = marks("Smith");
    session->records["CUST/2"] = marks("Jones");
    session->selectResults["SELECT INCLUDES SAMPLE 2"] = marks("COMMON.EQU");
    session->records["INCLUDES/COMMON.EQU"] = marks("* constants^EQU A TO 1");
    QString regular, list;
    ASSERT_TRUE(manager->getRegularFileList(regular));
    ASSERT_TRUE(ListSourceFiles(*manager, regular, list));
    EXPECT_EQ(list, marks("BP^INCLUDES"));
    // BP is known already: its items are not read.
    EXPECT_FALSE(session->log.join("|").contains("SELECT BP ")) << session->log.join("|").toStdString();

    // With no regular list and nothing found, the source list comes back as the family gave it,
    // trailing empty field included.
    session->fileLists.remove(flRegular);
    session->fileLists[flSource] = marks("BP^");
    ASSERT_TRUE(ListSourceFiles(*manager, QString(), list));
    EXPECT_EQ(list, marks("BP^")); // nothing found: the family's list as it came
}

struct DictionaryCase {
    const char* name;
    int family;
    QStringList ids;
};

class DictionaryList : public DevManagerTest, public ::testing::WithParamInterface<DictionaryCase> { };

TEST_P(DictionaryList, FiltersByFamily)
{
    connect(GetParam().family);
    // Four dictionary items are stored, and the family decides which survive. dbUniVerse keeps all
    // four, dbUniData drops OLD, and dbD3 keeps only OLD.
    session->records.insert("DICT CUST/NAME", marks("D Name^1^^Name^20L^S^"));
    session->records.insert("DICT CUST/OLD", marks("A Old^2^Old^^^^^^L^10"));
    session->records.insert("DICT CUST/TOTAL", marks("I Total^QTY*PRICE^^Total^10R^S^"));
    session->records.insert("DICT CUST/ALL", marks("PH NAME OLD"));
    int fileNumber = -1;
    ASSERT_TRUE(session->OpenFile("DICT CUST", fileNumber));
    QMap<QString, TDictionaryItem> dictionary;
    // A stale entry is put in first, which shows that the map is cleared before it is filled.
    dictionary.insert("stale", TDictionaryItem());
    EXPECT_TRUE(manager->GetDictionaryList(fileNumber, dictionary));
    EXPECT_EQ(QStringList(dictionary.keys()), GetParam().ids);
    // Each item's Id equals its map key.
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it)
        EXPECT_EQ(it->Id, it.key());
}

const DictionaryCase dictionaryCases[] = {
    { "UniVerseKeepsAll", dbUniVerse, { "ALL", "NAME", "OLD", "TOTAL" } },
    { "UniDataDropsPickItems", dbUniData, { "ALL", "NAME", "TOTAL" } },
    { "D3KeepsOnlyPickItems", dbD3, { "OLD" } },
};

INSTANTIATE_TEST_SUITE_P(Families, DictionaryList, ::testing::ValuesIn(dictionaryCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DevManagerTest, HelpGoesToServerObjectWithoutInterface)
{
    connect();
    // Without the interface, getHelp reads the topic from BASIC.HELP with the key upper-cased, so
    // "print" finds PRINT.
    session->records.insert("BASIC.HELP/PRINT", "print help");
    QString text;
    EXPECT_TRUE(manager->getHelp("", "print", text));
    EXPECT_EQ(text, "print help");
}

TEST_F(DevManagerTest, EventsReachAssignedHandlers)
{
    connect();
    QStringList seen;
    // Calling an event with no handler assigned does nothing.
    manager->showEditor("BP", "A"); // unassigned: nothing happens
    manager->OnShowEditor = [&](const QString& f, const QString& i) { seen << "edit " + f + " " + i; };
    manager->OnViewEditor = [&](const QString& f, const QString& i) { seen << "view " + f + " " + i; };
    manager->OnShowReferences = [&](const QStringList& lines) { seen << lines; };
    manager->showEditor("BP", "A");
    manager->viewEditor("BP", "B");
    manager->showReferences({ "12: CALL X" });
    EXPECT_EQ(seen, QStringList({ "edit BP A", "view BP B", "12: CALL X" }));
}

// ---- Failures are seen ----

// Every save route that does not reach the server answers false, keeps the
// reason in LastError and says so in the output.
struct SaveFailureCase {
    const char* name;
    const char* accountKeys;
    bool withInterface;
    std::function<void(ScriptedSession&)> script;
    const char* reason;
};

class SaveFailure : public DevManagerTest, public ::testing::WithParamInterface<SaveFailureCase> { };

TEST_P(SaveFailure, AnswersFalseWithTheReason)
{
    const SaveFailureCase& c = GetParam();
    connect(dbUniVerse, c.accountKeys, c.withInterface);
    int fileNumber = -1;
    ASSERT_TRUE(session->OpenFile("BP", fileNumber));
    // The failure is scripted only after the file is open, so OpenFile itself succeeds.
    c.script(*session);
    QString file = "BP", item = "PROG", record = "BODY";
    EXPECT_FALSE(manager->saveItem(fileNumber, file, item, record));
    EXPECT_EQ(manager->LastError(), c.reason);
    EXPECT_EQ(messagesOut(), QStringList({ QString("Save failed: BP PROG: ") + c.reason }));
    EXPECT_FALSE(session->records.contains("BP/PROG"));
}

// When a refused write leaves no lastError, the manager supplies its own reason. A handler that
// cannot be called adds the session's lastError after its own wording.
const SaveFailureCase saveFailureCases[] = {
    { "PlainWriteWithReason", "", false,
        [](ScriptedSession& s) {
            s.writeAnswer = false;
            s.lastError = "Permission denied";
        },
        "Permission denied" },
    { "PlainWriteWithoutReason", "", false, [](ScriptedSession& s) { s.writeAnswer = false; },
        "The server did not take the record" },
    { "WriteHandlerRefuses", "WriteHandler=WH\n", false,
        [](ScriptedSession& s) {
            s.handlerReplies = { { true, "BODY", "1", "", "no rights" } };
        },
        "no rights" },
    { "WriteHandlerCannotBeCalled", "WriteHandler=WH\n", false,
        [](ScriptedSession& s) {
            s.handlerReplies = { { false, "", "", "", "" } };
            s.lastError = "Not connected";
        },
        "Error calling write Handler WH: Not connected" },
    { "InterfaceRefuses", "", true,
        [](ScriptedSession& s) {
            s.replies = { Reply(0), Reply(1, "", "", "checked out by bob") };
        },
        "checked out by bob" },
    { "InterfaceCannotBeCalled", "", true,
        [](ScriptedSession& s) {
            s.replies = { Reply::notCallable() };
            s.lastError = "Connection to server lost";
        },
        "Connection to server lost" },
};

INSTANTIATE_TEST_SUITE_P(Routes, SaveFailure, ::testing::ValuesIn(saveFailureCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DevManagerTest, FailedReleaseSaysWhyOnBothRoutes)
{
    connect();
    session->releaseAnswer = false;
    session->lastError = "Bad file number";
    // connect is called twice, so output holds the message of each route, the plain one first.
    EXPECT_FALSE(manager->releaseItem(0, "BP", "PROG", true));
    EXPECT_EQ(manager->LastError(), "Bad file number");

    connect(dbUniVerse, {}, true);
    session->replies = { Reply::notCallable() };
    session->lastError = "Connection to server lost";
    EXPECT_FALSE(manager->releaseItem(0, "BP", "PROG", true));
    EXPECT_EQ(manager->LastError(), "Connection to server lost");
    EXPECT_EQ(messagesOut(),
        QStringList({ "Release failed: BP PROG: Bad file number",
            "Release failed: BP PROG: Connection to server lost" }));
}

// The development interface that cannot be called opens nothing and says why
// (a server refusal has shown its own message already).
TEST_F(DevManagerTest, InterfaceOpenThatCannotBeCalledSaysWhy)
{
    connect(dbUniVerse, {}, true);
    session->lastError = "Connection to server lost";
    QString record;
    int fileNumber = -1;
    // Each open uses up the scripted reply, so the reply is scripted again before the second open.
    session->replies = { Reply::notCallable() };
    EXPECT_EQ(manager->OpenItem("BP", "PROG", record, fileNumber, true), orNotOpened);
    session->replies = { Reply::notCallable() };
    EXPECT_EQ(manager->OpenItemReadOnly("BP", "PROG", record, fileNumber), orNotOpened);
    EXPECT_EQ(ui.messages,
        QStringList({ "Cannot read PROG: Connection to server lost",
            "Cannot read PROG: Connection to server lost" }));
    EXPECT_EQ(manager->LastError(), "Connection to server lost");
}

// ---- A lost connection ----

TEST_F(DevManagerTest, LostConnectionIsToldOnce)
{
    connect();
    QList<bool> changes;
    manager->OnConnectionChanged = [&](bool connected) { changes.append(connected); };
    int fileNumber = -1;
    ASSERT_TRUE(session->OpenFile("BP", fileNumber));
    // This refusal carries a lost-connection text, but only the session's connectionLost flag
    // makes the manager treat the connection as lost.
    session->writeAnswer = false;
    session->lastError = "Connection to server lost";
    QString file = "BP", item = "PROG", record = "BODY";
    EXPECT_FALSE(manager->saveItem(fileNumber, file, item, record));
    EXPECT_FALSE(manager->ConnectionLost()); // the session does not say the connection is gone
    session->connectionLost = true;
    // Now the loss is noticed. OnConnectionChanged gets false, and the output gains "The server
    // cannot be reached" right after this save's own message.
    EXPECT_FALSE(manager->saveItem(fileNumber, file, item, record));
    EXPECT_TRUE(manager->ConnectionLost());
    EXPECT_FALSE(manager->saveItem(fileNumber, file, item, record));
    // A failing Ping after the loss is already known adds neither a change nor a message, and no
    // message box appears at any point.
    session->pingAnswer = false;
    EXPECT_FALSE(manager->Ping());
    EXPECT_EQ(changes, QList<bool>({ false }));
    EXPECT_EQ(messagesOut(),
        QStringList({ "Save failed: BP PROG: Connection to server lost",
            "Save failed: BP PROG: Connection to server lost",
            "The server cannot be reached: Connection to server lost",
            "Save failed: BP PROG: Connection to server lost" }));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(DevManagerTest, PingNoticesALostConnection)
{
    connect();
    QList<bool> changes;
    manager->OnConnectionChanged = [&](bool connected) { changes.append(connected); };
    // A Ping that succeeds changes nothing. One that fails with connectionLost set announces the
    // loss once, to OnConnectionChanged and to the output.
    EXPECT_TRUE(manager->Ping());
    session->pingAnswer = false;
    session->connectionLost = true;
    session->lastError = "Connection to server lost";
    EXPECT_FALSE(manager->Ping());
    EXPECT_TRUE(manager->ConnectionLost());
    EXPECT_EQ(changes, QList<bool>({ false }));
    EXPECT_EQ(messagesOut(), QStringList({ "The server cannot be reached: Connection to server lost" }));
}

// Reconnect makes a session of the same family with the old details and the
// new password, puts it in place of the old one and closes that.
class Reconnecting : public DevManagerTest {
protected:
    // The session is marked lost through a failing Ping before OnConnectionChanged is assigned, so
    // changes records only what Reconnect does. The maker returns a session with placeholder host
    // and account, a connect answer the test can set, the lastError "Login failed" and no
    // interface.
    void SetUp() override
    {
        connect(dbOpenQM);
        session->connectionLost = true;
        session->closedLog = &closed;
        session->pingAnswer = false;
        manager->Ping();
        manager->OnConnectionChanged = [&](bool connected) { changes.append(connected); };
        manager->setSessionMaker([this](int dbType, std::unique_ptr<TCustomSession>& made) {
            families.append(dbType);
            auto fresh = std::make_unique<ScriptedSession>(dbType, "nobody", "NONE");
            fresh->connectAnswer = connectAnswer;
            fresh->lastError = "Login failed";
            fresh->replies = { Reply::notCallable() }; // no development interface on the account
            freshSession = fresh.get();
            made = std::move(fresh);
            return true;
        });
    }

    QList<int> families;
    QList<bool> changes;
    QStringList closed;
    bool connectAnswer = true;
    ScriptedSession* freshSession = nullptr;
};

TEST_F(Reconnecting, SwapsInANewSessionOfTheSameFamily)
{
    ASSERT_TRUE(manager->ConnectionLost());
    // The new session is opened with the old host, account and user and the new password, not with
    // its own placeholders. The old session is closed, the loss is cleared, and true is announced
    // once.
    EXPECT_TRUE(manager->Reconnect("pw2"));
    EXPECT_EQ(families, QList<int>({ dbOpenQM }));
    EXPECT_EQ(manager->Session(), freshSession);
    EXPECT_EQ(
        freshSession->log.mid(0, 2), QStringList({ "CreateSession", "OpenConnection srv1 DEV ann pw2 []" }));
    EXPECT_EQ(closed, QStringList({ "closed srv1" }));
    EXPECT_FALSE(manager->ConnectionLost());
    EXPECT_EQ(changes, QList<bool>({ true }));
    EXPECT_FALSE(manager->Server()->usesInterface());
}

TEST_F(Reconnecting, RefusedConnectionKeepsTheOldSession)
{
    // A refused connection leaves the old session in place and still lost. LastError comes from
    // the new session, and nothing is closed or announced.
    connectAnswer = false;
    TCustomSession* old = manager->Session();
    EXPECT_FALSE(manager->Reconnect("wrong"));
    EXPECT_EQ(manager->LastError(), "Login failed");
    EXPECT_EQ(manager->Session(), old);
    EXPECT_TRUE(manager->ConnectionLost());
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_TRUE(closed.isEmpty());
}

// ---- Checked save ----

struct CheckedSaveCase {
    const char* name;
    const char* onServer; // nullptr: no such item
    // The text the window loaded. The save goes ahead only when the server's copy still equals it,
    // and an empty text stands for an item that did not exist.
    const char* loaded;
    TSaveResult expected;
};

class CheckedSave : public DevManagerTest, public ::testing::WithParamInterface<CheckedSaveCase> { };

TEST_P(CheckedSave, ComparesTheServersCopyUnderTheLock)
{
    const CheckedSaveCase& c = GetParam();
    connect();
    int fileNumber = -1;
    ASSERT_TRUE(session->OpenFile("BP", fileNumber));
    if (c.onServer)
        session->records.insert("BP/PROG", marks(c.onServer));
    session->log.clear();
    QString file = "BP", item = "PROG", record = marks("NEW^TEXT"), serverText = "untouched";
    // The first step is a locked read of the server's copy. When it matches, the new record is
    // written keeping the lock, and serverText is left alone. Otherwise nothing is written, and
    // serverText receives the server's copy, empty for a missing item.
    EXPECT_EQ(
        manager->saveItemChecked(fileNumber, file, item, record, marks(c.loaded), serverText), c.expected);
    EXPECT_EQ(session->log.value(0), "Read BP PROG lock");
    const bool written = c.expected == srSaved;
    EXPECT_EQ(session->log.contains("Write BP PROG keep"), written);
    EXPECT_EQ(serverText, written ? QString("untouched") : marks(c.onServer ? c.onServer : ""));
    EXPECT_EQ(
        session->records.value("BP/PROG"), written ? marks("NEW^TEXT") : marks(c.onServer ? c.onServer : ""));
}

const CheckedSaveCase checkedSaveCases[] = {
    { "Unchanged", "OLD^TEXT", "OLD^TEXT", srSaved },
    { "ChangedByAnotherProgram", "OTHER^TEXT", "OLD^TEXT", srChangedOnServer },
    { "NewItemStillMissing", nullptr, "", srSaved },
    { "ItemDeletedMeanwhile", nullptr, "OLD^TEXT", srChangedOnServer },
    { "NewItemWrittenMeanwhile", "THEIRS", "", srChangedOnServer },
};

INSTANTIATE_TEST_SUITE_P(Copies, CheckedSave, ::testing::ValuesIn(checkedSaveCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DevManagerTest, CheckedSaveOfARecordLockedByAnotherUserWritesNothing)
{
    connect();
    int fileNumber = -1;
    ASSERT_TRUE(session->OpenFile("BP", fileNumber));
    session->records.insert("BP/PROG", "OLD");
    session->lockedBy.insert("BP/PROG", "12");
    QString file = "BP", item = "PROG", record = "NEW", serverText;
    // The locked read fails because user 12 holds the item, so the result is srFailed with that
    // reason, and the stored OLD is kept.
    EXPECT_EQ(manager->saveItemChecked(fileNumber, file, item, record, "OLD", serverText), srFailed);
    EXPECT_EQ(manager->LastError(), "The record is locked by user 12");
    EXPECT_EQ(session->records.value("BP/PROG"), "OLD");
}

TEST_F(DevManagerTest, CheckedSaveByHandlersReadsThroughTheReadHandler)
{
    connect(dbUniVerse, "ReadHandler=RH\nWriteHandler=WH\n");
    // The server's copy is read through RH. THEIRS differs from OLD, so WH is never called.
    session->handlerReplies = { { true, "THEIRS", "1", "", "" } };
    QString file = "BP", item = "PROG", record = "NEW", serverText;
    EXPECT_EQ(manager->saveItemChecked(0, file, item, record, "OLD", serverText), srChangedOnServer);
    EXPECT_EQ(serverText, "THEIRS");
    EXPECT_EQ(session->log, QStringList({ "Call RH" }));
    // Now RH returns OLD, which matches what was loaded, so the save goes on to WH. The log gains
    // one RH call and one WH call.
    session->handlerReplies = { { true, "OLD", "1", "", "" }, { true, "NEW", "1", "", "" } };
    EXPECT_EQ(manager->saveItemChecked(0, file, item, record, "OLD", serverText), srSaved);
    EXPECT_EQ(session->log, QStringList({ "Call RH", "Call RH", "Call WH" }));
}

// An interface that names SAVECHECK at initialisation is given the hash of
// what the window saw in Params of both save calls and decides; nothing is
// read first. Its refusal hands back the stored item and shows no message.
TEST_F(DevManagerTest, CheckedSaveThroughAnInterfaceThatChecksCarriesWhatTheWindowSaw)
{
    connect();
    // A fresh default session and manager replace the ones from connect. Their init's second reply
    // names SAVECHECK in a second value.
    auto owned = std::make_unique<ScriptedSession>();
    session = owned.get();
    session->replies = { Reply(0, "1"), Reply(0, "", QString("OTHER") + ValueMark + "SAVECHECK") };
    manager = std::make_unique<TDevManager>(settingsFile);
    ASSERT_TRUE(manager->Init(std::move(owned), &ui));
    ASSERT_TRUE(manager->Server()->checksSaves());
    session->log.clear();
    session->interfaceCalls.clear();

    // The SHA-256 of the bytes "abc", in lower-case hex.
    const QString seenHash = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    session->replies = { Reply(0), Reply(0, "", "BODY") };
    QString file = "BP", item = "PROG", record = "BODY", serverText;
    EXPECT_EQ(manager->saveItemChecked(0, file, item, record, "abc", serverText), srSaved);
    // Only the save pair, actions 7 and 9, is called; no read happens first.
    EXPECT_EQ(session->log, QStringList({ "CallStdEx2 7", "CallStdEx2 9" }));
    ASSERT_EQ(session->interfaceCalls.size(), 2);
    EXPECT_EQ(session->interfaceCalls[0].params, seenHash);
    EXPECT_EQ(session->interfaceCalls[1].params, seenHash);

    // Refused at the first or at the second call: the stored item comes back.
    for (const QList<Reply>& script : { QList<Reply> { Reply(6, "", "THEIRS", "changed") },
             QList<Reply> { Reply(0), Reply(6, "", "THEIRS", "changed") } }) {
        // Status 6 at either call gives srChangedOnServer with the reply's data as serverText. No
        // message box appears and no plain write happens.
        session->replies = script;
        session->log.clear();
        ui.messages.clear();
        serverText.clear();
        EXPECT_EQ(manager->saveItemChecked(0, file, item, record, "abc", serverText), srChangedOnServer);
        EXPECT_EQ(serverText, "THEIRS");
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
        EXPECT_FALSE(session->log.contains("Write BP PROG keep"));
    }
}

// An interface that does not name SAVECHECK cannot tell: the program reads
// the server's copy itself, under the lock, from a file it opens for that
// (once), before the interface saves.
TEST_F(DevManagerTest, CheckedSaveThroughAnInterfaceThatCannotTellReadsTheCopyFirst)
{
    connect(dbUniVerse, {}, true);
    ASSERT_FALSE(manager->Server()->checksSaves());
    // THEIRS on the server differs from LOADED, so the check stops after opening BP and reading
    // with a lock, and the interface is not called.
    session->records.insert("BP/PROG", "THEIRS");
    QString file = "BP", item = "PROG", record = "MINE", serverText;
    EXPECT_EQ(manager->saveItemChecked(0, file, item, record, "LOADED", serverText), srChangedOnServer);
    EXPECT_EQ(serverText, "THEIRS");
    EXPECT_EQ(session->log, QStringList({ "OpenFile BP", "Read BP PROG lock" }));

    session->log.clear();
    session->replies = { Reply(0), Reply(0, "", "MINE") };
    // This time the loaded text matches, so the save goes on to the interface pair, and BP is not
    // opened a second time.
    EXPECT_EQ(manager->saveItemChecked(0, file, item, record, "THEIRS", serverText), srSaved);
    EXPECT_EQ(session->log, QStringList({ "Read BP PROG lock", "CallStdEx2 7", "CallStdEx2 9" }));

    // Held by another user now: nothing is written.
    session->log.clear();
    session->lockedBy.insert("BP/PROG", "12");
    // The locked read fails, so the result is srFailed and the interface is not called.
    EXPECT_EQ(manager->saveItemChecked(0, file, item, record, "THEIRS", serverText), srFailed);
    EXPECT_EQ(session->log, QStringList({ "Read BP PROG lock" }));
}

} // namespace
