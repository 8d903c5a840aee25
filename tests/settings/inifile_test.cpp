/*
 * Tests TIniFile on files written into a temporary folder. Section and key names are matched
 * without regard to case or surrounding blanks. Each write changes only the bytes of the line it
 * touches and keeps the rest of the file as it was, including line endings, comments and
 * unreadable bytes. A test writes a file with TempDir::write or copies a fixture, opens a TIniFile
 * on it, then checks ReadString results and the raw bytes read back with readAll. Writes reach the
 * disk at once: bytes are checked right after each WriteString, and a second TIniFile on the same
 * file sees what the first wrote.
 */
#include "inifile.h"

#include "fixturepath.h"
#include "localfiles.h"
#include "tempdir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Returns a file's bytes for comparison; the error text from ReadFileBytes is discarded, so only
// the bytes are checked.
QByteArray readAll(const QString& file)
{
    QByteArray bytes;
    QString error;
    ReadFileBytes(file, bytes, error);
    return bytes;
}

TEST(IniFile, NamesAreComparedWithoutCase)
{
    TempDir dir;
    const QString file = dir.write("t.ini", "[General]\nSyntaxPath=Syn\n");
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadString("general", "SYNTAXPATH", "x"), QStringLiteral("Syn"));
    EXPECT_TRUE(ini.ValueExists("GENERAL", "syntaxpath"));
    // The key is given in a third spelling, yet the file keeps the header "[General]" and the key
    // "SyntaxPath" as they stood and only the value changes.
    ASSERT_TRUE(ini.WriteString("GENERAL", "syntaxPATH", "New"));
    EXPECT_EQ(readAll(file), QByteArray("[General]\nSyntaxPath=New\n"));
}

TEST(IniFile, WriteChangesOnlyItsOwnKey)
{
    TempDir dir;
    const QString file = dir.file("t.ini");
    // The copy is made owner-writable because QFile::copy carries over the source file's
    // permissions, which may not allow writing.
    ASSERT_TRUE(QFile::copy(fixturePath("handwritten.ini"), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray before = readAll(file);

    TIniFile ini(file);
    ASSERT_TRUE(ini.WriteString("General", "MaxSelection", "700"));
    QByteArray expected = before;
    // Only the value text differs; the fixture's CRLF line endings and every other line are
    // expected byte for byte.
    expected.replace("MaxSelection=500", "MaxSelection=700");
    EXPECT_EQ(readAll(file), expected);

    // A new key goes after the last line of its section, before the blank line.
    ASSERT_TRUE(ini.WriteString("General", "TemplatePath", "T"));
    // The added key takes the CRLF ending used by the rest of the file.
    expected.replace("DefaultLanguage=Pick Basic\r\n", "DefaultLanguage=Pick Basic\r\nTemplatePath=T\r\n");
    EXPECT_EQ(readAll(file), expected);

    // A new section goes to the end.
    ASSERT_TRUE(ini.WriteString("new one", "k", "v"));
    // A new section at the end is preceded by a blank line and also ends its lines with CRLF.
    expected += "\r\n[new one]\r\nk=v\r\n";
    EXPECT_EQ(readAll(file), expected);
}

TEST(IniFile, SectionNamesAndValuesAreTakenAsTheyStand)
{
    TempDir dir;
    const QString file = dir.file("t.ini");
    // The section name holds a colon, backslashes, a slash and spaces, all of which must stay part
    // of the name.
    const QString section = QStringLiteral("srv1:4243 C:\\accounts\\DEV/sub dir");
    {
        TIniFile ini(file);
        ASSERT_TRUE(ini.WriteString(section, "SourceFileList", "SELECT VOC WITH F1 = \"F\""));
        ASSERT_TRUE(ini.WriteString(section, "Empty", ""));
        ASSERT_TRUE(ini.WriteString("srv1 C:\\accounts\\TEST", "SourceFileList", "other"));
    }
    // The writer in the block above has been destroyed, so this reader gets its values from the
    // file on disk.
    const TIniFile ini(file);
    EXPECT_EQ(ini.ReadString(section, "SourceFileList", ""), QStringLiteral("SELECT VOC WITH F1 = \"F\""));
    // A key that exists with an empty value gives an empty string, not the default; only a missing
    // key gives the default.
    EXPECT_EQ(ini.ReadString(section, "Empty", "default"), QString());
    // The case differs from the name written above, yet the same section is found.
    EXPECT_EQ(ini.ReadString("srv1 c:\\ACCOUNTS\\test", "SourceFileList", ""), QStringLiteral("other"));
    // ReadSection lists the keys in the order they were written.
    EXPECT_EQ(ini.ReadSection(section), QStringList({ "SourceFileList", "Empty" }));
}

TEST(IniFile, BlanksAroundNamesDoNotMakeNewSections)
{
    TempDir dir;
    const QString file = dir.file("t.ini");
    TIniFile ini(file);
    // The trailing blank is kept in the written header "[srv1 ]", and the second write finds that
    // same section instead of adding another.
    ASSERT_TRUE(ini.WriteString("srv1 ", "Source", "BP"));  // an account with an empty path
    ASSERT_TRUE(ini.WriteString("srv1 ", "Source", "BP2"));
    EXPECT_EQ(readAll(file), QByteArray("[srv1 ]\nSource=BP2\n"));
    // Blanks before the section name and around the key are ignored on reading, so " srv1" and "
    // source " still match.
    EXPECT_EQ(TIniFile(file).ReadString(" srv1", " source ", ""), QStringLiteral("BP2"));
}

TEST(IniFile, NumbersAndFlags)
{
    TempDir dir;
    const QString file = dir.write("t.ini", "[S]\nn=42\nbad=4x\nyes=1\nno=0\nother=-3\nword=true\n");
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadInteger("S", "n", 1), 42);
    // "4x" is not a whole number, so the default comes back, the same as for the missing key
    // below.
    EXPECT_EQ(ini.ReadInteger("S", "bad", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "missing", 7), 7);
    EXPECT_TRUE(ini.ReadBool("S", "yes", false));
    EXPECT_FALSE(ini.ReadBool("S", "no", true));
    // Any nonzero number reads as true, as -3 shows here.
    EXPECT_TRUE(ini.ReadBool("S", "other", false));
    EXPECT_TRUE(ini.ReadBool("S", "word", true));  // not a number: the default
    ASSERT_TRUE(ini.WriteBool("S", "flag", true));
    ASSERT_TRUE(ini.WriteBool("S", "off", false));
    // WriteBool stores 1 and 0, and both new keys are appended after the last line of the only
    // section.
    EXPECT_TRUE(readAll(file).endsWith("flag=1\noff=0\n"));
}

TEST(IniFile, DamagedFilesLoadWhatTheyCan)
{
    // 4096 bytes that cycle through byte values, written before the first section header.
    QByteArray junk;
    for (int i = 0; i < 4096; ++i)
        junk.append(char((i * 37) % 256));
    // A line of one megabyte of 'x' with no '=' sits inside the first General section.
    const QByteArray longLine(1 << 20, 'x');
    const QByteArray content = junk + "\n[General]\nA=first\n" + longLine + "\n[general]\nA=second\nB=only here\n"
        + "[Broken\nC=3\n=novalue\n";
    TempDir dir;
    const QString file = dir.write("t.ini", content);
    TIniFile ini(file);
    ASSERT_TRUE(ini.isOpen());
    EXPECT_EQ(ini.ReadString("General", "A", ""), QStringLiteral("first"));  // the first section wins
    // The later "[general]" differs only in case and is ignored, so its key B is not found.
    EXPECT_EQ(ini.ReadString("General", "B", "absent"), QStringLiteral("absent"));
    // "[Broken" has no closing bracket, so C below it is not filed under any section that can be
    // read.
    EXPECT_EQ(ini.ReadString("General", "C", "absent"), QStringLiteral("absent"));

    // A write keeps the junk byte for byte.
    ASSERT_TRUE(ini.WriteString("General", "A", "changed"));
    QByteArray expected = content;
    // Only this value changes; the junk, the long line, the repeated section and the broken header
    // all stay byte for byte.
    expected.replace("A=first", "A=changed");
    EXPECT_EQ(readAll(file), expected);
}

TEST(IniFile, UnreadableStoreIsClosedAndNeverWritten)
{
    TempDir dir;
    // Writing a file inside folder.ini turns folder.ini into a directory, which TIniFile cannot
    // read.
    dir.write("folder.ini/inside", "");
    TIniFile ini(dir.file("folder.ini"));
    EXPECT_FALSE(ini.isOpen());
    EXPECT_EQ(ini.ReadString("General", "A", "default"), QStringLiteral("default"));
    // A store that is not open returns defaults on reading and refuses every write.
    EXPECT_FALSE(ini.WriteString("General", "A", "x"));

    // A missing file counts as open: it is an empty store that the first write creates.
    TIniFile missing(dir.file("missing.ini"));
    EXPECT_TRUE(missing.isOpen());
    EXPECT_TRUE(missing.WriteString("General", "A", "x"));
}

TEST(IniFile, LineBreaksCannotSplitTheFile)
{
    TempDir dir;
    const QString file = dir.write("t.ini", "[General]\nA=1\n");
    TIniFile ini(file);
    // A value holding line breaks would add a new "[General]" header to the file, so the write is
    // refused; a section name with a line break is refused too, and the file stays as it was.
    EXPECT_FALSE(ini.WriteString("General", "A", "x\n[General]\nSyntaxPath=elsewhere"));
    EXPECT_FALSE(ini.WriteString("Gen\neral", "A", "x"));
    EXPECT_EQ(readAll(file), QByteArray("[General]\nA=1\n"));
}

TEST(IniFile, WritesThroughTwoObjectsBothSurvive)
{
    TempDir dir;
    const QString file = dir.file("t.ini");
    TIniFile first(file);
    TIniFile second(file);
    // Both objects were opened before either wrote, so the second write must keep the first
    // object's key and not write back only its own earlier view of the file.
    ASSERT_TRUE(first.WriteString("General", "A", "1"));
    ASSERT_TRUE(second.WriteString("Account", "B", "2"));
    const TIniFile check(file);
    EXPECT_EQ(check.ReadString("General", "A", ""), QStringLiteral("1"));
    EXPECT_EQ(check.ReadString("Account", "B", ""), QStringLiteral("2"));
}

TEST(IniFile, FirstWriteMakesTheFolder)
{
    TempDir dir;
    // The folders config/torvane do not exist yet; the first WriteString creates them.
    const QString file = dir.file("config/torvane/torvane.ini");
    TIniFile ini(file);
    ASSERT_TRUE(ini.WriteString("General", "A", "1"));
    // A newly made file uses LF line endings.
    EXPECT_EQ(readAll(file), QByteArray("[General]\nA=1\n"));
}

TEST(IniFile, EightBitTextStaysEightBit)
{
    TempDir dir;
    const QString file = dir.write("t.ini", "[G]\nName=Caf\xe9\n");
    TIniFile ini(file);
    // The single byte 0xE9 reads as U+00E9, so the file is read as 8-bit text.
    EXPECT_EQ(ini.ReadString("G", "Name", ""), QStringLiteral("Caf\u00e9"));
    ASSERT_TRUE(ini.WriteString("G", "Other", QStringLiteral("\u00fc")));
    // The written U+00FC is stored as the single byte 0xFC, not as UTF-8.
    EXPECT_EQ(readAll(file), QByteArray("[G]\nName=Caf\xe9\nOther=\xfc\n"));
}

} // namespace
