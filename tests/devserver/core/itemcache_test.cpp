// Queries over the item cache see every change made to the account's files,
// by the server or behind its back, and the cache holds what it read.
#include "account.h"
#include "itemcache.h"
#include "query/accountsource.h"
#include "query/queryengine.h"
#include "tempdir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace devserver;

namespace {

// An account with the file ITEMS holding A, B and C, each "old" in field 1.
class ItemCacheTest : public ::testing::Test {
protected:
    // Builds the account in the temporary root, creates ITEMS and writes the three records through
    // the server's own file, so every test starts from the same three items.
    ItemCacheTest()
    {
        account = Account::create(root.path(), QStringLiteral("DEMO"));
        account->createFile(QStringLiteral("ITEMS"));
        items = *account->openFile(QStringLiteral("ITEMS"));
        for (const char* id : { "A", "B", "C" })
            items.write(QString::fromLatin1(id), QStringLiteral("old\xFEx"));
    }

    // Runs one query with a fresh AccountRecordSource over the shared account and the given cache,
    // so only the cache carries state from one query to the next; a query that gives no list comes
    // back as an empty list.
    QStringList select(ItemCache& cache, const QString& query)
    {
        const AccountRecordSource source(*account, &cache);
        return runQuery(query, source).list.value_or(QStringList());
    }

    QString itemPath(const QString& id) const { return items.folder() + QLatin1Char('/') + id; }

    // Declared before account and items, so when the fixture is destroyed, members going in
    // reverse order, the temporary folder outlives both.
    TempDir root;
    std::optional<Account> account;
    DirectoryFile items;
};

// Writes an item file in place, as an editor that does not rename does, and
// gives it back its old timestamps: only the bytes differ.
void rewriteInPlace(const QString& path, const QByteArray& bytes)
{
    // Reads the access and modification times before writing so that utimensat can put both back,
    // leaving the content as the only sign of the change.
    struct stat before { };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write(bytes);
    file.close();
    // utimensat takes the access time first and the modification time second.
    const timespec times[2] = { before.st_atim, before.st_mtim };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// One row of the table: a named change to the ITEMS folder and the two query results expected
// after it.
struct DiskChange {
    const char* name;
    std::function<void(const DirectoryFile& items)> change;
    QStringList old; // SSELECT ITEMS WITH F1 = "old" after the change
    QStringList changed; // SSELECT ITEMS WITH F1 = "new" after the change
};

// Lets googletest print a failing parameter by its name instead of its bytes.
void PrintTo(const DiskChange& change, std::ostream* os) { *os << change.name; }

class DiskChangeTable : public ItemCacheTest, public ::testing::WithParamInterface<DiskChange> { };

// The first query fills the cache with all three items, so the queries after the change pass only
// if the cache notices it.
TEST_P(DiskChangeTable, NextQuerySeesIt)
{
    ItemCache cache(1 << 20);
    ASSERT_EQ(
        select(cache, QStringLiteral("SSELECT ITEMS WITH F1 = \"old\"")), QStringList({ "A", "B", "C" }));
    GetParam().change(items);
    EXPECT_EQ(select(cache, QStringLiteral("SSELECT ITEMS WITH F1 = \"old\"")), GetParam().old);
    EXPECT_EQ(select(cache, QStringLiteral("SSELECT ITEMS WITH F1 = \"new\"")), GetParam().changed);
}

// Changes made straight on disk, not through the server; the last argument names each test after
// its row.
INSTANTIATE_TEST_SUITE_P(BehindTheServersBack, DiskChangeTable,
    ::testing::Values(DiskChange { "SameSizeSameTimestamp",
                          [](const DirectoryFile& f) { rewriteInPlace(f.folder() + "/A", "new\nx\n"); },
                          { "B", "C" }, { "A" } },
        DiskChange { "SavedThroughARename",
            [](const DirectoryFile& f) {
                // Saves B as an editor that writes a swap file and renames it over the original
                // would; QFile::rename refuses an existing target, so the last step over B uses
                // std::rename, which replaces it.
                QFile temp(f.folder() + "/B.swp");
                ASSERT_TRUE(temp.open(QIODevice::WriteOnly));
                temp.write("new\nx\n");
                temp.close();
                ASSERT_TRUE(QFile::rename(f.folder() + "/B.swp", f.folder() + "/B.new"));
                ASSERT_EQ(std::rename(QFile::encodeName(f.folder() + "/B.new").constData(),
                              QFile::encodeName(f.folder() + "/B").constData()),
                    0);
            },
            { "A", "C" }, { "B" } },
        DiskChange { "Added",
            [](const DirectoryFile& f) {
                // D holds the one field "new", so it joins the "new" result while A, B and C stay
                // "old".
                QFile added(f.folder() + "/D");
                ASSERT_TRUE(added.open(QIODevice::WriteOnly));
                added.write("new\n");
            },
            { "A", "B", "C" }, { "D" } },
        DiskChange { "Removed", [](const DirectoryFile& f) { ASSERT_TRUE(QFile::remove(f.folder() + "/C")); },
            { "A", "B" }, {} },
        DiskChange { "CheckoutOfSeveral",
            [](const DirectoryFile& f) {
                rewriteInPlace(f.folder() + "/A", "new\nx\n");
                ASSERT_TRUE(QFile::remove(f.folder() + "/B"));
                QFile added(f.folder() + "/E");
                ASSERT_TRUE(added.open(QIODevice::WriteOnly));
                added.write("new\n");
            },
            { "C" }, { "A", "E" } },
        DiskChange { "FolderMadeAgain",
            [](const DirectoryFile& f) {
                // The whole folder goes and comes back with only A, so no record cached from
                // before may survive.
                ASSERT_TRUE(QDir(f.folder()).removeRecursively());
                ASSERT_TRUE(QDir().mkpath(f.folder()));
                QFile added(f.folder() + "/A");
                ASSERT_TRUE(added.open(QIODevice::WriteOnly));
                added.write("new\n");
            },
            {}, { "A" } },
        DiskChange { "FolderSwappedByRenames",
            [](const DirectoryFile& f) {
                // The old folder is renamed aside, not deleted, so its items still exist on disk
                // under another name; the queries must follow the path, not the folder they first
                // read.
                const QString fresh = f.folder() + ".fresh";
                ASSERT_TRUE(QDir().mkpath(fresh));
                QFile added(fresh + "/B");
                ASSERT_TRUE(added.open(QIODevice::WriteOnly));
                added.write("new\n");
                added.close();
                ASSERT_TRUE(QDir().rename(f.folder(), f.folder() + ".old"));
                ASSERT_TRUE(QDir().rename(fresh, f.folder()));
            },
            {}, { "B" } }),
    [](const auto& info) { return std::string(info.param.name); });

// The same table, this time through the server's own writes and removals.
INSTANTIATE_TEST_SUITE_P(ByTheServer, DiskChangeTable,
    ::testing::Values(
        DiskChange { "Written", [](const DirectoryFile& f) { f.write("A", QStringLiteral("new\xFEx")); },
            { "B", "C" }, { "A" } },
        DiskChange { "WrittenNew", [](const DirectoryFile& f) { f.write("D", QStringLiteral("new")); },
            { "A", "B", "C" }, { "D" } },
        DiskChange { "Deleted", [](const DirectoryFile& f) { f.remove("B"); }, { "A", "C" }, {} }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemCacheTest, HoldsWhatItReadWithinItsLimit)
{
    const QString query = QStringLiteral("SSELECT ITEMS WITH F1 = \"old\"");
    ItemCache roomy(1 << 20);
    select(roomy, query);
    EXPECT_EQ(roomy.recordBytes(), 3 * 5); // "old" FM "x", three times
    // Removing C through the server also drops its record from the cache: two records of five
    // characters are left.
    items.remove("C");
    select(roomy, query);
    EXPECT_EQ(roomy.recordBytes(), 2 * 5);

    ItemCache tight(7); // room for one record
    // Two matching records need 10 bytes, more than the limit of 7, so only one is kept; the
    // second run must read the other again and still answer both.
    EXPECT_EQ(select(tight, query), QStringList({ "A", "B" }));
    EXPECT_EQ(select(tight, query), QStringList({ "A", "B" }));
    EXPECT_EQ(tight.recordBytes(), 5);

    // A limit of 0 keeps nothing, yet queries still answer from disk.
    ItemCache none(0);
    EXPECT_EQ(select(none, query), QStringList({ "A", "B" }));
    EXPECT_EQ(none.recordBytes(), 0);
}

// Queries on several threads while the server rewrites an item: each query
// sees at least the value written before it began.
TEST_F(ItemCacheTest, ConcurrentQueriesSeeEveryFinishedWrite)
{
    ItemCache cache(1 << 20);
    std::atomic<int> written { 0 };
    std::atomic<bool> done { false };
    std::atomic<int> stale { 0 };
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!done) {
                // The floor is taken before the query starts, so any value the query reads must be
                // at least this one; a smaller value counts as stale.
                const int floor = written.load();
                const QStringList found
                    = select(cache, QStringLiteral("SELECT ITEMS \"A\" WITH F1 >= \"%1\"").arg(floor));
                if (found != QStringList { "A" })
                    ++stale;
            }
        });
    }
    // Each write finishes before its number is published in written, so a reader never expects a
    // value not yet on disk.
    for (int n = 1; n <= 300; ++n) {
        items.write("A", QString::number(n));
        written = n;
    }
    done = true;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(stale.load(), 0);
    // After the readers stop, the cache must answer with the last of the 300 writes.
    EXPECT_EQ(select(cache, QStringLiteral("SELECT ITEMS WITH F1 = \"300\"")), QStringList { "A" });
}

} // namespace
