/*
 * Tests the local file helpers inside a fresh TempDir: raw byte reads and writes, text read as one
 * character per byte, replacement by write-then-rename, the size and type checks on the program's
 * own files, and folder listings and path helpers. Failing calls return false and leave the
 * caller's output as it was; those that take an error string fill it.
 */
#include "localfiles.h"

#include "tempdir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(LocalFiles, EveryByteValueSurvivesWriteAndRead)
{
    TempDir dir;
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString file = dir.file("bytes.bin");
    ASSERT_TRUE(WriteFileBytes(file, all));

    QByteArray bytes;
    QString error;
    ASSERT_TRUE(ReadFileBytes(file, bytes, error)) << error.toStdString();
    EXPECT_EQ(bytes, all);

    QString text;
    ASSERT_TRUE(ReadFileText(file, text, error));
    // ReadFileText maps each byte to the character with the same code, so 256 bytes give 256
    // characters and toLatin1 gives the bytes back.
    ASSERT_EQ(text.size(), 256);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(text.at(b).unicode(), b);
    EXPECT_EQ(text.toLatin1(), all);
}

TEST(LocalFiles, FailuresReportTheReason)
{
    TempDir dir;
    QByteArray bytes = "kept";
    QString error;
    EXPECT_FALSE(ReadFileBytes(dir.file("missing.txt"), bytes, error));
    EXPECT_FALSE(error.isEmpty());
    // On failure the output argument keeps its earlier contents.
    EXPECT_EQ(bytes, QByteArray("kept"));
    QString text;
    EXPECT_FALSE(ReadFileText(dir.path(), text, error)); // a folder is no file
    EXPECT_FALSE(WriteFileBytes(dir.file("no/such/folder/x.txt"), "x"));

    ASSERT_TRUE(WriteFileBytes(dir.file("t.txt"), "long contents"));
    ASSERT_TRUE(WriteFileBytes(dir.file("t.txt"), "short"));
    ASSERT_TRUE(ReadFileBytes(dir.file("t.txt"), bytes, error));
    // A plain write truncates, so the shorter second text leaves no tail of the first.
    EXPECT_EQ(bytes, QByteArray("short"));
}

// A local file is replaced only once its new text is whole: it is written
// beside the old one and renamed over it, never truncated in place, so
// another name for the old file (a hard link) still holds the old text; a
// write that cannot happen says why.
TEST(LocalFiles, WritesBesideAndRenamesOverTheOldFile)
{
    TempDir dir;
    const QString file = dir.write("notes.txt", "old text");
    ASSERT_EQ(
        ::link(QFile::encodeName(file).constData(), QFile::encodeName(dir.file("link")).constData()), 0);
    QString error;
    ASSERT_TRUE(WriteFileSafely(file, "new text", error)) << error.toStdString();
    QByteArray bytes;
    ASSERT_TRUE(ReadFileBytes(file, bytes, error));
    EXPECT_EQ(bytes, QByteArray("new text"));
    ASSERT_TRUE(ReadFileBytes(dir.file("link"), bytes, error));
    EXPECT_EQ(bytes, QByteArray("old text"));
    // Hidden is included so that a leftover whose name starts with a dot would also be counted.
    // The two expected entries are notes.txt and link.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary file left

    const struct {
        const char* name;
        QString path, reason;
    } failures[] = {
        { "missing folder", dir.file("no/such/folder/x.txt"), QString() },
        { "a folder", dir.path(), "not a regular file" },
        { "no name", QString(), "no file name" },
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        EXPECT_FALSE(WriteFileSafely(f.path, "x", error));
        EXPECT_FALSE(error.isEmpty());
        // The missing-folder case expects an empty reason, which endsWith always accepts, so there
        // only a non-empty error is checked.
        EXPECT_TRUE(error.endsWith(f.reason)) << error.toStdString();
    }
}

// The program's own files are refused, naming the file, when they are no
// regular file or too large; the contents passed in stay as they were.
TEST(OwnFiles, RefusesDevicesFoldersAndOversizedFiles)
{
    TempDir dir;
    const QString sparse = dir.file("sparse.xml");
    {
        QFile file(sparse);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One byte over the limit is enough for the size refusal.
        ASSERT_TRUE(file.resize(OwnFileSizeLimit + 1)); // no blocks written
    }
    const struct {
        QString file;
        const char* reason;
    } cases[] = {
        { QStringLiteral("/dev/zero"), "not a regular file" },
        { dir.path(), "not a regular file" },
        { sparse, "larger than 16 MB" },
        { dir.file("missing.xml"), "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QByteArray bytes = "kept";
        QString error;
        EXPECT_FALSE(ReadOwnFile(c.file, bytes, error));
        EXPECT_TRUE(error.startsWith(QDir::toNativeSeparators(c.file) + ": ")) << error.toStdString();
        // For the missing file the reason is empty, so only the native-path prefix is checked.
        EXPECT_TRUE(error.endsWith(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_EQ(bytes, QByteArray("kept"));
    }
}

TEST(OwnFiles, ReadsUpToTheLimit)
{
    TempDir dir;
    const QString file = dir.write("five.txt", "12345");
    QByteArray bytes;
    QString error;
    EXPECT_TRUE(ReadOwnFile(file, bytes, error, 5));
    EXPECT_EQ(bytes, QByteArray("12345"));
    EXPECT_TRUE(error.isEmpty());
    // The limit is inclusive: five bytes pass a limit of 5 and fail a limit of 4, and the message
    // then states the limit in bytes.
    EXPECT_FALSE(ReadOwnFile(file, bytes, error, 4));
    EXPECT_TRUE(error.endsWith(QLatin1String("larger than 4 bytes"))) << error.toStdString();
}

TEST(ListFiles, MasksInOrderFilesOnly)
{
    TempDir dir;
    dir.write("b.txt", "");
    dir.write("a.txt", "");
    dir.write("z.bak", "");
    dir.write("other.doc", "");
    // write creates the folder sub.txt on the way to inner.txt, which gives a folder whose name
    // matches *.txt.
    dir.write("sub.txt/inner.txt", ""); // a folder named like a file

    QStringList list { "kept" };
    ASSERT_TRUE(ListFiles(dir.path(), "*.txt;*.bak", list));
    // Results are appended after what the list already held. Names come mask by mask and sorted
    // within each mask, and the folder sub.txt is left out.
    EXPECT_EQ(list, QStringList({ "kept", "a.txt", "b.txt", "z.bak" }));

    QStringList missing { "unchanged" };
    EXPECT_FALSE(ListFiles(dir.file("nope"), "*.txt", missing));
    EXPECT_EQ(missing, QStringList({ "unchanged" }));
}

TEST(ListSubfolders, FullPathsWithoutDotEntries)
{
    TempDir dir;
    dir.write("Basic/a.txt", "");
    dir.write("Proc/b.txt", "");
    dir.write("file.txt", "");
    QStringList list;
    ASSERT_TRUE(ListSubfolders(dir.path(), list));
    // Entries are folders only, given as full paths built with JoinPath, without . and ..
    EXPECT_EQ(list, QStringList({ JoinPath(dir.path(), "Basic"), JoinPath(dir.path(), "Proc") }));
    EXPECT_FALSE(ListSubfolders(dir.file("nope"), list));
}

TEST(Paths, JoinAndStrip)
{
    const QString sep = QDir::separator();
    EXPECT_EQ(JoinPath("", "x"), QStringLiteral("x"));
    EXPECT_EQ(JoinPath("dir" + sep, "x"), "dir" + sep + "x");
    EXPECT_EQ(JoinPath("dir", "x"), "dir" + sep + "x");
    EXPECT_EQ(StripExtension("a.b.txt"), QStringLiteral("a.b"));
    // A name with no dot gives empty text, as does a name that is only an extension.
    EXPECT_EQ(StripExtension("name"), QString());
    EXPECT_EQ(StripExtension(".txt"), QString());
}

} // namespace
