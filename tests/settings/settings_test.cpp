/*
 * Tests TSettings, which holds the General section, and TAccountSettings, which holds one section
 * for each host and account pair, on files in a temporary folder. The tests cover defaults when no
 * file exists, reading a hand-written fixture, and saving without losing the rest of the file.
 * They also check the fixed order of saved keys, the refusal to load from or save to a store that
 * cannot be opened, and the range limits on editor values. Values are checked both on the objects
 * and in the raw bytes of the saved file.
 */
#include "accountsettings.h"
#include "settings.h"

#include "fixturepath.h"
#include "localfiles.h"
#include "tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Copies a fixture into the temporary folder under the same name and makes it owner-writable so
// Save can change it; the copy's result is not checked here.
QString copyFixture(const TempDir& dir, const QString& name)
{
    const QString file = dir.file(name);
    QFile::copy(fixturePath(name), file);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return file;
}

TEST(Settings, DefaultsWithoutAFile)
{
    TempDir dir;
    // The file does not exist, so every field keeps its default.
    const TSettings settings(dir.file("torvane.ini"));
    EXPECT_EQ(settings.MaxSelection, 16384);
    EXPECT_EQ(settings.DefaultLanguage, QStringLiteral("UniVerse Basic"));
    EXPECT_EQ(settings.SyntaxPath, QStringLiteral("Syntax"));
    EXPECT_EQ(settings.ProjectPath, QStringLiteral("Projects"));
    EXPECT_EQ(settings.TemplatePath, QStringLiteral("Templates"));
    // The defaults for SnippetFile and HelpPath use the native separator, so the expected strings
    // are built with QDir::separator().
    EXPECT_EQ(settings.SnippetFile, QStringLiteral("Data") + QDir::separator() + QStringLiteral("snippets.xml"));
    EXPECT_EQ(settings.AutoSavePath, QStringLiteral("Autosave"));
    EXPECT_EQ(settings.HelpPath, QStringLiteral("Data") + QDir::separator() + QStringLiteral("help"));
    EXPECT_EQ(settings.AutosaveInterval, 30);
    EXPECT_EQ(settings.Indent, 3);
    // HasIniFile is true for a missing file, which is a usable store; compare the unopenable cases
    // below, where it is false.
    EXPECT_TRUE(settings.HasIniFile);
    EXPECT_FALSE(QFile::exists(dir.file("torvane.ini")));  // loading never creates the file
}

TEST(Settings, DefaultFileIsInTheCurrentFolder)
{
    TempDir dir;
    // The constructor without arguments uses torvane.ini in the current folder, so the test moves
    // into the temporary folder, saves inside a block that ends the object, and only then moves
    // back.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    {
        TSettings settings;
        settings.MaxSelection = 99;
        settings.Save();
    }
    QDir::setCurrent(previous);
    EXPECT_TRUE(readAll(dir.file("torvane.ini")).contains("MaxSelection=99"));
}

TEST(Settings, HandWrittenFile)
{
    TempDir dir;
    const TSettings settings(copyFixture(dir, "handwritten.ini"));
    // The fixture holds MaxSelection=500, Indent=4 and DefaultLanguage=Pick Basic.
    EXPECT_EQ(settings.SyntaxPath, QStringLiteral("Syntax"));  // empty value keeps the default
    EXPECT_EQ(settings.MaxSelection, 500);
    EXPECT_EQ(settings.Indent, 4);
    EXPECT_EQ(settings.DefaultLanguage, QStringLiteral("Pick Basic"));
    EXPECT_EQ(settings.AutosaveInterval, 30);
}

TEST(Settings, SaveKeepsTheRestOfTheFile)
{
    TempDir dir;
    const QString file = copyFixture(dir, "handwritten.ini");
    TSettings settings(file);
    settings.Indent = 8;  // set in the Settings dialog's editor page
    // 0 is a valid interval: it is saved and read back as 0, not replaced by the default of 30.
    settings.AutosaveInterval = 0;
    ASSERT_TRUE(settings.Save());
    const QByteArray text = readAll(file);
    EXPECT_TRUE(text.contains("Indent=8\r\n"));
    // The fixture's comment and account section survive the save with their CRLF line endings.
    EXPECT_TRUE(text.contains("; keep this comment\r\n"));
    EXPECT_TRUE(text.contains("[srv1 C:\\accounts\\DEV]\r\nFavourites=BP PROGS\r\n"));
    EXPECT_TRUE(text.contains("AutosaveInterval=0\r\n"));
    EXPECT_EQ(TSettings(file).Indent, 8);
    EXPECT_EQ(TSettings(file).AutosaveInterval, 0);
}

TEST(Settings, SaveWritesKeysInTheirOrder)
{
    TempDir dir;
    const QString file = dir.file("torvane.ini");
    // Saving with no file writes every General key in this fixed order with LF endings; by default
    // EditorFont is empty and EditorFontSize is 0.
    TSettings(file).Save();
    const QString sep = QDir::separator();
    const QByteArray expected = "[General]\nSyntaxPath=Syntax\nProjectPath=Projects\nTemplatePath=Templates\n"
                                "AutoSavePath=Autosave\nMaxSelection=16384\nDefaultLanguage=UniVerse Basic\n"
                                "SnippetFile=Data"
        + sep.toLatin1()
        + "snippets.xml\nAutosaveInterval=30\nIndent=3\nEditorFont=\nEditorFontSize=0\nTabWidth=3\n"
          "ShowWhitespace=0\nLineNumbers=1\nWordWrap=0\nTheme=Desktop\n";
    EXPECT_EQ(readAll(file), expected);
}

TEST(Settings, NonNumericMaxSelectionKeepsTheCurrentValue)
{
    TempDir dir;
    // Values that are not numbers leave the defaults in place instead of becoming 0.
    const TSettings settings(dir.write("torvane.ini", "[General]\nMaxSelection=lots\nAutosaveInterval=x\n"));
    EXPECT_EQ(settings.MaxSelection, 16384);
    EXPECT_EQ(settings.AutosaveInterval, 30);
}

// A folder, a device and a file too large to be a settings file: defaults,
// a reason naming the file, and the file is never written.
TEST(Settings, UnopenableStoreKeepsDefaultsAndSkipsSaving)
{
    TempDir dir;
    dir.write("folder.ini/blocker", "");
    const QString oversized = dir.file("oversized.ini");
    {
        QFile file(oversized);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One byte over OwnFileSizeLimit makes the file count as too large without writing its
        // data.
        ASSERT_TRUE(file.resize(OwnFileSizeLimit + 1)); // sparse: nothing is written
    }
    // /dev/zero is a device whose reads never end.
    for (const QString& file : { dir.file("folder.ini"), QStringLiteral("/dev/zero"), oversized }) {
        SCOPED_TRACE(file.toStdString());
        TSettings settings(file);
        EXPECT_FALSE(settings.HasIniFile);
        // LoadError starts with the file path in native separators.
        EXPECT_TRUE(settings.LoadError.startsWith(QDir::toNativeSeparators(file)))
            << settings.LoadError.toStdString();
        EXPECT_EQ(settings.MaxSelection, 16384);
        EXPECT_EQ(settings.AutosaveInterval, 30);
        EXPECT_FALSE(settings.Save());
    }
    // The oversized file still has its size, so the failed Save did not touch it.
    EXPECT_EQ(QFileInfo(oversized).size(), OwnFileSizeLimit + 1); // a save would have replaced it
}

TEST(AccountSettings, EachHostAndAccountHasItsOwnSection)
{
    TempDir dir;
    const QString file = dir.file("torvane.ini");
    // One host with two accounts, and a host name that begins with another host's name, must each
    // get a section of their own.
    struct Account {
        const char* host;
        const char* account;
        const char* favourites;
    } accounts[] = {
        { "srv1", "C:\\accounts\\DEV", "BP" },
        { "srv1", "C:\\accounts\\TEST", "PROGS" },
        { "srv1.example.com", "C:\\accounts\\DEV", "SRC" },
    };
    // A new object for each account, so nothing carries over between saves except the file.
    for (const auto& a : accounts) {
        TAccountSettings settings(file);
        settings.Host = a.host;
        settings.Account = a.account;
        settings.Favourites = a.favourites;
        ASSERT_TRUE(settings.Save());
    }
    for (const auto& a : accounts) {
        SCOPED_TRACE(a.favourites);
        TAccountSettings settings(file);
        settings.Host = a.host;
        settings.Account = a.account;
        // Host and Account must be set before Load because together they choose the section.
        settings.Load();
        EXPECT_EQ(settings.Favourites, QString::fromLatin1(a.favourites));
    }
}

TEST(AccountSettings, RoundTripAndFileLayout)
{
    TempDir dir;
    const QString file = dir.file("torvane.ini");
    TAccountSettings saved(file);
    saved.Host = "srv1";
    saved.Account = "/u/accounts/dev";
    saved.Source = "BP PROGS";
    saved.Favourites = "BP";
    saved.ReadHandler = "R.H";
    saved.WriteHandler = "W.H";
    saved.BuildHandler = "B.H";
    saved.BuildCommand = "BASIC %f %i";
    saved.CatalogCommand = "CATALOG %f %i LOCAL";
    saved.ByPassSelect = true;
    saved.SourceFileList = "SELECT VOC WITH TYPE = \"F\"";
    saved.GeneralFileList = "G";
    saved.PointerFileList = "P";
    saved.SystemFileList = "S";
    saved.Ping = true;
    saved.DescribeDataChanges = true;
    ASSERT_TRUE(saved.Save());
    // The section header is Host and Account joined by one space; Ping is stored under the key
    // KeepAlive; true is stored as 1.
    EXPECT_EQ(readAll(file),
        QByteArray(
            "[srv1 /u/accounts/dev]\nSource=BP PROGS\nFavourites=BP\nReadHandler=R.H\nWriteHandler=W.H\n"
            "BuildHandler=B.H\nBuildCommand=BASIC %f %i\nCatalogCommand=CATALOG %f %i LOCAL\n"
            "ByPassSelect=1\nSourceFileList=SELECT VOC WITH TYPE = \"F\"\nGeneralFileList=G\n"
            "PointerFileList=P\nSystemFileList=S\nKeepAlive=1\nDescribeDataChanges=1\n"));

    TAccountSettings loaded(file);
    // Host and account in upper case still find the section, because section names are compared
    // without case.
    loaded.Host = "SRV1";
    loaded.Account = "/U/ACCOUNTS/DEV";
    loaded.Load();
    EXPECT_EQ(loaded.Source, saved.Source);
    EXPECT_TRUE(loaded.DescribeDataChanges);
    EXPECT_EQ(loaded.CatalogCommand, saved.CatalogCommand);
    EXPECT_EQ(loaded.SourceFileList, saved.SourceFileList);
    EXPECT_EQ(loaded.PointerFileList, saved.PointerFileList);
    EXPECT_EQ(loaded.SystemFileList, saved.SystemFileList);
    EXPECT_TRUE(loaded.ByPassSelect);
    EXPECT_TRUE(loaded.Ping);
}

TEST(AccountSettings, LoadOverwritesEveryFieldAndClearEmpties)
{
    TempDir dir;
    const QString file = copyFixture(dir, "handwritten.ini");
    TAccountSettings settings(file);
    settings.Host = "srv1";
    settings.Account = "C:\\accounts\\DEV";
    settings.ReadHandler = "stale";
    settings.Ping = true;
    // Load sets every field that is missing from the section to empty or false, so the stale
    // ReadHandler and Ping set above are overwritten.
    settings.Load();
    EXPECT_EQ(settings.Favourites, QStringLiteral("BP PROGS"));
    EXPECT_EQ(settings.BuildCommand, QStringLiteral("BASIC %f %i"));
    EXPECT_TRUE(settings.ByPassSelect);
    EXPECT_EQ(settings.ReadHandler, QString());
    EXPECT_FALSE(settings.Ping);
    // SectionName is Host, one space, then Account.
    EXPECT_EQ(settings.SectionName(), QStringLiteral("srv1 C:\\accounts\\DEV"));

    settings.Clear();
    EXPECT_EQ(settings.Host, QString());
    EXPECT_EQ(settings.Favourites, QString());
    EXPECT_FALSE(settings.ByPassSelect);
    // Clear empties the fields but keeps the file name.
    EXPECT_EQ(settings.FileName(), file);
}

} // namespace

namespace {

TEST(Settings, EditorLookIsKeptAndNonsenseComesIntoRange)
{
    TempDir dir;
    const QString file = dir.file("torvane.ini");
    {
        TSettings settings(file);
        settings.Editor.fontName = "DejaVu Sans Mono";
        settings.Editor.fontSize = 13;
        settings.Editor.tabWidth = 4;
        settings.Editor.showWhitespace = true;
        settings.Editor.lineNumbers = false;
        settings.Editor.wordWrap = true;
        settings.Editor.theme = TEditorLook::Theme::Dark;
        ASSERT_TRUE(settings.Save());
    }
    TEditorLook expected;
    expected.fontName = "DejaVu Sans Mono";
    expected.fontSize = 13;
    expected.tabWidth = 4;
    expected.showWhitespace = true;
    expected.lineNumbers = false;
    expected.wordWrap = true;
    expected.theme = TEditorLook::Theme::Dark;
    // The whole TEditorLook is compared with ==, so every saved field must come back.
    EXPECT_EQ(TSettings(file).Editor, expected);

    const TSettings odd(
        dir.write("odd.ini", "[General]\nTabWidth=0\nEditorFontSize=500\nIndent=-2\nTheme=purple\n"));
    EXPECT_EQ(odd.Editor.tabWidth, 1);
    EXPECT_EQ(odd.Editor.fontSize, 72);
    EXPECT_EQ(odd.Indent, 1);
    EXPECT_EQ(odd.Editor.theme, TEditorLook::Theme::FollowDesktop);
}

} // namespace
