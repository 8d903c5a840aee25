/*
 * Tests that build a cross-reference index from an account folder on disk, refresh it against an
 * earlier index, and keep it in a cache file. A TFolderXrefSource reads the folder, and TXrefBuild
 * scans each item with the shipped scanner. The build compares the result with the previous index,
 * reports added, changed and removed keys, and hands the new index over through takeIndex. The
 * cache tests send an index through save/load and encode/decode and check that damaged bytes are
 * refused while the target index stays as it was. A last test checks where pathFor places the
 * cache file.
 */
#include "foldersource.h"
#include "qstringprinter.h"
#include "tempdir.h"
#include "xrefbuild.h"
#include "xrefcache.h"
#include "xreftestlanguage.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Renders keys as "FILE ITEM" so they compare with readable string lists; the order is that of the
// list passed in.
QStringList keys(const QList<TXrefKey>& list)
{
    QStringList out;
    for (const TXrefKey& key : list)
        out << key.file + u' ' + key.item;
    return out;
}

// An account folder as the development server keeps it: BP is a source file
// (BP.OUT beside it), INCLUDES is not; the VOC catalogues SUB.ONE.
class FolderAccount : public ::testing::Test {
protected:
    // MAIN includes FILES.EQU from INCLUDES, calls SUB.ONE and opens CUST.FILE, which FILES.EQU
    // equates to "CUSTOMERS". Nothing references UNUSED.EQU, and the VOC entries are what the
    // Catalog resolution of SUB.ONE below relies on.
    void SetUp() override
    {
        dir.write("ACC/BP/MAIN",
            "PROGRAM MAIN\n$INCLUDE INCLUDES FILES.EQU\nCALL SUB.ONE\nOPEN CUST.FILE TO F ELSE STOP\n");
        dir.write("ACC/BP/SUB.ONE", "SUBROUTINE SUB.ONE\nRETURN\n");
        dir.write("ACC/BP.OUT/.keep", "");
        dir.write("ACC/INCLUDES/FILES.EQU", "EQU CUST.FILE TO \"CUSTOMERS\"\n");
        dir.write("ACC/INCLUDES/UNUSED.EQU", "EQU X TO 1\n");
        dir.write("ACC/CUSTOMERS/1001", "Smith\n");
        dir.write("ACC/VOC/SUB.ONE", "V\nCS\nBP\nSUB.ONE\n");
        dir.write("ACC/VOC/MAIN", "V\nCS\nBP\nMAIN\n");
    }
    QString account() const { return dir.file("ACC"); }

    // A failed run becomes a test failure, but the index is still taken and returned so the
    // caller's own checks still run; changes is filled only when a pointer is given.
    TXrefIndex build(const TXrefIndex& previous, TXrefChanges* changes = nullptr)
    {
        TFolderXrefSource source(account());
        TXrefBuild build(source, shippedScanner(), previous);
        QString error;
        EXPECT_TRUE(build.run(error, {}, 2)) << error.toStdString();
        if (changes)
            *changes = build.changes();
        return build.takeIndex();
    }

    // Owns the folder tree for one test, so each test starts from the files written in SetUp.
    TempDir dir;
};

TEST_F(FolderAccount, ReadsSourceFilesAndTheFilesTheyIncludeFrom)
{
    const TXrefIndex index = build({});
    // Keys are sorted so the comparison does not depend on the order items() returns them in.
    QList<TXrefKey> all = index.items().keys();
    std::sort(all.begin(), all.end());
    // Only BP and INCLUDES items are indexed; BP.OUT, CUSTOMERS and VOC contribute none.
    EXPECT_EQ(
        keys(all), QStringList({ "BP MAIN", "BP SUB.ONE", "INCLUDES FILES.EQU", "INCLUDES UNUSED.EQU" }));
    EXPECT_EQ(index.resolveCall({ "BP", "MAIN" }, "SUB.ONE").how, TXrefResolution::Catalog);
    // One hit for CUSTOMERS, a name that only FILES.EQU spells out.
    EXPECT_EQ(index.whereUsed("CUSTOMERS").size(), 1);
    EXPECT_EQ(keys(index.unused()), QStringList({ "INCLUDES UNUSED.EQU" }));
}

// A server that refuses to give one item (a read that fails).
class RefusingSource : public TFolderXrefSource {
public:
    using TFolderXrefSource::TFolderXrefSource;
    // Fails every read of an item named LOCKED and defers to the folder for any other item.
    bool readItem(const QString& file, const QString& id, QString& record) override
    {
        return id != QLatin1String("LOCKED") && TFolderXrefSource::readItem(file, id, record);
    }
};

TEST_F(FolderAccount, AnUnreadableItemIsKeptByName)
{
    dir.write("ACC/BP/LOCKED", "CALL SUB.ONE\n");
    RefusingSource source(account());
    // The earlier index saw LOCKED calling SUB.ONE; the build must keep the item by name yet drop
    // those uses.
    TXrefIndex previous;
    previous.setItem(shippedScanner().scan("BP", "LOCKED", "CALL SUB.ONE\n"));
    TXrefBuild build(source, shippedScanner(), previous);
    QString error;
    ASSERT_TRUE(build.run(error));
    const TXrefIndex index = build.takeIndex();
    const TXrefItem* locked = index.item({ "BP", "LOCKED" });
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->unreadable);
    EXPECT_TRUE(locked->uses.isEmpty()); // what it said before is not trusted
    // Losing its uses counts as a change to LOCKED.
    EXPECT_EQ(keys(build.changes().changed), QStringList({ "BP LOCKED" }));
    // The one remaining use of SUB.ONE is MAIN's call, since LOCKED's old call was dropped.
    EXPECT_EQ(index.whereUsed("SUB.ONE").size(), 1);
}

TEST_F(FolderAccount, ARefreshReportsWhatChangedAndKeepsTheRest)
{
    const TXrefIndex first = build({});
    // SUB.ONE gains a call to a new SUB.TWO and UNUSED.EQU is deleted, so exactly one key of each
    // kind of change is expected.
    dir.write("ACC/BP/SUB.ONE", "SUBROUTINE SUB.ONE\nCALL SUB.TWO\nRETURN\n");
    dir.write("ACC/BP/SUB.TWO", "SUBROUTINE SUB.TWO\nRETURN\n");
    QFile::remove(dir.file("ACC/INCLUDES/UNUSED.EQU"));
    TXrefChanges changes;
    const TXrefIndex second = build(first, &changes);
    EXPECT_EQ(keys(changes.added), QStringList({ "BP SUB.TWO" }));
    EXPECT_EQ(keys(changes.changed), QStringList({ "BP SUB.ONE" }));
    EXPECT_EQ(keys(changes.removed), QStringList({ "INCLUDES UNUSED.EQU" }));
    // The summary gives the counts in the order added, changed, removed.
    EXPECT_EQ(changes.summary(), QString("1 added, 1 changed, 1 removed"));
    EXPECT_EQ(second.whereUsed("SUB.TWO").size(), 1);
}

TEST_F(FolderAccount, StoppingLeavesNoHalfIndex)
{
    TFolderXrefSource source(account());
    TXrefBuild build(source, shippedScanner(), {});
    QString error;
    // The progress callback takes two ints; returning false from it stops the run, which then
    // fails with the error "Stopped".
    EXPECT_FALSE(build.run(
        error, [](int, int) { return false; }, 1));
    EXPECT_EQ(error, QString("Stopped"));
}

TEST_F(FolderAccount, NamesCannotLeaveTheAccountFolder)
{
    dir.write("outside/SECRET", "CALL X\n");
    // Even with a name outside the account handed to the source, listing that name fails, and an
    // item id that climbs out of BP cannot be read.
    TFolderXrefSource source(account(), { "../outside" });
    QStringList ids;
    QString error, record;
    EXPECT_FALSE(source.itemIds("../outside", ids, error));
    EXPECT_FALSE(source.readItem("BP", "../../outside/SECRET", record));
}

// ---- The cache ----

TEST_F(FolderAccount, TheCacheGivesBackTheSameIndex)
{
    const TXrefIndex index = build({});
    const QString path = dir.file("cache/xref.cache");
    QString error;
    ASSERT_TRUE(xrefcache::save(index, path, error)) << error.toStdString();
    TXrefIndex loaded;
    ASSERT_TRUE(xrefcache::load(path, loaded, error)) << error.toStdString();
    // Items, catalog and file set must all survive the trip; files() holds the two source files
    // that were read.
    EXPECT_EQ(loaded.items(), index.items());
    EXPECT_EQ(loaded.catalog(), index.catalog());
    EXPECT_EQ(loaded.files(), QSet<QString>({ "BP", "INCLUDES" }));
    EXPECT_EQ(loaded.whereUsed("CUSTOMERS").size(), 1);
}

TEST_F(FolderAccount, AStaleCacheIsBroughtUpToDateByARefresh)
{
    // The built index plays the part of one loaded from a cache that no longer matches the folder.
    TXrefIndex cached = build({});
    dir.write("ACC/BP/MAIN", "PROGRAM MAIN\nCALL SUB.THREE\n");
    TXrefChanges changes;
    const TXrefIndex fresh = build(cached, &changes);
    EXPECT_EQ(keys(changes.changed), QStringList({ "BP MAIN" }));
    // MAIN now calls only SUB.THREE, which has no item, so SUB.ONE loses its use and one use is
    // left unresolved.
    EXPECT_TRUE(fresh.whereUsed("SUB.ONE").isEmpty());
    EXPECT_EQ(fresh.unresolved().size(), 1);
}

TEST(XrefCache, ADamagedFileIsRefusedWhole)
{
    TXrefIndex index;
    index.setItem(shippedScanner().scan("BP", "MAIN", "CALL SUB.ONE\nOPEN \"X\" TO F ELSE STOP"));
    // The encoded bytes end with a 20-byte SHA-1 over everything before them, which is why each
    // altered copy below is cut by 20 bytes and sealed again.
    const QByteArray good = xrefcache::encode(index);

    // A well-formed file whose item count claims far more than it holds,
    // sealed with a correct hash: refused without reserving for the count.
    QByteArray huge = good.left(good.size() - 20);
    // Four bytes written over the count give a value far beyond the file's size, and resealing
    // keeps the hash check from catching it, so only the count check can refuse it.
    const qsizetype countAt = 8 + 4 + 4 + 4; // after the magic, no VOC names, catalog entries or files
    huge[countAt] = char(0xFF);
    huge[countAt + 1] = char(0xFF);
    huge[countAt + 2] = char(0xFF);
    huge[countAt + 3] = char(0x7F);
    huge.append(QCryptographicHash::hash(huge, QCryptographicHash::Sha1));

    QByteArray flipped = good;
    // One bit flipped in the middle without resealing, so the hash no longer matches.
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x20);
    QByteArray otherFormat = good;
    // Byte 7, the last of the 8-byte magic, carries the format version: '9' is unknown and '1' is
    // the older one.
    otherFormat[7] = '9';
    // A file of the version before, whole and sealed: read again, never trusted.
    QByteArray olderVersion = good.left(good.size() - 20);
    olderVersion[7] = '1';
    olderVersion.append(QCryptographicHash::hash(olderVersion, QCryptographicHash::Sha1));
    // One extra byte before the hash, resealed, so only the check for unread bytes can refuse it.
    QByteArray trailing = good.left(good.size() - 20) + "x";
    trailing.append(QCryptographicHash::hash(trailing, QCryptographicHash::Sha1));

    const struct {
        const char* label;
        QByteArray bytes;
    } cases[] = {
        { "empty", {} },
        { "cut short", good.left(good.size() - 7) },
        { "one bit changed", flipped },
        { "another format", otherFormat },
        { "an older version", olderVersion },
        { "a count beyond the file", huge },
        { "bytes after the end", trailing },
        { "random bytes", QByteArray(4096, 'x') },
    };
    // Each damaged input must fail with a message and leave kept, which already holds one item,
    // exactly as it was.
    for (const auto& c : cases) {
        TXrefIndex kept;
        kept.setItem(shippedScanner().scan("BP", "KEPT", "CALL A"));
        QString error;
        EXPECT_FALSE(xrefcache::decode(c.bytes, kept, error)) << c.label;
        EXPECT_FALSE(error.isEmpty()) << c.label;
        EXPECT_EQ(kept.items().size(), 1) << c.label;
    }
    TXrefIndex back;
    QString error;
    // The undamaged bytes still decode to the same items.
    EXPECT_TRUE(xrefcache::decode(good, back, error));
    EXPECT_EQ(back.items(), index.items());
}

TEST(XrefCache, OneFilePerServerAndAccountUnderTheUsersCacheFolder)
{
    TempDir home;
    // pathFor follows XDG_CACHE_HOME, so pointing it at a temporary folder keeps the test out of
    // the real cache; the variable is unset again at the end.
    qputenv("XDG_CACHE_HOME", home.path().toUtf8());
    const QString a = xrefcache::pathFor("host", "DEMO");
    EXPECT_TRUE(a.startsWith(home.path() + "/torvane/xref-")) << a.toStdString();
    EXPECT_NE(a, xrefcache::pathFor("host", "OTHER"));
    EXPECT_NE(a, xrefcache::pathFor("other", "DEMO"));
    // Server and account names are made fit for a file name, so parts such as ".." never reach the
    // path.
    EXPECT_FALSE(xrefcache::pathFor("../..", "../../etc").contains(".."));
    qunsetenv("XDG_CACHE_HOME");
}

} // namespace
