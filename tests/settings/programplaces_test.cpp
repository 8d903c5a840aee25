// Where the settings file is, where the shipped data is, and how the folders
// named in the settings are found from there.
#include "programplaces.h"
#include "settings.h"

#include "tempdir.h"

#include <QDir>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

// One row of the settings file search: whether torvane.ini exists in the current folder, what
// XDG_CONFIG_HOME holds, and the expected result relative to the temporary folder.
struct SettingsFileCase {
    const char* name;
    bool iniInCurrentFolder;
    const char* configHome; // "" leaves XDG_CONFIG_HOME unset; "<tmp>" is replaced
    const char* expected; // below the temporary folder
};

// The rows show the search order: torvane.ini in the current folder first, even when
// XDG_CONFIG_HOME is set; then XDG_CONFIG_HOME/torvane; then HOME/.config/torvane. A relative
// XDG_CONFIG_HOME such as "xdg" is ignored and HOME is used.
const SettingsFileCase kSettingsFileCases[] = {
    { "CurrentFolderWins", true, "<tmp>/xdg", "work/torvane.ini" },
    { "ConfigHome", false, "<tmp>/xdg", "xdg/torvane/torvane.ini" },
    { "HomeConfigWhenUnset", false, "", "home/.config/torvane/torvane.ini" },
    { "RelativeConfigHomeIgnored", false, "xdg", "home/.config/torvane/torvane.ini" },
};

class SettingsFile : public ::testing::TestWithParam<SettingsFileCase> { };

TEST_P(SettingsFile, IsFoundWhereExpected)
{
    const SettingsFileCase& c = GetParam();
    TempDir dir;
    QDir().mkpath(dir.file("work"));
    if (c.iniInCurrentFolder)
        dir.write("work/torvane.ini", "[General]\n");
    // A new QProcessEnvironment is empty, so SettingsFileFor sees only HOME and, when the row
    // gives one, XDG_CONFIG_HOME, and not the test process's own variables.
    QProcessEnvironment env;
    env.insert("HOME", dir.file("home"));
    if (*c.configHome)
        env.insert("XDG_CONFIG_HOME", QString::fromLatin1(c.configHome).replace("<tmp>", dir.path()));
    // The returned path need not exist; only the first row writes a file there.
    EXPECT_EQ(SettingsFileFor(dir.file("work"), env), dir.file(c.expected));
}

// Each test instance is named after its row's name.
INSTANTIATE_TEST_SUITE_P(Places, SettingsFile, ::testing::ValuesIn(kSettingsFileCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShippedFolder, IsShareTorvaneBesideBin)
{
    TempDir dir;
    QDir().mkpath(dir.file("prefix/bin"));
    // Without share/torvane beside bin, the result is an empty string.
    EXPECT_EQ(ShippedFolderFor(dir.file("prefix/bin")), QString());
    QDir().mkpath(dir.file("prefix/share/torvane"));
    EXPECT_EQ(ShippedFolderFor(dir.file("prefix/bin")), dir.file("prefix/share/torvane"));
}

// A settings file in config/ and shipped data in shipped/ with every part.
class SettingsFolders : public ::testing::Test {
protected:
    // Builds shipped/ with syntax, templates and help folders and an empty snippet file.
    void SetUp() override
    {
        for (const char* folder : { "shipped/syntax", "shipped/templates", "shipped/help" })
            QDir().mkpath(dir.file(folder));
        dir.write("shipped/snippets.xml", "<?xml version=\"1.0\"?>\n<snippets/>\n");
    }
    // Writes "[General]" plus the given lines to config/torvane.ini and builds TSettings with the
    // shipped folder, or with an empty string when shipped is false.
    TSettings settingsWith(const QByteArray& general, bool shipped = true)
    {
        return TSettings(dir.write("config/torvane.ini", "[General]\n" + general),
            shipped ? dir.file("shipped") : QString());
    }
    TempDir dir;
};

TEST_F(SettingsFolders, MissingFoldersAreTheShippedOnes)
{
    const TSettings settings = settingsWith("");
    // No folders exist beside the settings file, so each folder that is read falls back to its
    // copy in the shipped data.
    EXPECT_EQ(settings.SyntaxFolder(), dir.file("shipped/syntax"));
    EXPECT_EQ(settings.TemplateFolder(), dir.file("shipped/templates"));
    EXPECT_EQ(settings.HelpFolder(), dir.file("shipped/help"));
    EXPECT_EQ(settings.SnippetFileToRead(), dir.file("shipped/snippets.xml"));
    // What the program writes stays beside the settings file.
    EXPECT_EQ(settings.SnippetFileToWrite(), dir.file("config/Data/snippets.xml"));
    EXPECT_EQ(settings.AutoSaveFolder(), dir.file("config/Autosave"));
}

TEST_F(SettingsFolders, RelativeFoldersAreTakenFromTheSettingsFolder)
{
    // Once these folders exist beside the settings file they win over the shipped ones, for a
    // configured name (MySyntax) and for default names alike.
    for (const char* folder : { "config/MySyntax", "config/Templates", "config/Data/help" })
        QDir().mkpath(dir.file(folder));
    dir.write("config/Data/snippets.xml", "<?xml version=\"1.0\"?>\n<snippets/>\n");
    const TSettings settings = settingsWith("SyntaxPath=MySyntax\nAutoSavePath=../saved\n");
    EXPECT_EQ(settings.SyntaxFolder(), dir.file("config/MySyntax"));
    EXPECT_EQ(settings.TemplateFolder(), dir.file("config/Templates"));
    EXPECT_EQ(settings.HelpFolder(), dir.file("config/Data/help"));
    EXPECT_EQ(settings.SnippetFileToRead(), dir.file("config/Data/snippets.xml"));
    // "../saved" is resolved against config/ and returned without the "..", though the folder does
    // not exist.
    EXPECT_EQ(settings.AutoSaveFolder(), dir.file("saved"));
}

TEST_F(SettingsFolders, AbsoluteFoldersStandAsGiven)
{
    QDir().mkpath(dir.file("elsewhere"));
    const TSettings settings = settingsWith(("TemplatePath=" + dir.file("elsewhere") + "\n").toUtf8());
    EXPECT_EQ(settings.TemplateFolder(), dir.file("elsewhere"));
}

TEST_F(SettingsFolders, WithoutShippedDataTheConfiguredNamesStand)
{
    const TSettings settings = settingsWith("", false);
    // Without shipped data the default name Syntax is resolved against config/ even though that
    // folder is missing.
    EXPECT_EQ(settings.SyntaxFolder(), dir.file("config/Syntax"));
    EXPECT_EQ(settings.SnippetFileToRead(), dir.file("config/Data/snippets.xml"));
}

TEST_F(SettingsFolders, NoSnippetFileMeansNoSnippetStore)
{
    TSettings settings = settingsWith("");
    // Clearing SnippetFile leaves both the read and the write path empty.
    settings.SnippetFile.clear();
    EXPECT_EQ(settings.SnippetFileToRead(), QString());
    EXPECT_EQ(settings.SnippetFileToWrite(), QString());
}

} // namespace
