/*
 * Checks how TConnectionHistory keeps connections in the user settings store. Entries are numbered
 * from 1 under History/n and the latest connection is kept under Last. Tests cover duplicates of
 * the same values, the separate port field, renumbering after removal, renamed type strings, slots
 * with an empty host, and a damaged store file. Before each test the fixture points user-scope
 * settings at a fresh temporary folder, so tests share no stored state.
 */
#include "connectionhistory.h"
#include "statestore.h"

#include "tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// Points the user's settings store at a fresh folder for each test.
class ConnectionHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both formats are redirected so the store lands in the temporary folder whichever format
        // it uses.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, fDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, fDir.path());
    }

    // A fresh QSettings on each call rereads the file, so checks see what the history class
    // actually wrote.
    QSettings store() const { return QSettings(QStringLiteral("Ostrel"), QStringLiteral("Torvane")); }

    TempDir fDir;
    TConnectionHistory fHistory;
    // fDev and fTest differ only in account path, and fQm uses another type string.
    const TConnectionEntry fDev { "srv1", "/u/dev", "alice", "Rocket UniVerse" };
    const TConnectionEntry fTest { "srv1", "/u/test", "alice", "Rocket UniVerse" };
    const TConnectionEntry fQm { "qm1", "DEMO", "bob", "Ladybridge OpenQM" };
};

TEST_F(ConnectionHistoryTest, FirstConnectionIsEntryOneAndLast)
{
    EXPECT_TRUE(fHistory.entries().isEmpty());
    EXPECT_FALSE(fHistory.last().has_value());
    fHistory.recordConnection(fDev);
    EXPECT_EQ(fHistory.entries(), QList<TConnectionEntry>({ fDev }));
    ASSERT_TRUE(fHistory.last().has_value());
    EXPECT_EQ(*fHistory.last(), fDev);
    const QSettings s = store();
    EXPECT_EQ(s.value("History/1/Host").toString(), QStringLiteral("srv1"));
    EXPECT_EQ(s.value("History/1/DBType").toString(), QStringLiteral("Rocket UniVerse"));
    EXPECT_EQ(s.value("Last/User").toString(), QStringLiteral("alice"));
}

// Matching is case-sensitive: "ALICE" counts as a new user. The new entry is added at the end and
// becomes the last connection.
TEST_F(ConnectionHistoryTest, SameFourValuesAreRememberedOnce)
{
    fHistory.recordConnection(fDev);
    fHistory.recordConnection(fDev);
    EXPECT_EQ(fHistory.entries().size(), 1);
    TConnectionEntry otherUser = fDev;
    otherUser.User = "ALICE";
    fHistory.recordConnection(otherUser);
    EXPECT_EQ(fHistory.entries(), QList<TConnectionEntry>({ fDev, otherUser }));
    EXPECT_EQ(*fHistory.last(), otherUser);
}

// Older type strings are rewritten when read, both in the history and in Last. Recording the
// rewritten name then matches the stored entry, so no duplicate is added.
TEST_F(ConnectionHistoryTest, IbmNamesReadAsRocket)
{
    QSettings s = store();
    s.setValue("History/1/Host", "old");
    s.setValue("History/1/DBType", "IBM UniData");
    s.setValue("Last/Host", "old");
    s.setValue("Last/DBType", "IBM UniVerse");
    s.sync();
    EXPECT_EQ(fHistory.entries().at(0).DBType, QStringLiteral("Rocket UniData"));
    EXPECT_EQ(fHistory.last()->DBType, QStringLiteral("Rocket UniVerse"));
    // Listed as Rocket, so the same connection today is no new entry.
    fHistory.recordConnection({ "old", "", "", "Rocket UniData" });
    EXPECT_EQ(fHistory.entries().size(), 1);
}

// withPort and fQm differ only in port, so they form two entries. The port is written under
// History/n/Port, and Last gets no Port when the entry has none.
TEST_F(ConnectionHistoryTest, ThePortIsKeptOnItsOwnAndOldHostsGiveThemUp)
{
    const TConnectionEntry withPort { "qm1", "DEMO", "bob", "Ladybridge OpenQM", "4244" };
    fHistory.recordConnection(withPort);
    fHistory.recordConnection(fQm);
    EXPECT_EQ(fHistory.entries(), QList<TConnectionEntry>({ withPort, fQm }));
    EXPECT_EQ(store().value("History/1/Port").toString(), "4244");
    EXPECT_FALSE(store().contains("Last/Port")); // the family's own port

    // An entry kept before the port had its own field carried it in the host.
    QSettings s = store();
    s.setValue("History/3/Host", "db2:4243");
    s.setValue("History/3/DBType", "Ladybridge OpenQM");
    s.sync();
    // A host written as "db2:4243" in slot 3 is split into host and port when read.
    const TConnectionEntry old = fHistory.entries().at(2);
    EXPECT_EQ(old.Host, "db2");
    EXPECT_EQ(old.Port, "4243");
}

// remove takes a zero-based position, so 1 drops fTest. The store is renumbered: qm1 moves to slot
// 2 and slot 3 disappears. Position 5 is out of range and returns false.
TEST_F(ConnectionHistoryTest, DeleteRenumbersWithoutGaps)
{
    fHistory.recordConnection(fDev);
    fHistory.recordConnection(fTest);
    fHistory.recordConnection(fQm);
    ASSERT_TRUE(fHistory.remove(1));
    EXPECT_EQ(fHistory.entries(), QList<TConnectionEntry>({ fDev, fQm }));
    const QSettings s = store();
    EXPECT_EQ(s.value("History/2/Host").toString(), QStringLiteral("qm1"));
    EXPECT_FALSE(s.contains("History/3/Host"));
    EXPECT_FALSE(fHistory.remove(5));
}

// The slot with an empty host is left out of entries(). The new connection is still written after
// slot 2, not into slot 1.
TEST_F(ConnectionHistoryTest, EntryWithEmptyHostIsSkippedButNeverOverwritten)
{
    QSettings s = store();
    s.setValue("History/1/Host", "");
    s.setValue("History/1/User", "ghost");
    s.setValue("History/2/Host", "kept");
    s.sync();
    EXPECT_EQ(fHistory.entries().size(), 1);
    fHistory.recordConnection(fDev);
    EXPECT_EQ(fHistory.entries(), QList<TConnectionEntry>({ TConnectionEntry { "kept", "", "", "" }, fDev }));
}

} // namespace

namespace {

// A line the store cannot parse would make the next write drop every section
// from there on: the whole file is kept aside first, once, and said so.
TEST_F(ConnectionHistoryTest, ADamagedStoreIsKeptAsideBeforeTheFirstWrite)
{
    // The unmatched quote makes the parser stop reading there, so the History section after it is
    // lost.
    const QByteArray damaged = "[Last]\nHost=a\n\"oops=1\n[History]\n1\\Host=old\n";
    const QString file = fDir.write("Ostrel/Torvane.conf", damaged);
    // QSettings reads up to the damage without a word (a new store's status
    // is NoError): the next write would drop the History section.
    ASSERT_EQ(store().value("Last/Host").toString(), "a");
    ASSERT_FALSE(store().contains("History/1/Host"));
    // The first call must name the file and where the copy was kept, and a second call returns an
    // empty message. The later write must leave exactly one ".damaged-*" copy holding the original
    // bytes.
    const QString message = ProtectDamagedStateStore();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(file))) << message.toStdString();
    EXPECT_TRUE(message.contains("kept as")) << message.toStdString();
    EXPECT_TRUE(ProtectDamagedStateStore().isEmpty()) << "reported once";
    fHistory.recordConnection(fDev);
    const QStringList copies
        = QFileInfo(file).absoluteDir().entryList({ QFileInfo(file).fileName() + ".damaged-*" }, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    QFile copy(QFileInfo(file).absoluteDir().filePath(copies[0]));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), damaged);
}

} // namespace
