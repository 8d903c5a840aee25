// The autosave folder: a copy per document under a name no other document
// shares, the full names kept inside.
#include "autosavecopies.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSet>

namespace {

using Doc = TAutoSaveDocument;

// Each pair differs only where a name built by swapping characters could make them alike: slash
// against underscore, a blank moving between the file and the item, or colon against underscore.
// Both documents must get distinct names and keep their own text.
TEST(AutoSaveCopies, DocumentsThatOnceSharedACopyNoLongerDo)
{
    const struct {
        const char* name;
        Doc a, b;
    } cases[] = {
        { "slash_and_underscore", Doc::item("srv", "DEV", "BP", "a/b"),
            Doc::item("srv", "DEV", "BP", "a_b") },
        { "blank_moves_between_file_and_item", Doc::item("srv", "DEV", "A B", "C"),
            Doc::item("srv", "DEV", "A", "B C") },
        { "colon_and_underscore_in_the_account", Doc::item("srv", "C:\\dev", "BP", "X"),
            Doc::item("srv", "C_\\dev", "BP", "X") },
        { "two_new_documents", Doc::untitled(Doc::newUntitledId()), Doc::untitled(Doc::newUntitledId()) },
        { "item_and_local_file", Doc::item("srv", "DEV", "BP", "X"), Doc::local("BP X") },
    };
    TempDir dir;
    // All cases share one folder. Because b is written after a, a shared file name would make
    // reading a return b's text.
    const TAutoSaveCopies copies(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(TAutoSaveCopies::copyName(c.a), TAutoSaveCopies::copyName(c.b));
        ASSERT_TRUE(copies.write(c.a, QString("text of a")));
        ASSERT_TRUE(copies.write(c.b, QString("text of b")));
        QString text;
        ASSERT_TRUE(copies.read(c.a, text));
        EXPECT_EQ(text, "text of a");
        ASSERT_TRUE(copies.read(c.b, text));
        EXPECT_EQ(text, "text of b");
    }
}

// The documents are an item name that climbs out of the folder, two 300-character ids that differ
// only in their last character, a local path, and non-ASCII text.
TEST(AutoSaveCopies, NamesStayInTheFolderAndLongOnesAreShortenedWithTheFullNamesInside)
{
    TempDir dir;
    const TAutoSaveCopies copies(dir.path());
    const QString longId = QString(300, QChar('x'));
    const Doc docs[] = { Doc::item("srv", "/acc/dev", "BP", "../../x"), Doc::item("srv", "DEV", "BP", longId),
        Doc::item("srv", "DEV", "BP", longId + "y"), Doc::local(dir.file("sub/notes.txt")),
        Doc::item("srv", "DEV", "BP", QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC")) };
    QSet<QString> names;
    for (const Doc& doc : docs) {
        const QString name = TAutoSaveCopies::copyName(doc);
        EXPECT_FALSE(name.contains('/')) << name.toStdString();
        // The limit is counted in UTF-8 bytes, so a non-ASCII character counts more than once.
        EXPECT_LE(name.toUtf8().size(), 200) << name.toStdString();
        names.insert(name);
        QString error;
        ASSERT_TRUE(copies.write(doc, "A\r\nB", error)) << error.toStdString();
    }
    // Five documents must give five names and five files. The two long ids could only collide once
    // they are shortened, so this check catches a cut that drops their difference.
    EXPECT_EQ(names.size(), qsizetype(std::size(docs)));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), qsizetype(std::size(docs)));
    const QList<TAutoSaveCopy> listed = copies.list();
    ASSERT_EQ(listed.size(), qsizetype(std::size(docs)));
    for (const Doc& doc : docs) {
        const bool found = std::any_of(listed.begin(), listed.end(), [&](const TAutoSaveCopy& copy) {
            // A match here shows that the full names are kept inside each copy, since a shortened
            // file name cannot give back a 300-character id. It also shows that the CRLF line ends
            // survive.
            return copy.document.sameAs(doc) && copy.document.itemName == doc.itemName
                && copy.text == "A\r\nB" && copy.written.isValid();
        });
        EXPECT_TRUE(found) << doc.itemName.left(20).toStdString();
    }
}

// Puts other's copy under mine's file name. read and list must then compare the names stored
// inside the file and refuse it.
TEST(AutoSaveCopies, ACopyNamedLikeAnotherDocumentIsNotTakenForIt)
{
    TempDir dir;
    const TAutoSaveCopies copies(dir.path());
    const Doc mine = Doc::item("srv", "DEV", "BP", "MINE");
    const Doc other = Doc::item("srv", "DEV", "BP", "OTHER");
    ASSERT_TRUE(copies.write(other, QString("other's text")));
    // As if a shortened name were shared: the names inside decide.
    ASSERT_TRUE(QFile::rename(copies.pathOf(other), copies.pathOf(mine)));
    QString text;
    EXPECT_FALSE(copies.read(mine, text));
    // list drops the copy as well, because the file's name no longer fits the document named
    // inside it.
    EXPECT_TRUE(copies.list().isEmpty());
}

TEST(AutoSaveCopies, AFailedWriteSaysWhy)
{
    TempDir dir;
    // A plain file called taken blocks the creation of the folder taken/autosave, so the write
    // must fail and fill in error.
    dir.write("taken", "a file where the folder should be");
    const TAutoSaveCopies copies(dir.file("taken/autosave"));
    QString error;
    EXPECT_FALSE(copies.write(Doc::untitled("u1"), "text", error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
