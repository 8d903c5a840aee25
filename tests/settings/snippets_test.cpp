/*
 * Tests the snippet file format and the snippet store. ReadSnippetDocument and
 * WriteSnippetDocument turn bytes into folders of snippets and back. TSnippets holds folders of
 * owned TSnippet objects and loads and saves them on disk. Writer output is compared byte for byte
 * with a canonical fixture, and the reader is given an earlier-version fixture, damaged and
 * hostile bytes, and random mutations. Loading merges into the store's existing folders and keeps
 * what was read before a fault, reporting it by line and column. A damaged file is kept aside as a
 * copy, saving keeps a .bak of the previous file, and a file that could not be read is never saved
 * over.
 */
#include "snippetfile.h"
#include "snippets.h"

#include "fixturepath.h"
#include "localfiles.h"
#include "tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Returns a file's bytes for comparison; read errors are ignored.
QByteArray readAll(const QString& file)
{
    QByteArray bytes;
    QString error;
    ReadFileBytes(file, bytes, error);
    return bytes;
}

// The bytes of a fixture file.
QByteArray fixture(const QString& name)
{
    return readAll(fixturePath(name));
}

// The store takes ownership of the snippet; the folder is created when it does not exist, as the
// folder "Loops" in the writer test shows.
void add(TSnippets& store, const QString& folder, const QString& title, const QString& content,
    const QString& hint = QString())
{
    store.addSnippet(folder, std::make_unique<TSnippet>(title, content, hint));
}

TEST(SnippetFile, FileOfAnEarlierVersionLoads)
{
    TempDir dir;
    TSnippets store;
    ASSERT_TRUE(store.load(fixturePath("earlier.xml")));
    EXPECT_EQ(store.folderNames(), QStringList({ "Empty Folder", "Files", "Loops" }));
    EXPECT_TRUE(store.snippetsOf("Empty Folder").isEmpty());
    const auto loops = store.snippetsOf("Loops");
    ASSERT_EQ(loops.size(), 2);
    EXPECT_EQ(loops[0]->title(), QStringLiteral("For Next"));
    // Line breaks in loaded content come back as lone CR characters.
    EXPECT_EQ(loops[0]->content(), QStringLiteral("FOR I = 1 TO 10\r  CRT \"I'm <&>\"\rNEXT I"));
    EXPECT_EQ(loops[1]->title(), QStringLiteral("Empty"));
    EXPECT_EQ(loops[1]->content(), QString());
    EXPECT_EQ(store.snippetsOf("Files").at(0)->content(), QStringLiteral("OPEN \"BP\" TO F ELSE STOP"));
}

TEST(SnippetFile, WriterLaysOutTheFileByteForByte)
{
    TempDir dir;
    TSnippets store;
    store.addFolder("Empty Folder");
    // The content uses CRLF line breaks and holds the characters that must be escaped in XML.
    add(store, "Loops", "For Next", "FOR I = 1 TO 10\r\n  CRT \"I'm <&>\"\r\nNEXT I");
    add(store, "Loops", "Empty", "");
    const QString file = dir.file("out.xml");
    ASSERT_TRUE(store.save(file));
    // The comparison uses std::string so that a mismatch is printed as readable text.
    EXPECT_EQ(readAll(file).toStdString(), fixture("canonical.xml").toStdString());

    // Loaded snippets carry lone CRs; saving them again keeps the file readable
    // and the content unchanged.
    TSnippets loaded;
    ASSERT_TRUE(loaded.load(file));
    ASSERT_TRUE(loaded.save(file));
    TSnippets again;
    ASSERT_TRUE(again.load(file));
    // After loading and saving again, the content still has lone CR breaks and matches the first
    // load.
    EXPECT_EQ(again.snippetsOf("Loops").at(0)->content(), QStringLiteral("FOR I = 1 TO 10\r  CRT \"I'm <&>\"\rNEXT I"));
}

TEST(SnippetFile, EditorLineBreaksAndEscapes)
{
    TSnippets store;
    add(store, "F", "   Padded title  ", "A\r\nB");
    add(store, "F", "Quote", "it's <x> & \"y\"");
    add(store, "G", "He said \"hi\"", QStringLiteral("\u20ac and \U0001F600"));
    const QByteArray text = WriteSnippetDocument(store.Snippets());
    // Blanks around a title are trimmed on writing; a CRLF break in the content is written as a
    // literal backslash-n followed by a newline; each snippet line is indented four spaces and
    // ends with CRLF.
    EXPECT_TRUE(text.contains("    <snippet title=\"Padded title\">A\\n\nB</snippet>\r\n"));
    // An apostrophe is written as "&pos;", and the other special characters as the usual XML
    // entities.
    EXPECT_TRUE(text.contains(">it&pos;s &lt;x&gt; &amp; &quot;y&quot;</snippet>"));

    std::vector<TSnippetFolder> folders;
    ASSERT_TRUE(ReadSnippetDocument(text, folders));
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0].snippets[0].title(), QStringLiteral("Padded title"));
    // The written break reads back as a single CR.
    EXPECT_EQ(folders[0].snippets[0].content(), QStringLiteral("A\rB"));
    EXPECT_EQ(folders[0].snippets[1].content(), QStringLiteral("it's <x> & \"y\""));
    EXPECT_EQ(folders[1].snippets[0].title(), QStringLiteral("He said \"hi\""));
    // A character outside Latin-1 and one outside the Basic Multilingual Plane both survive the
    // round trip.
    EXPECT_EQ(folders[1].snippets[0].content(), QStringLiteral("\u20ac and \U0001F600"));
}

TEST(SnippetFile, EmptyStoreAndEmptyFolder)
{
    TSnippets store;
    // An empty store still writes the declaration and an empty snippets element, both ending with
    // CRLF.
    EXPECT_EQ(WriteSnippetDocument(store.Snippets()), QByteArray("<?xml version=\"1.0\"?>\r\n<snippets></snippets>\r\n"));
    store.addFolder("Nothing");
    std::vector<TSnippetFolder> folders;
    ASSERT_TRUE(ReadSnippetDocument(WriteSnippetDocument(store.Snippets()), folders));
    ASSERT_EQ(folders.size(), 1u);
    // A folder with no snippets is written and read back.
    EXPECT_EQ(folders[0].name, QStringLiteral("Nothing"));
    EXPECT_TRUE(folders[0].snippets.empty());
}

// A bad file keeps the store, adds what could be read before the fault
// and tells where the fault is.
TEST(SnippetFile, BadFilesKeepTheStoreAndWhatCouldBeRead)
{
    const QByteArray canonical = fixture("canonical.xml");
    const QStringList kept = { "Kept" };
    // folderNames lists names in sorted order, not in the order they were added: "Kept" was added
    // first but comes second here.
    const QStringList partOfCanonical = { "Empty Folder", "Kept", "Loops" };
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList folders;
        // The line and column that the problem message must contain.
        const char* place;
    } cases[] = {
        { "truncated", canonical.left(canonical.size() / 2), partOfCanonical, "line 5, column 37" },
        { "cut before the last end tag", canonical.left(canonical.lastIndexOf("</snippets>")),
            partOfCanonical, "line 10, column 1" },
        { "empty", QByteArray(), kept, "line 1, column 1" },
        { "declaration only", "<?xml version=\"1.0\"?>\r\n", kept, "line 2, column 1" },
        { "binary junk", QByteArray("\x01\x02<\xff\xfe>\x00\x03", 9), kept, "line 1, column 1" },
        { "mismatched end tag", "<snippets><folder name=\"a\"></snippets></folder>", { "Kept", "a" },
            "line 1, column 28" },
        { "unterminated attribute", "<snippets><folder name=\"a></folder></snippets>", kept,
            "line 1, column 25" },
        { "stray angle brackets", QByteArray(100000, '<'), kept, "line 1, column 2" },
        { "deep nesting", QByteArray("<a>").repeated(100000), { "", "Kept" }, "line 1, column 196" },
        { "unterminated comment", "<snippets><!-- </snippets>", kept, "line 1, column 11" },
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSnippets store;
        add(store, "Kept", "t", "c");
        QString problem;
        // Load fails, yet the snippet added beforehand stays in the store, as checked two lines
        // below.
        EXPECT_FALSE(store.load(dir.write("bad.xml", c.bytes), &problem));
        EXPECT_EQ(store.folderNames(), c.folders);
        EXPECT_EQ(store.snippetsOf("Kept").size(), 1);
        EXPECT_TRUE(problem.contains(QLatin1String(c.place))) << problem.toStdString();
    }
    TSnippets store;
    // The problem text is preset so the test can show that loading a missing file clears it; the
    // store stays empty and load still returns false.
    QString problem = "stale";
    EXPECT_FALSE(store.load(dir.file("missing.xml"), &problem));
    EXPECT_TRUE(store.folderNames().isEmpty());
    EXPECT_TRUE(problem.isEmpty()); // a missing file is no fault
}

// A snippet file cut short in the middle of its second folder: the user is
// told once where, a copy of the damaged file is kept before anything is
// written, the snippets before the cut stay, and later saves lose none.
TEST(SnippetStore, DamagedFileIsReportedKeptAsideAndNothingIsLost)
{
    TempDir dir;
    const QString file = dir.file("Data/snippets.xml");
    {
        TSnippets original;
        add(original, "A", "a1", "first\r\nline");
        add(original, "A", "a2", "second");
        add(original, "B", "b1", "third");
        add(original, "B", "b2", "fourth");
        ASSERT_TRUE(original.save(file));
    }
    const QByteArray whole = readAll(file);
    // The cut falls three bytes into the content of b2, so b2 is lost and a1, a2 and b1 remain,
    // which is the count of 3 in the message.
    const QByteArray damaged = whole.left(whole.indexOf("fourth") + 3);
    dir.write("Data/snippets.xml", damaged);

    TSnippets store;
    QString problem;
    EXPECT_FALSE(store.load(file, &problem));
    EXPECT_TRUE(problem.contains(QDir::toNativeSeparators(file) + " is damaged at line 10, column 28"))
        << problem.toStdString();
    EXPECT_TRUE(problem.contains("Snippets loaded from before that place: 3.")) << problem.toStdString();
    // The damaged file is copied beside itself under a name starting with snippets.xml.damaged-,
    // and there is exactly one such copy.
    const QStringList copies = QDir(dir.file("Data")).entryList({ "snippets.xml.damaged-*" }, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(problem.contains(QDir::toNativeSeparators(dir.file("Data/" + copies[0]))));
    EXPECT_EQ(readAll(dir.file("Data/" + copies[0])), damaged);
    ASSERT_EQ(store.snippetsOf("A").size(), 2);
    // The CRLF break saved in a1 reads back as a lone CR.
    EXPECT_EQ(store.snippetsOf("A").at(0)->content(), QStringLiteral("first\rline"));
    ASSERT_EQ(store.snippetsOf("B").size(), 1); // "fourth" was cut off
    EXPECT_EQ(store.snippetsOf("B").at(0)->title(), QStringLiteral("b1"));

    add(store, "B", "new", "added after the damage");
    ASSERT_TRUE(store.save(file));
    // The second save checks that saving again still leaves the damaged copy as it was.
    ASSERT_TRUE(store.save(file));
    TSnippets reloaded;
    ASSERT_TRUE(reloaded.load(file));
    EXPECT_EQ(reloaded.snippetsOf("A").size(), 2);
    EXPECT_EQ(reloaded.snippetsOf("B").size(), 2);
    EXPECT_EQ(readAll(dir.file("Data/" + copies[0])), damaged); // the saves left the copy alone
}

// Every start (and every --check-setup) reads the damaged file again: it is
// kept aside once for each damaged content, not once per reading.
TEST(SnippetStore, ADamagedFileReadAgainIsKeptAsideOnce)
{
    TempDir dir;
    const QString file = dir.write("snippets.xml", "<snippets><folder name=\"A\"><snip");
    // Three loads of the same damaged content leave one copy; the new content written below adds a
    // second copy.
    for (int start = 0; start < 3; ++start)
        EXPECT_FALSE(TSnippets().load(file));
    EXPECT_EQ(QDir(dir.path()).entryList({ "snippets.xml.damaged-*" }, QDir::Files).size(), 1);
    dir.write("snippets.xml", "<snippets><folder name=\"B\"><snip");
    QString problem;
    EXPECT_FALSE(TSnippets().load(file, &problem));
    EXPECT_FALSE(TSnippets().load(file));
    const QStringList copies = QDir(dir.path()).entryList({ "snippets.xml.damaged-*" }, QDir::Files);
    EXPECT_EQ(copies.size(), 2) << copies.join(", ").toStdString();
    // The message from the load that made the second copy names the copy.
    EXPECT_TRUE(problem.contains("The file is kept as")) << problem.toStdString();
}

// Files that are not read at all (a device, a file too large to be a snippet
// file) are reported and never saved over.
TEST(SnippetStore, UnreadableFilesAreReportedAndNeverSavedOver)
{
    TempDir dir;
    const QString oversized = dir.file("big.xml");
    {
        QFile big(oversized);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // One byte over OwnFileSizeLimit makes the file count as too large without writing its
        // data.
        ASSERT_TRUE(big.resize(OwnFileSizeLimit + 1)); // sparse: nothing is written
    }
    for (const QString& file : { QStringLiteral("/dev/zero"), oversized }) {
        SCOPED_TRACE(file.toStdString());
        TSnippets store;
        QString problem;
        EXPECT_FALSE(store.load(file, &problem));
        EXPECT_TRUE(store.folderNames().isEmpty());
        // The message is the native path followed by ": ".
        EXPECT_TRUE(problem.contains(QDir::toNativeSeparators(file) + ": ")) << problem.toStdString();
        add(store, "F", "t", "c");
        // The save is refused after the failed load even though the store now holds a snippet; the
        // checks after the loop show that no data, .bak file or damaged copy was written.
        EXPECT_FALSE(store.save(file));
    }
    EXPECT_EQ(QFileInfo(oversized).size(), OwnFileSizeLimit + 1);
    EXPECT_FALSE(QFile::exists(oversized + ".bak"));
    EXPECT_TRUE(QDir(dir.path()).entryList({ "*.damaged-*" }).isEmpty());
}

// Entities are looked for only a few characters after each "&", so a long
// run of bare ampersands reads as itself, and entities around it still count.
TEST(SnippetFile, EntitiesBesideBareAmpersands)
{
    const struct {
        QString stored;
        QString read;
    } cases[] = {
        { "&amp;&lt;&gt;&quot;&apos;&pos;", "&<>\"''" },
        { "&#65;&#x42;&#x010FFFF;", QStringLiteral("AB") + QString::fromUcs4(U"\U0010FFFF") },
        { "&#x0010FFFF;&nosuchentity;&#0;&#xD800;", "&#x0010FFFF;&nosuchentity;&#0;&#xD800;" },
        { "a & b &amp c;", "a & b &amp c;" },
        { QString(100000, '&') + "&amp;", QString(100001, '&') },
        { "ends with &", "ends with &" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.left(40).toStdString());
        // toLatin1 is enough because every row uses only ASCII characters.
        const QByteArray file = "<snippets><folder name=\"F\"><snippet title=\"t\">" + c.stored.toLatin1()
            + "</snippet></folder></snippets>";
        std::vector<TSnippetFolder> folders;
        ASSERT_TRUE(ReadSnippetDocument(file, folders));
        EXPECT_EQ(folders.at(0).snippets.at(0).content(), c.read);
    }
}

// Cut and scrambled copies of a good file either load or are refused; none
// crashes or hangs.
TEST(SnippetFile, MutatedFilesNeverCrash)
{
    const QByteArray canonical = fixture("canonical.xml");
    // The fixed seed 5 makes every run test the same 3000 inputs.
    QRandomGenerator random(5);
    for (int round = 0; round < 3000; ++round) {
        // Each round keeps a prefix of random length from 0 to the full size, then overwrites up
        // to three random bytes with random values.
        QByteArray bytes = canonical.left(int(random.bounded(canonical.size() + 1)));
        const int flips = int(random.bounded(4));
        for (int i = 0; i < flips && !bytes.isEmpty(); ++i)
            bytes[int(random.bounded(bytes.size()))] = char(random.bounded(256));
        std::vector<TSnippetFolder> folders;
        // The result is ignored; the test passes as long as reading returns.
        ReadSnippetDocument(bytes, folders);
    }
}

TEST(SnippetFile, RepeatedFoldersAreMerged)
{
    TempDir dir;
    // The file repeats folder A; its snippets are merged into the store's existing A after the
    // snippet already there.
    const QString file = dir.write("dup.xml",
        "<snippets><folder name=\"A\"><snippet title=\"1\">x</snippet></folder>"
        "<folder name=\"A\"><snippet title=\"2\">y</snippet></folder></snippets>");
    TSnippets store;
    add(store, "A", "0", "w");
    ASSERT_TRUE(store.load(file));
    const auto list = store.snippetsOf("A");
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0]->title(), QStringLiteral("0"));
    EXPECT_EQ(list[1]->title(), QStringLiteral("1"));
    EXPECT_EQ(list[2]->title(), QStringLiteral("2"));
}

TEST(SnippetStore, SaveKeepsABackupAndCreatesTheFolder)
{
    TempDir dir;
    const QString file = dir.file("Data/snippets.xml");
    TSnippets store;
    add(store, "F", "first", "1", "a hint");
    ASSERT_TRUE(store.save(file));
    // The first save makes the Data folder and keeps no backup, because no earlier file existed.
    EXPECT_FALSE(QFile::exists(file + ".bak"));
    const QByteArray firstVersion = readAll(file);

    add(store, "F", "second", "2");
    ASSERT_TRUE(store.save(file));
    add(store, "F", "third", "3");
    ASSERT_TRUE(store.save(file));
    TSnippets backup;
    ASSERT_TRUE(backup.load(file + ".bak"));
    // The .bak holds the version from before the last save (two snippets), not the first version.
    EXPECT_EQ(backup.snippetsOf("F").size(), 2);
    EXPECT_NE(readAll(file + ".bak"), firstVersion);

    TSnippets reloaded;
    ASSERT_TRUE(reloaded.load(file));
    ASSERT_EQ(reloaded.snippetsOf("F").size(), 3);
    // The hint given when the snippet was added is not saved in the file.
    EXPECT_EQ(reloaded.snippetsOf("F").at(0)->hint(), QString());  // hints are not stored
}

TEST(SnippetStore, FolderAndSnippetEditing)
{
    TSnippets store;
    EXPECT_TRUE(store.addFolder("A"));
    // A folder name that already exists is refused.
    EXPECT_FALSE(store.addFolder("A"));
    TSnippet* s = store.addSnippet("A", std::make_unique<TSnippet>("t", "c"));
    EXPECT_TRUE(store.renameFolder("A", "B"));
    EXPECT_FALSE(store.hasFolder("A"));
    // The same TSnippet object is still in the folder after the rename.
    EXPECT_EQ(store.snippetsOf("B").at(0), s);  // pointers survive a rename
    store.addFolder("C");
    // Renaming onto an existing folder name is refused.
    EXPECT_FALSE(store.renameFolder("B", "C"));
    EXPECT_TRUE(store.removeSnippet("B", s));
    // A snippet that was already removed cannot be removed again.
    EXPECT_FALSE(store.removeSnippet("B", s));
    EXPECT_TRUE(store.removeFolder("B"));
    EXPECT_EQ(store.folderNames(), QStringList({ "C" }));
    store.clear();
    EXPECT_TRUE(store.folderNames().isEmpty());
}

} // namespace
