/*
 * Drives the larkspan_interface command through a DemoAccount's registry, as numbered users, and
 * checks what it writes back into its five-entry argument list: Params, OutData, and a status and
 * message packed into ErrText. call builds that list, turning the readable marks of InData into
 * real ones, then reads the answer back from the same list after the registry returns. save chains
 * the two-call save, where the first call asks for a description and the second writes. record
 * reads the stored item straight from the account's file, so tests can see what the interface did
 * apart from what it reports.
 */
#include "demoaccount.h"
#include "marks.h"
#include "memorysource.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

using devserver::kFieldMark;
using devserver::kValueMark;

namespace {

// One call of the interface as the OpenQM family sends it:
// (Action, Params, InData, OutData, ErrText).
struct Reply {
    // False when the registry itself refused the call; then only failure is filled and status
    // keeps its default of 0, so check called before reading status.
    bool called = false;
    QString failure;
    int status = 0;
    QString message;
    QString params;
    QString outData;
};

// The action number goes in as decimal text. InData goes through MemorySource::rec, so
// "^^BP^HELLO^0" becomes two empty fields followed by BP, HELLO and 0, split by field marks.
// ErrText always starts empty, so whatever it holds afterwards comes from the command.
Reply call(DemoAccount& demo, int user, int action, const QString& readableInData,
    const QString& outData = {}, const QString& params = {})
{
    QStringList args
        = { QString::number(action), params, MemorySource::rec(readableInData), outData, QString() };
    const devserver::CallResult result = demo.registry().call(demo.user(user), "larkspan_interface", args);
    Reply reply;
    reply.called = result.ok;
    reply.failure = result.error;
    // On a refused call the list may not hold an answer, so nothing is read from it.
    if (!result.ok)
        return reply;
    reply.params = args[1];
    reply.outData = args[3];
    // ErrText carries the message in field 0 and the status in field 1. An absent or non-numeric
    // status reads as 0, because QString::toInt returns 0 on failure.
    reply.message = args[4].section(kFieldMark, 0, 0);
    reply.status = args[4].section(kFieldMark, 1, 1).toInt();
    return reply;
}

QString record(DemoAccount& demo, const QString& file, const QString& item)
{
    QString text;
    demo.account().openFile(file)->read(item, text);
    return text;
}

// A whole save: the first call asks for the description, the second saves.
Reply save(DemoAccount& demo, int user, const QString& item, const QString& text, const QString& description)
{
    // The second call is made only when the first asks for a description (Params "2") with status
    // 0. Otherwise the first reply is returned, so a refusal shows its own status. The second call
    // adds a DESCRIPTION field in front of the item fields and sends the new text as OutData.
    const Reply first = call(demo, user, 7, "^^BP^" + item + "^0");
    if (first.status != 0 || first.params != "2")
        return first;
    return call(demo, user, 9, "DESCRIPTION^" + description + "^BP^" + item + "^0", text);
}

TEST(Interface, InitialiseSaysGoOn)
{
    DemoAccount demo;
    // Action 1 answers Params "1" to go on; action 2 lists the features offered in OutData.
    const Reply first = call(demo, 1, 1, "");
    EXPECT_TRUE(first.called);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.params, "1");
    const Reply second = call(demo, 1, 2, "^");
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.outData, "SAVECHECK"); // the features it offers
}

// What a checked save carries in Params: the SHA-256 of the record the
// window saw, as bytes (one per character), in lower-case hex.
QString seen(const QString& record)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(record.toLatin1(), QCryptographicHash::Sha256).toHex());
}

// A save that carries what the window saw goes through only while the
// stored item is still that; otherwise status 6 at whichever call notices,
// the stored item in OutData, nothing written and no version kept.
TEST(Interface, ACheckedSaveIsRefusedWhenTheItemChangedSinceItWasSeen)
{
    struct Case {
        const char* name;
        bool seenIsCurrent; // the window saw what is stored at the first call
        bool changedBetweenCalls; // another writer changes the item after the first call
        int firstStatus;
        int secondStatus;
    };
    // The second status of -1 is never compared, because a refusal at the first call skips the
    // second. ChangedBeforeTheSave hashes a text that differs from what is stored, so the first
    // check fails. ChangedDuringThePrompt hashes what is stored, but the item is rewritten before
    // the second call.
    const Case cases[] = {
        { "Unchanged", true, false, 0, 0 },
        { "ChangedBeforeTheSave", false, false, 6, -1 },
        { "ChangedDuringThePrompt", true, true, 0, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoAccount demo;
        const QString stored = record(demo, "BP", "HELLO");
        const QString hash = seen(c.seenIsCurrent ? stored : stored + "x");
        const Reply first = call(demo, 1, 7, "^^BP^HELLO^0", {}, hash);
        EXPECT_EQ(first.status, c.firstStatus) << first.message.toStdString();
        // Refused at the first call: OutData holds the stored item, and the item is still
        // unchanged. The loop moves on without a second call.
        if (c.firstStatus == 6) {
            EXPECT_EQ(first.outData, stored);
            EXPECT_EQ(first.message, "BP HELLO was changed since it was read; not saved");
            EXPECT_EQ(record(demo, "BP", "HELLO"), stored);
            continue;
        }
        EXPECT_EQ(first.params, "2");
        QString current = stored;
        if (c.changedBetweenCalls) {
            current = "* theirs";
            // Written straight to the file, bypassing the interface, as another writer would,
            // after the first call has passed its check.
            demo.account().openFile("BP")->write("HELLO", current);
        }
        // The same hash goes again with the save, so the comparison is made a second time against
        // the item as it is now.
        const Reply second = call(demo, 1, 9, "DESCRIPTION^mine^BP^HELLO^0", "* mine", hash);
        EXPECT_EQ(second.status, c.secondStatus) << second.message.toStdString();
        if (c.secondStatus == 0) {
            EXPECT_EQ(record(demo, "BP", "HELLO"), "* mine");
        } else {
            EXPECT_EQ(second.outData, current);
            EXPECT_EQ(record(demo, "BP", "HELLO"), current);
            // An empty history (action 18) shows that a refused save kept no version.
            EXPECT_TRUE(call(demo, 1, 18, "^^BP^HELLO").outData.isEmpty());
        }
    }
}

TEST(Interface, ReadForUpdateLocksAndOthersGetReadOnly)
{
    DemoAccount demo;
    const QString hello = record(demo, "BP", "HELLO");
    // Action 5 asks for the lock; Params "1" grants it. Action 6 then reads the item with empty
    // Params.
    EXPECT_EQ(call(demo, 1, 5, "^^BP^HELLO^0^0^0").params, "1");
    const Reply mine = call(demo, 1, 6, "^^BP^HELLO^0^0^0");
    EXPECT_EQ(mine.status, 0);
    EXPECT_EQ(mine.outData, hello);
    EXPECT_TRUE(mine.params.isEmpty());

    // While user 1 holds the lock, user 2 is answered with Params "3" and status 2, a warning
    // rather than a refusal.
    const Reply refused = call(demo, 2, 5, "^^BP^HELLO^0^0^0");
    EXPECT_EQ(refused.params, "3");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.message, "This record is locked by user 1. Opening Read Only");
    // The client turns read-only on after Params "3".
    const Reply theirs = call(demo, 2, 6, "^^BP^HELLO^-1^0^0");
    EXPECT_EQ(theirs.status, 0);
    EXPECT_EQ(theirs.outData, hello);
    // A client that still asks for update is told, and gets read-only.
    const Reply insisting = call(demo, 2, 6, "^^BP^HELLO^0^0^0");
    EXPECT_EQ(insisting.status, 2);
    EXPECT_EQ(insisting.params, "3");
    EXPECT_EQ(insisting.message, "This record is locked by user 1. Opening Read Only");
    EXPECT_EQ(insisting.outData, hello);
}

TEST(Interface, ReadOfANewItemForUpdateIsEmpty)
{
    DemoAccount demo;
    // An item that does not exist yet reads as empty for update with status 0. Asked read-only, it
    // gives status 1. A file that does not exist gives status 3.
    const Reply r = call(demo, 1, 6, "^^BP^NEW.PROG^0^0^0");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.outData.isEmpty());
    EXPECT_EQ(call(demo, 1, 6, "^^BP^NEW.PROG^-1^0^0").status, 1); // read-only: nothing to show
    EXPECT_EQ(call(demo, 1, 5, "^^NOFILE^X^0^0^0").status, 3);
}

TEST(Interface, SaveAsksForADescriptionAndKeepsVersions)
{
    DemoAccount demo;
    const QString original = record(demo, "BP", "HELLO");
    // The first save call answers with a prompt description in OutData rather than writing
    // anything.
    const Reply first = call(demo, 1, 7, "^^BP^HELLO^0");
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(first.params, "2");
    EXPECT_EQ(first.outData,
        MemorySource::rec("DESCRIPTION^Describe this change^1^"
                          "Kept with this version in the item's history^0^"));

    // Adds one line, as a new field separated by a field mark.
    const QString changed = original + kFieldMark + "* one more line";
    const Reply second = call(demo, 1, 9, "DESCRIPTION^Added a comment^BP^HELLO^0", changed);
    ASSERT_EQ(second.status, 0) << second.message.toStdString();
    EXPECT_EQ(second.outData, changed);
    EXPECT_EQ(record(demo, "BP", "HELLO"), changed);

    const Reply history = call(demo, 1, 18, "^^BP^HELLO");
    // History holds three fields, each with one value per version, newest first. Field 0 lists the
    // version numbers "2]1", and field 2 starts with the latest description, followed by the user
    // in parentheses.
    const QStringList fields = history.outData.split(kFieldMark);
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[0], "2" + QString(kValueMark) + "1");
    EXPECT_EQ(fields[1].split(kValueMark).size(), 2);
    EXPECT_EQ(fields[2].split(kValueMark).first(), "Added a comment (user1)");

    // Action 16 returns a version's text: version 1 is the original and version 2 the saved text.
    // Action 15 on a version that does not exist (9) gives status 3.
    EXPECT_EQ(call(demo, 1, 16, "^^BP^HELLO^1").outData, original);
    EXPECT_EQ(call(demo, 1, 16, "^^BP^HELLO^2").outData, changed);
    EXPECT_EQ(call(demo, 1, 15, "^^BP^HELLO^9").status, 3);
}

TEST(Interface, SaveWithoutDescriptionWritesNothing)
{
    DemoAccount demo;
    const QString original = record(demo, "BP", "HELLO");
    // A description of blanks only is refused with status 1, and no version is kept.
    const Reply r = save(demo, 1, "HELLO", "changed", "   ");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(record(demo, "BP", "HELLO"), original);
    EXPECT_TRUE(call(demo, 1, 18, "^^BP^HELLO").outData.isEmpty());
}

TEST(Interface, SaveOfAnItemLockedByAnotherUserIsRefused)
{
    DemoAccount demo;
    const QString original = record(demo, "BP", "HELLO");
    // User 1 locks by reading for update, so both of user 2's save calls are refused with status
    // 3, including a direct action 9 that skips the prompt.
    call(demo, 1, 6, "^^BP^HELLO^0^0^0");
    const Reply first = call(demo, 2, 7, "^^BP^HELLO^0");
    EXPECT_EQ(first.status, 3);
    EXPECT_TRUE(first.message.contains("locked by user 1"));
    EXPECT_EQ(call(demo, 2, 9, "DESCRIPTION^sneaky^BP^HELLO^0", "x").status, 3);
    EXPECT_EQ(record(demo, "BP", "HELLO"), original);
}

TEST(Interface, SaveUnderAnotherName)
{
    DemoAccount demo;
    // The target file and item come first, then the file and item the text was read from.
    EXPECT_EQ(call(demo, 1, 7, "^^BP^HELLO2^BP^HELLO").params, "2");
    const Reply r = call(demo, 1, 9, "DESCRIPTION^Copy of HELLO^BP^HELLO2^BP^HELLO", "CRT 2");
    EXPECT_EQ(r.status, 0) << r.message.toStdString();
    EXPECT_EQ(record(demo, "BP", "HELLO2"), "CRT 2");
}

TEST(Interface, ReleaseLetsAnotherUserLock)
{
    DemoAccount demo;
    call(demo, 1, 6, "^^BP^HELLO^0^0^0");
    // After actions 21 and 10 from user 1, user 2's lock request is granted (Params "1").
    EXPECT_EQ(call(demo, 1, 21, "^^BP^HELLO^1").status, 0);
    EXPECT_EQ(call(demo, 1, 10, "^^BP^HELLO").status, 0);
    EXPECT_EQ(call(demo, 2, 5, "^^BP^HELLO^0^0^0").params, "1");
}

TEST(Interface, BuildAndCatalogReturnTheCommandOutput)
{
    DemoAccount demo;
    // Build (action 12) returns the command output in Params as one line per field, and OutData
    // comes back as sent. A failing build gives status 1. Catalogue (action 14) follows the same
    // rules.
    EXPECT_EQ(call(demo, 1, 11, "^^BP^HELLO", "text").status, 0);
    const Reply built = call(demo, 1, 12, "^^BP^HELLO", "text");
    EXPECT_EQ(built.status, 0);
    EXPECT_TRUE(built.params.split(kFieldMark).contains("Compiling BP HELLO"));
    EXPECT_EQ(built.outData, "text");

    const Reply broken = call(demo, 1, 12, "^^BP^CHECK.DEMO");
    EXPECT_EQ(broken.status, 1);
    EXPECT_TRUE(broken.params.split(kFieldMark).contains("   CHECK.DEMO")) << broken.params.toStdString();

    const Reply catalogued = call(demo, 1, 14, "^^BP^UPDATE.BALANCE");
    EXPECT_EQ(catalogued.status, 0);
    EXPECT_TRUE(catalogued.params.contains("added to the account's catalogue"));
    EXPECT_EQ(call(demo, 1, 14, "^^BP^CHECK.DEMO").status, 1);
}

TEST(Interface, PropertiesDescribeTheItem)
{
    DemoAccount demo;
    // The save leaves user 1 holding the lock and a second version. "CRT 1" has five characters,
    // hence "Size: 5 bytes" when user 2 asks for properties.
    save(demo, 1, "HELLO", "CRT 1", "short");
    const Reply r = call(demo, 2, 20, "^^BP^HELLO");
    EXPECT_EQ(r.status, 0);
    const QStringList lines = r.outData.split(kFieldMark);
    EXPECT_TRUE(lines.contains("Size: 5 bytes"));
    EXPECT_TRUE(lines.contains("Versions: 2"));
    EXPECT_TRUE(lines.contains("Locked by user 1"));
    EXPECT_TRUE(lines.filter("Last change: ").first().endsWith(" by user1"));
}

TEST(Interface, BadRequests)
{
    DemoAccount demo;
    // An unknown action and an item path containing "../" both give status 3. A list of three
    // entries instead of five fails at the registry, so ok is false and no status is set.
    EXPECT_EQ(call(demo, 1, 99, "").status, 3);
    EXPECT_EQ(call(demo, 1, 6, "^^BP^../VOC/BP^0^0^0").status, 3);
    QStringList three = { "1", "", "" };
    EXPECT_FALSE(demo.registry().call(demo.user(1), "larkspan_interface", three).ok);
}

TEST(Interface, AnAccountWithoutItAnswersAsWithout)
{
    DemoAccount demo;
    // While VOC holds larkspan_interface, trova.server reports its name in entry 2. Once the entry
    // is removed, the call fails to load and entry 2 comes back empty.
    QStringList probe = { "1", "", "", "" };
    ASSERT_TRUE(demo.registry().call(demo.user(1), "trova.server", probe).ok);
    EXPECT_EQ(probe[2], "larkspan_interface");

    demo.account().voc().remove("larkspan_interface");
    const Reply r = call(demo, 1, 1, "");
    EXPECT_FALSE(r.called);
    EXPECT_TRUE(r.failure.contains("Cannot load")) << r.failure.toStdString();
    QStringList again = { "1", "", "", "" };
    ASSERT_TRUE(demo.registry().call(demo.user(1), "trova.server", again).ok);
    EXPECT_TRUE(again[2].isEmpty());
}

} // namespace
