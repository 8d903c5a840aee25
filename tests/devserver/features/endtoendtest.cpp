// The whole chain over loopback: TDevManager and TQMDeveloperServer over a
// TQMSession bound to our client library, talking to the development server
// (run in this process) on a copy of the demo account. Dialogs are recorded.
#include "commandnames.h"
#include "demoaccount.h"
#include "developerserver.h"
#include "devmanager.h"
#include "devserver.h"
#include "dynarray.h"
#include "editorfilesearch.h"
#include "memorysource.h"
#include "promptentry.h"
#include "qmsession.h"
#include "recordinginteraction.h"
#include "settings.h"
#include "userstore.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

// The login every connection uses; usersFile stores its hash.
const char* const kUser = "developer";
const char* const kPassword = "demo-pass";

// Ends the program when a test hangs (a lost reply, a lock never freed).
class Watchdog {
public:
    // The thread waits until m_finished is set or the limit passes; the predicate also covers a
    // notify that comes before the wait and spurious wake-ups.
    explicit Watchdog(std::chrono::seconds limit)
    {
        m_thread = std::thread([this, limit] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                std::fprintf(stderr, "end-to-end test still running after %lld s\n",
                    static_cast<long long>(limit.count()));
                // abort ends the whole test program, so a hang shows as a crash with the message
                // above instead of a run that never ends.
                std::abort();
            }
        });
    }
    // The flag is set under the mutex before notifying, so the waiting thread cannot miss it
    // between its check and its wait; join then waits for that thread to leave.
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

// Password hashing is slow on purpose: one users file per test program.
QByteArray usersFile()
{
    // Built once per program in a temporary store; the folder goes away afterwards and only the
    // file bytes are kept.
    static const QByteArray content = [] {
        TempDir dir;
        devserver::UserStore users(dir.path());
        users.setPassword(QString::fromLatin1(kUser), kPassword);
        QFile file(users.path());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    return content;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Writes to a socket whose peer has closed then fail with an error instead of ending the
        // program.
        std::signal(SIGPIPE, SIG_IGN);
        const QString shipped = qEnvironmentVariable("TORVANE_SOURCE_DIR") + QStringLiteral("/demo/accounts");
        // A failing ASSERT stops SetUp, and GoogleTest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(copyTree(shipped, m_root.path() + QStringLiteral("/accounts")));
        QFile users(devserver::UserStore(m_root.path()).path());
        ASSERT_TRUE(users.open(QIODevice::WriteOnly));
        users.write(usersFile());
        users.close();
        // Unlike the socket tests, this server runs with default ServerSettings.
        m_server = std::make_unique<devserver::DevServer>(m_root.path());
        devserver::registerAllCommands(m_server->registry());
        QString error;
        ASSERT_TRUE(m_server->listen(QStringLiteral("127.0.0.1"), 0, &error)) << error.toStdString();
        m_server->start();
    }

    void TearDown() override
    {
        // The client library has a few connections per process: each test
        // gives its own back, then disconnects before the server stops.
        for (const auto& manager : m_managers) {
            if (manager->Session())
                manager->Session()->CloseConnection();
        }
        m_managers.clear();
        // m_server is null when SetUp stopped before creating it.
        if (m_server)
            m_server->stop();
    }

    // A new connection with its own development manager and recorded dialogs.
    // The client library keeps one current connection per loaded copy, so
    // every connection loads a copy of the library file of its own (and no
    // test runs out of the library's sessions).
    TDevManager& connect(
        RecordingInteraction& ui, const QString& library = QStringLiteral(TORVANE_QMCLIENT_LIBRARY))
    {
        // Each session loads its own copy of the library; failures are reported with EXPECT, so
        // the manager is still returned and later checks show what broke.
        auto session = std::make_unique<TQMSession>(QStringList { ownCopy(library) });
        EXPECT_TRUE(session->CreateSession()) << session->GetLastError().toStdString();
        EXPECT_TRUE(session->OpenConnection(host(), QStringLiteral("DEMO"), QString::fromLatin1(kUser),
            QString::fromLatin1(kPassword), QString()))
            << session->GetLastError().toStdString();
        // Each manager gets a settings file numbered by the managers made before it: 0 for the
        // first, 1 for the second.
        auto manager = std::make_unique<TDevManager>(
            m_root.file(QStringLiteral("torvane%1.ini").arg(m_managers.size())));
        // Every manager appends to the one output list, so tests clear it before the step they
        // check.
        manager->OnOutput = [this](const QString& text) { output.append(text); };
        EXPECT_TRUE(manager->Init(std::move(session), &ui));
        // The managers live on the heap, so the returned reference stays valid when the vector
        // grows with later connections.
        m_managers.push_back(std::move(manager));
        return *m_managers.back();
    }

    // A copy of a library file that this process has not loaded yet.
    QString ownCopy(const QString& library)
    {
        // Counting from 1 gives every copy a new name in the fixture's folder.
        const QString copy = m_root.file(QStringLiteral("libclient%1.so").arg(++m_copies));
        EXPECT_TRUE(QFile::copy(library, copy));
        return copy;
    }

    QString host() const { return QStringLiteral("127.0.0.1:") + QString::number(m_server->port()); }
    void stopServer() { m_server->stop(); }

    // Writes straight into the account's file without the server, so a test can lay out items
    // before it connects.
    void store(const QString& file, const QString& item, const QString& record)
    {
        devserver::Account::open(m_root.path(), QStringLiteral("DEMO"))->openFile(file)->write(item, record);
    }

    QString stored(const QString& file, const QString& item)
    {
        // record starts empty, and a test relies on an item that does not exist reading back as
        // empty.
        QString record;
        devserver::Account::open(m_root.path(), QStringLiteral("DEMO"))->openFile(file)->read(item, record);
        return record;
    }

    // '^' stands for a field mark in expected values: rec("BP^VOC") is "BP", FieldMark, "VOC".
    static QString rec(const QString& readable)
    {
        QString text = readable;
        return text.replace(u'^', FieldMark);
    }

    QString root() const { return m_root.path(); }

    QStringList output; // every OnOutput text of every manager

private:
    // Declared first, so it is built before the other members and destroyed after them, covering
    // SetUp, the test, TearDown and the server's destruction.
    Watchdog m_watchdog { std::chrono::seconds(120) };
    TempDir m_root;
    std::unique_ptr<devserver::DevServer> m_server;
    std::vector<std::unique_ptr<TDevManager>> m_managers;
    // Number of library copies made so far, used in their names.
    int m_copies = 0;
};

TEST_F(EndToEnd, TheInterfaceIsFoundAtConnection)
{
    RecordingInteraction ui;
    TDevManager& manager = connect(ui);
    // The server reports using the interface and CheckServer agrees, with no dialog shown.
    EXPECT_TRUE(manager.Server()->usesInterface());
    EXPECT_TRUE(manager.CheckServer());
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").toStdString();
}

TEST_F(EndToEnd, AnAccountWithoutTheInterfaceWorksWithout)
{
    // Removing the interface's VOC entry before connecting makes the session take the plain route.
    ASSERT_EQ(devserver::Account::open(root(), QStringLiteral("DEMO"))->voc().remove("larkspan_interface"),
        devserver::ItemStatus::Ok);
    RecordingInteraction ui;
    TDevManager& manager = connect(ui);
    EXPECT_FALSE(manager.Server()->usesInterface());
    EXPECT_FALSE(manager.CheckServer());
    QString record, history;
    int fileNumber = -1;
    // On the plain route an item still opens for update with a file number, while history is not
    // available.
    EXPECT_EQ(manager.OpenItem("BP", "HELLO", record, fileNumber, true), orUpdate);
    EXPECT_EQ(record, stored("BP", "HELLO"));
    EXPECT_GE(fileNumber, 0); // the plain route opened the file
    EXPECT_FALSE(manager.getHistory("BP", "HELLO", history));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").toStdString();
}

TEST_F(EndToEnd, TheFourFileListsOfTheAccount)
{
    RecordingInteraction ui;
    TDevManager& manager = connect(ui);
    QString list;
    ASSERT_TRUE(manager.getRegularFileList(list));
    // Regular files come back as one dynamic array separated by field marks; the demo account has
    // no system files, so that list is empty.
    EXPECT_EQ(list, rec("BP^BP.OUT^CITIES^CUSTOMERS^INCLUDES^VOC"));
    ASSERT_TRUE(manager.getPointerFileList(list));
    EXPECT_EQ(list, "CUST");
    ASSERT_TRUE(manager.getSystemFileList(list));
    EXPECT_EQ(list, "");
    ASSERT_TRUE(manager.getSourceFileList(list));
    EXPECT_EQ(list, "BP");
}

TEST_F(EndToEnd, ItemListTakesTheSample)
{
    RecordingInteraction ui;
    TDevManager& manager = connect(ui);
    QString list;
    ASSERT_TRUE(manager.getItemList(QStringLiteral("CUSTOMERS"), list));
    EXPECT_EQ(list, rec("1001^1002^1003^1004^1005^1006"));
    // MaxSelection is read on each call: with 3 only the first three item ids come back.
    manager.Settings().MaxSelection = 3;
    ASSERT_TRUE(manager.getItemList(QStringLiteral("CUSTOMERS"), list));
    EXPECT_EQ(list, rec("1001^1002^1003"));
}

TEST_F(EndToEnd, SearchFileWithAndWithoutCase)
{
    RecordingInteraction ui;
    TDevManager& manager = connect(ui);
    struct Row {
        const char* word;
        bool ignoreCase;
        const char* expected;
    };
    // The same word in lower case finds nothing when case counts, and both items when it is
    // ignored.
    for (const Row& row :
        { Row { "readu", true, "UPDATE.BALANCE" }, Row { "FOR I", false, "CHECK.DEMO^FORMAT.PHONES" },
            Row { "for i", false, "" }, Row { "for i", true, "CHECK.DEMO^FORMAT.PHONES" } }) {
        TEditorFileSearch search;
        search.FileName = QStringLiteral("BP");
        search.SearchWord = QString::fromLatin1(row.word);
        search.IgnoreCase = row.ignoreCase;
        QString list;
        EXPECT_TRUE(manager.Server()->SearchFile(search, list)) << row.word;
        EXPECT_EQ(list, rec(QString::fromLatin1(row.expected))) << row.word;
    }
}

// Whatever the word holds (pattern codes, wildcards, brackets, any of the
// three quote characters), the search answers exactly the items whose text
// holds it.
TEST_F(EndToEnd, SearchFileTakesTheWordLiterally)
{
    // These items are written straight into BP before connecting, so the server finds them on its
    // first search.
    const auto bp = devserver::Account::open(root(), QStringLiteral("DEMO"))->openFile(QStringLiteral("BP"));
    ASSERT_TRUE(bp);
    ASSERT_EQ(bp->write(QStringLiteral("Z.CODES"), rec("* codes^X = 3A 0X 1N")), devserver::ItemStatus::Ok);
    ASSERT_EQ(bp->write(QStringLiteral("Z.DOTS"), rec("X = A[1,2] ... done")), devserver::ItemStatus::Ok);
    // The raw string puts single quotes, backslashes and a double quote into one item.
    ASSERT_EQ(bp->write(QStringLiteral("Z.QUOTES"), QStringLiteral(R"x(Q = 'single' : \back\ : q"w'e\r)x")),
        devserver::ItemStatus::Ok);
    RecordingInteraction ui;
    TDevManager& manager = connect(ui);
    struct Row {
        const char* word;
        bool ignoreCase;
        const char* expected;
    };
    // Pattern-like codes, dots and brackets must match as plain text; the double quote before
    // Cannot finds three demo programs only when the case matches or is ignored.
    const Row rows[] = {
        { "3A", false, "Z.CODES" },
        { "3a", true, "Z.CODES" },
        { "0X", false, "Z.CODES" },
        { "1N", false, "Z.CODES" },
        { "...", false, "Z.DOTS" },
        { "[1,2]", false, "Z.DOTS" },
        { "\"Cannot", false, "CUST.REPORT^FIND.CITY^UPDATE.BALANCE" },
        { "\"cannot", true, "CUST.REPORT^FIND.CITY^UPDATE.BALANCE" },
        { "\"cannot", false, "" },
        { "'single'", false, "Z.QUOTES" },
        { "\\back\\", false, "Z.QUOTES" },
        { "q\"w'e\\r", false, "Z.QUOTES" },
        { "Q\"W'E\\R", true, "Z.QUOTES" },
    };
    for (const Row& row : rows) {
        TEditorFileSearch search;
        search.FileName = QStringLiteral("BP");
        search.SearchWord = QString::fromLatin1(row.word);
        search.IgnoreCase = row.ignoreCase;
        QString list;
        EXPECT_TRUE(manager.Server()->SearchFile(search, list)) << row.word;
        EXPECT_EQ(list, rec(QString::fromLatin1(row.expected))) << row.word;
    }
}

TEST_F(EndToEnd, CompileDictChecksTheItems)
{
    RecordingInteraction ui;
    TDevManager& manager = connect(ui);
    QString text;
    ASSERT_TRUE(
        manager.CompileDicts(QStringLiteral("CUSTOMERS"), QStringLiteral("UPPER.NAME COUNTRY"), text));
    // Lines are split on CR LF, LF or the character 0xFE, so the check does not depend on which
    // separator the server used.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n|\xFE")));
    EXPECT_EQ(lines,
        QStringList({ "Compiling DICT CUSTOMERS UPPER.NAME", "Expression checked, no errors",
            "Compiling DICT CUSTOMERS COUNTRY", "Expression checked, no errors" }));
}

// Each result is one message: the listing, then the verdict on its last line.
TEST_F(EndToEnd, BuildAndCatalogWriteTheListingThenTheVerdict)
{
    RecordingInteraction ui;
    TDevManager& manager = connect(ui);
    QString record = stored("BP", "HELLO");
    // One build writes one output message: the listing with its count of errors, then the verdict
    // as its last line.
    ASSERT_TRUE(manager.Build("BP", "HELLO", "BASIC BP HELLO", record));
    ASSERT_EQ(output.size(), 1);
    EXPECT_TRUE(output[0].endsWith("\r\nBP HELLO Built Successfully")) << output[0].toStdString();
    EXPECT_TRUE(output[0].contains("Compiling BP HELLO\r\n0 error(s)")) << output[0].toStdString();

    output.clear();
    QString subroutine = stored("BP", "UPDATE.BALANCE");
    ASSERT_TRUE(manager.Publish("BP", "UPDATE.BALANCE", "CATALOG BP UPDATE.BALANCE", subroutine));
    ASSERT_EQ(output.size(), 1);
    EXPECT_TRUE(output[0].endsWith("BP UPDATE.BALANCE Cataloged Successfully")) << output[0].toStdString();

    output.clear();
    QString broken = stored("BP", "CHECK.DEMO");
    // The result of the failing build is not checked, only the message it wrote.
    manager.Build("BP", "CHECK.DEMO", "BASIC BP CHECK.DEMO", broken);
    ASSERT_EQ(output.size(), 1);
    // A fault found by the structure check makes the message open with that notice before the
    // compile listing.
    EXPECT_TRUE(output[0].startsWith("Structure check only")) << output[0].toStdString();
    EXPECT_TRUE(output[0].endsWith("\r\nBP CHECK.DEMO Build Error")) << output[0].toStdString();
    EXPECT_TRUE(output[0].contains("\r\nCompiling BP CHECK.DEMO\r\n")) << output[0].toStdString();
    EXPECT_TRUE(output[0].contains("Label MISSING.LABEL not found")) << output[0].toStdString();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('|').toStdString();
}

// Names with blanks and with each quote character, built and catalogued on
// both routes: the plain command line (the name quoted as a command word)
// and the development interface (which builds its own command).
TEST_F(EndToEnd, BuildAndCatalogTakeNamesWithBlanksAndQuotes)
{
    // A blank, a double quote, an apostrophe, a backslash, both quotes together and an asterisk.
    const QStringList names = { "my prog", "say \"hi\"", "it's", "back\\slash", "\"both'", "*" };
    const auto bp = devserver::Account::open(root(), QStringLiteral("DEMO"))->openFile(QStringLiteral("BP"));
    ASSERT_TRUE(bp);
    for (const QString& name : names)
        ASSERT_EQ(bp->write(name, rec("* program^CRT 1^END")), devserver::ItemStatus::Ok)
            << name.toStdString();
    RecordingInteraction ui;
    // The interface entry is removed only before the second pass, so the first manager uses the
    // interface and the second the plain command line; both share one recorded dialog list.
    for (const bool throughInterface : { true, false }) {
        if (!throughInterface)
            ASSERT_EQ(
                devserver::Account::open(root(), QStringLiteral("DEMO"))->voc().remove("larkspan_interface"),
                devserver::ItemStatus::Ok);
        TDevManager& manager = connect(ui);
        ASSERT_EQ(manager.Server()->usesInterface(), throughInterface);
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString() + (throughInterface ? " interface" : " command line"));
            // QuotedCommandName must find a quoting for each name; only the command line uses it,
            // while the item name passed beside it stays unquoted.
            const auto quoted = QuotedCommandName(name);
            ASSERT_TRUE(quoted.has_value());
            output.clear();
            QString record = stored("BP", name);
            manager.Build("BP", name, "BASIC BP " + *quoted, record);
            ASSERT_FALSE(output.isEmpty());
            EXPECT_TRUE(output[0].contains("Compiling BP " + name + "\r\n0 error(s)"))
                << output[0].toStdString();
            EXPECT_TRUE(output[0].contains("Compiled 1 program(s) with no errors"))
                << output[0].toStdString();
            output.clear();
            manager.Publish("BP", name, "CATALOG BP " + *quoted, record);
            ASSERT_FALSE(output.isEmpty());
            EXPECT_TRUE(output[0].contains(name + " added to the account's catalogue"))
                << output[0].toStdString();
        }
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('|').toStdString();
}

// The check reports a fault inside an included item as the compiler does:
// the line of the include, then the line inside the included item.
TEST_F(EndToEnd, BuildReportsFaultsInsideIncludedItemsByLineAndSubLine)
{
    const auto account = devserver::Account::open(root(), QStringLiteral("DEMO"));
    ASSERT_EQ(account->openFile(QStringLiteral("INCLUDES"))
                  ->write(QStringLiteral("BAD.EQU"), rec("* constants^EQU A TO 1^EQU B 2")),
        devserver::ItemStatus::Ok);
    ASSERT_EQ(account->openFile(QStringLiteral("BP"))
                  ->write(QStringLiteral("USES.BAD"),
                      rec("* uses a faulty include^CRT 1^X = 2^$INCLUDE INCLUDES BAD.EQU^END")),
        devserver::ItemStatus::Ok);
    RecordingInteraction ui;
    TDevManager& manager = connect(ui);
    QString record = stored("BP", "USES.BAD");
    manager.Build("BP", "USES.BAD", "BASIC BP USES.BAD", record);
    ASSERT_FALSE(output.isEmpty());
    EXPECT_TRUE(output[0].contains("Compiling BP USES.BAD\r\n4.3: Misformed EQUATE\r\n1 error(s)"))
        << output[0].toStdString();
}

TEST_F(EndToEnd, ReadSaveWithPromptsHistoryAndVersions)
{
    RecordingInteraction ui;
    TDevManager& manager = connect(ui);
    const QString original = stored("BP", "HELLO");
    QString record;
    int fileNumber = -1;
    ASSERT_EQ(manager.OpenItem("BP", "HELLO", record, fileNumber, true), orUpdate);
    EXPECT_EQ(record, original);

    // The one round of prompts is answered with this description.
    ui.promptAnswers = { QStringList { QStringLiteral("Greets in two languages") } };
    QString file = "BP", item = "HELLO";
    // One line is added, joined with a field mark.
    record += FieldMark + QStringLiteral("CRT \"Bonjour\"");
    ASSERT_TRUE(manager.saveItem(fileNumber, file, item, record));
    ASSERT_EQ(ui.promptRounds.size(), 1);
    ASSERT_EQ(ui.promptRounds[0].size(), 1);
    EXPECT_EQ(ui.promptRounds[0][0].PromptName, "DESCRIPTION");
    EXPECT_TRUE(ui.promptRounds[0][0].Mandatory);
    EXPECT_EQ(stored("BP", "HELLO"), record);

    QString history;
    ASSERT_TRUE(manager.getHistory("BP", "HELLO", history));
    // Field 1 of the history lists the versions newest first, 2 then 1 separated by a value mark;
    // field 3 holds the description followed by the user in parentheses.
    EXPECT_EQ(ExtractDyn(history, 1), "2" + QString(ValueMark) + "1");
    EXPECT_EQ(ExtractDyn(history, 3, 1), "Greets in two languages (developer)");
    QString version;
    // Version 1 is the text before the save and version 2 the saved one.
    ASSERT_TRUE(manager.getVersion("BP", "HELLO", "1", version));
    EXPECT_EQ(version, original);
    ASSERT_TRUE(manager.getVersion("BP", "HELLO", "2", version));
    EXPECT_EQ(version, record);
    QString properties;
    ASSERT_TRUE(manager.getProperties("BP", "HELLO", properties));
    EXPECT_TRUE(properties.split(FieldMark).contains("Versions: 2")) << properties.toStdString();
}

// A character the code page cannot hold: the save fails at once, naming the
// character, before the change description is asked for.
TEST_F(EndToEnd, ASaveThatCannotSucceedSaysSoBeforeAskingForADescription)
{
    RecordingInteraction ui;
    TDevManager& manager = connect(ui);
    const QString original = stored("BP", "HELLO");
    QString record;
    int fileNumber = -1;
    ASSERT_EQ(manager.OpenItem("BP", "HELLO", record, fileNumber, true), orUpdate);
    // The euro sign cannot be written in the code page, so each of the three save routes below
    // must fail.
    const QString euro = record + FieldMark + QStringLiteral("CRT \"") + QChar(0x20AC) + QStringLiteral("\"");
    ui.promptAnswers = { QStringList { QStringLiteral("never asked") } };
    QString file = "BP", item = "HELLO", changed = euro, serverText;
    EXPECT_FALSE(manager.saveItem(fileNumber, file, item, changed));
    // changed is reset before each call because the save functions take it by reference and may
    // alter it.
    changed = euro;
    EXPECT_EQ(manager.saveItemChecked(fileNumber, file, item, changed, original, serverText), srFailed);
    QString newFile = "BP", newItem = "HELLO.EURO";
    changed = euro;
    EXPECT_FALSE(manager.saveItemAs(fileNumber, file, item, newFile, newItem, changed));
    // No prompt round was used although an answer was ready, so each failure came before the
    // description was asked for.
    EXPECT_TRUE(ui.promptRounds.isEmpty());
    EXPECT_TRUE(manager.LastError().contains(QChar(0x20AC))) << manager.LastError().toStdString();
    // One failure message per save route.
    ASSERT_EQ(output.size(), 3);
    EXPECT_TRUE(output[0].startsWith("Save failed: BP HELLO: The text holds the character "))
        << output[0].toStdString();
    EXPECT_EQ(stored("BP", "HELLO"), original);
    EXPECT_TRUE(stored("BP", "HELLO.EURO").isEmpty());
}

TEST_F(EndToEnd, CancelledPromptSavesNothing)
{
    RecordingInteraction ui;
    TDevManager& manager = connect(ui);
    const QString original = stored("BP", "HELLO");
    QString record;
    int fileNumber = -1;
    ASSERT_EQ(manager.OpenItem("BP", "HELLO", record, fileNumber, true), orUpdate);
    QString file = "BP", item = "HELLO", changed = "CRT 1";
    // nullopt answers the prompt round as cancelled.
    ui.promptAnswers = { std::nullopt };
    EXPECT_FALSE(manager.saveItem(fileNumber, file, item, changed));
    EXPECT_EQ(stored("BP", "HELLO"), original);
}

TEST_F(EndToEnd, AnItemOpenInAnotherSessionOpensReadOnly)
{
    RecordingInteraction first, second;
    TDevManager& holder = connect(first);
    TDevManager& other = connect(second);
    QString record;
    int fileNumber = -1;
    ASSERT_EQ(holder.OpenItem("BP", "HELLO", record, fileNumber, true), orUpdate);
    // The second session finds the item locked and gets it read-only with one message.
    EXPECT_EQ(other.OpenItem("BP", "HELLO", record, fileNumber, true), orReadOnly);
    ASSERT_EQ(second.messages.size(), 1);
    EXPECT_TRUE(second.messages[0].startsWith("This record is locked by user "))
        << second.messages[0].toStdString();

    // After the holder releases it, the second session can lock the item for update.
    ASSERT_TRUE(holder.releaseItem(fileNumber, "BP", "HELLO", false));
    EXPECT_EQ(other.OpenItem("BP", "HELLO", record, fileNumber, true), orUpdate);
}

// The lock's holder is named as the server knows them, on the interface
// route (the server's own message) and on the plain one (the session asks
// the server's list of users).
class EndToEndLockHolder : public EndToEnd, public ::testing::WithParamInterface<bool> { };

TEST_P(EndToEndLockHolder, ALockedItemNamesItsHolder)
{
    const bool withInterface = GetParam();
    // The removal's result is not checked here; the usesInterface check below fails if the route
    // is wrong.
    if (!withInterface)
        devserver::Account::open(root(), QStringLiteral("DEMO"))->voc().remove("larkspan_interface");
    RecordingInteraction first, second;
    TDevManager& holder = connect(first);
    TDevManager& other = connect(second);
    ASSERT_EQ(holder.Server()->usesInterface(), withInterface);
    QString record;
    int fileNumber = -1;
    ASSERT_EQ(holder.OpenItem("BP", "HELLO", record, fileNumber, true), orUpdate);
    EXPECT_EQ(other.OpenItem("BP", "HELLO", record, fileNumber, true), orReadOnly);
    // The whole message must match: user name, loopback address and a user number of one or more
    // digits.
    const QRegularExpression named(
        QStringLiteral("^This record is locked by user developer from 127\\.0\\.0\\.1 "
                       "\\(user number \\d+\\)\\. Opening Read Only$"));
    ASSERT_EQ(second.messages.size(), 1);
    EXPECT_TRUE(named.match(second.messages[0]).hasMatch()) << second.messages[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Routes, EndToEndLockHolder, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
        return info.param ? std::string("Interface") : std::string("Plain");
    });

// The client libraries: ours, and a stand-in for the vendor's in both
// binding forms (its error text is its own buffer, and it writes past a
// 32,768-byte argument buffer where ours cuts the text).
class EndToEndLibraries : public EndToEnd, public ::testing::WithParamInterface<const char*> {
protected:
    QString library() const { return QString::fromLatin1(GetParam()); }
};

// Failures on the account give their reason, and the program carries on.
TEST_P(EndToEndLibraries, FailuresGiveTheReasonAndNoCrash)
{
    // This session stays outside the managers; its connection is refused, so TearDown has nothing
    // to close for it.
    TQMSession refused(QStringList { ownCopy(library()) });
    ASSERT_TRUE(refused.CreateSession());
    EXPECT_FALSE(refused.OpenConnection(
        host(), QStringLiteral("DEMO"), QString::fromLatin1(kUser), QStringLiteral("wrong"), QString()));
    EXPECT_TRUE(refused.GetLastError().contains("Invalid user name or password"))
        << refused.GetLastError().toStdString();

    // The rest runs on the plain route.
    ASSERT_EQ(devserver::Account::open(root(), QStringLiteral("DEMO"))->voc().remove("larkspan_interface"),
        devserver::ItemStatus::Ok);
    RecordingInteraction ui;
    TDevManager& manager = connect(ui, library());
    QString record;
    int fileNumber = -1;
    // ".." is refused as a record id, both when opening and when saving.
    EXPECT_EQ(manager.OpenItem("BP", "..", record, fileNumber, true), orNotOpened);
    EXPECT_TRUE(manager.LastError().contains("Invalid record id")) << manager.LastError().toStdString();

    ASSERT_EQ(manager.OpenItem("BP", "HELLO", record, fileNumber, true), orUpdate);
    QString file = "BP", item = "..", changed = "CRT 1";
    EXPECT_FALSE(manager.saveItem(fileNumber, file, item, changed));
    EXPECT_TRUE(manager.LastError().contains("Invalid record id")) << manager.LastError().toStdString();

    // With the server stopped, opening fails and leaves some error text.
    stopServer();
    EXPECT_EQ(manager.OpenItem("BP", "HELLO", record, fileNumber, true), orNotOpened);
    EXPECT_FALSE(manager.LastError().isEmpty());
}

// A source of `lines` lines and more than 100 characters each.
QString largeSource(int lines)
{
    // Each of the first lines-1 lines is "* line ", a five-digit zero-padded number, a blank and
    // 95 x, 108 characters, and END closes the text; for 20,000 lines that is 19,999 × 108 +
    // 19,999 field marks + 3 = 2,179,894 characters.
    QStringList text;
    for (int line = 1; line < lines; ++line)
        text.append(
            QStringLiteral("* line %1 ").arg(line, 5, 10, QLatin1Char('0')) + QString(95, QLatin1Char('x')));
    text.append(QStringLiteral("END"));
    return text.join(FieldMark);
}

// An item of 20,000 lines and over 2 MB opens, previews, saves, builds and
// shows its history on the development interface, whatever the library.
TEST_P(EndToEndLibraries, AnItemOfAnySizeTravelsTheInterface)
{
    const QString original = largeSource(20000);
    // Over 2,000,000 characters, as worked out in largeSource.
    ASSERT_GT(original.size(), 2'000'000);
    store("BP", "BIG", original);
    RecordingInteraction ui;
    TDevManager& manager = connect(ui, library());
    ASSERT_TRUE(manager.Server()->usesInterface());

    QString record;
    int fileNumber = -1;
    ASSERT_EQ(manager.OpenItem("BP", "BIG", record, fileNumber, true), orUpdate)
        << manager.LastError().toStdString();
    // Sizes are compared before the full texts, so a shortened text shows its length in the
    // failure.
    EXPECT_EQ(record.size(), original.size());
    EXPECT_TRUE(record == original);
    QString preview;
    int previewFile = -1;
    EXPECT_EQ(manager.OpenItemReadOnly("BP", "BIG", true, preview, previewFile), orReadOnly);
    EXPECT_TRUE(preview == original);

    ui.promptAnswers = { QStringList { QStringLiteral("One line more") } };
    QString file = "BP", item = "BIG";
    // chopped(3) drops the final END; the new comment line and a field mark go before a fresh END.
    const QString changed = original.chopped(3) + QStringLiteral("* one line more") + FieldMark + "END";
    record = changed;
    ASSERT_TRUE(manager.saveItem(fileNumber, file, item, record)) << manager.LastError().toStdString();
    EXPECT_TRUE(record == changed);
    EXPECT_TRUE(stored("BP", "BIG") == changed);

    output.clear();
    // The build runs on the saved text, which must come back unchanged.
    ASSERT_TRUE(manager.Build("BP", "BIG", "BASIC BP BIG", record));
    EXPECT_TRUE(manager.LastOutput().endsWith("BP BIG Built Successfully"))
        << manager.LastOutput().toStdString();
    EXPECT_TRUE(record == changed);

    QString history;
    ASSERT_TRUE(manager.getHistory("BP", "BIG", history));
    // The history and both versions must hold the full texts, the old one and the changed one.
    EXPECT_EQ(ExtractDyn(history, 1), "2" + QString(ValueMark) + "1");
    QString version;
    ASSERT_TRUE(manager.getVersion("BP", "BIG", "1", version));
    EXPECT_TRUE(version == original);
    ASSERT_TRUE(manager.getVersion("BP", "BIG", "2", version));
    EXPECT_TRUE(version == changed);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").left(500).toStdString();
}

// Test names come from the path: the client library gives OurLibrary, the decorated path
// VendorDecorated, and any other path VendorUndecorated.
INSTANTIATE_TEST_SUITE_P(Libraries, EndToEndLibraries,
    ::testing::Values(TORVANE_QMCLIENT_LIBRARY, VENDOR_QM_DECORATED_PATH, VENDOR_QM_UNDECORATED_PATH),
    [](const ::testing::TestParamInfo<const char*>& info) {
        const std::string path(info.param);
        return path == TORVANE_QMCLIENT_LIBRARY ? std::string("OurLibrary")
            : path == VENDOR_QM_DECORATED_PATH  ? std::string("VendorDecorated")
                                                : std::string("VendorUndecorated");
    });

} // namespace
