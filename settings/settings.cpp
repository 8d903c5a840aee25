/*
 * Holds the global preferences kept in the "General" section of an ini file. The constructor sets
 * defaults and then loads the file. Save writes each field back as its own key. The folder getters
 * resolve configured names against the settings file's folder, and fall back to the shipped data
 * for syntax, templates, help and snippets.
 */
#include "settings.h"

#include "inifile.h"
#include "localfiles.h"

#include <QDir>
#include <QFileInfo>

const QString TSettings::Section = QStringLiteral("General");

namespace {

const int DefaultAutosaveInterval = 30;
const int DefaultIndent = 3;

// A missing or empty value keeps the field as it is.
void readKeeping(const TIniFile& ini, const QString& key, QString& field)
{
    const QString value = ini.ReadString(TSettings::Section, key, QString());
    if (!value.isEmpty())
        field = value;
}

} // namespace

TSettings::TSettings(const QString& fileName, const QString& shippedFolder)
    : DefaultLanguage(QStringLiteral("UniVerse Basic"))
    , SyntaxPath(QStringLiteral("Syntax"))
    , ProjectPath(QStringLiteral("Projects"))
    , TemplatePath(QStringLiteral("Templates"))
    , SnippetFile(JoinPath(QStringLiteral("Data"), QStringLiteral("snippets.xml")))
    , AutoSavePath(QStringLiteral("Autosave"))
    , HelpPath(JoinPath(QStringLiteral("Data"), QStringLiteral("help")))
    , fFileName(fileName)
    , fShippedFolder(shippedFolder)
{
    Load();
}

void TSettings::Load()
{
    // A missing file reads as empty and still counts as open, so HasIniFile ends up true in that
    // case too.
    const TIniFile ini(fFileName);
    if (!ini.isOpen()) {
        // Autosave stays on with its usual interval even then.
        AutosaveInterval = DefaultAutosaveInterval;
        HasIniFile = false;
        LoadError = ini.errorString();
        return;
    }
    LoadError.clear();
    readKeeping(ini, QStringLiteral("SyntaxPath"), SyntaxPath);
    readKeeping(ini, QStringLiteral("ProjectPath"), ProjectPath);
    readKeeping(ini, QStringLiteral("TemplatePath"), TemplatePath);
    readKeeping(ini, QStringLiteral("AutoSavePath"), AutoSavePath);
    MaxSelection = ini.ReadInteger(Section, QStringLiteral("MaxSelection"), MaxSelection);
    readKeeping(ini, QStringLiteral("DefaultLanguage"), DefaultLanguage);
    readKeeping(ini, QStringLiteral("SnippetFile"), SnippetFile);
    readKeeping(ini, QStringLiteral("HelpPath"), HelpPath);
    // Unlike the other keys, a missing key resets the interval to 30 rather than keeping the value
    // held in memory.
    AutosaveInterval = ini.ReadInteger(Section, QStringLiteral("AutosaveInterval"), DefaultAutosaveInterval);
    // The value is clamped to 1..16: 0 gives 1, 40 gives 16, and a missing or non-numeric value
    // gives 3.
    Indent = qBound(1, ini.ReadInteger(Section, QStringLiteral("Indent"), DefaultIndent), 16);
    Editor.read(ini, Section);
    HasIniFile = true;
}

bool TSettings::Save() const
{
    // Each write goes to disk at once, so a failure partway through leaves the earlier keys
    // written; a file that could not be read makes every write fail.
    TIniFile ini(fFileName);
    bool ok = ini.WriteString(Section, QStringLiteral("SyntaxPath"), SyntaxPath);
    // The write comes before "&& ok", so every key is still attempted after a failure; "ok &&
    // write" would short-circuit and skip the rest.
    ok = ini.WriteString(Section, QStringLiteral("ProjectPath"), ProjectPath) && ok;
    ok = ini.WriteString(Section, QStringLiteral("TemplatePath"), TemplatePath) && ok;
    ok = ini.WriteString(Section, QStringLiteral("AutoSavePath"), AutoSavePath) && ok;
    ok = ini.WriteInteger(Section, QStringLiteral("MaxSelection"), MaxSelection) && ok;
    ok = ini.WriteString(Section, QStringLiteral("DefaultLanguage"), DefaultLanguage) && ok;
    ok = ini.WriteString(Section, QStringLiteral("SnippetFile"), SnippetFile) && ok;
    ok = ini.WriteInteger(Section, QStringLiteral("AutosaveInterval"), AutosaveInterval) && ok;
    ok = ini.WriteInteger(Section, QStringLiteral("Indent"), Indent) && ok;
    ok = Editor.write(ini, Section) && ok;
    return ok;
}

QString TSettings::SyntaxFolder() const { return placedOrShipped(SyntaxPath, QStringLiteral("syntax")); }

QString TSettings::TemplateFolder() const
{
    return placedOrShipped(TemplatePath, QStringLiteral("templates"));
}

QString TSettings::HelpFolder() const { return placedOrShipped(HelpPath, QStringLiteral("help")); }

QString TSettings::AutoSaveFolder() const { return placed(AutoSavePath); }

QString TSettings::SnippetFileToRead() const
{
    // An empty SnippetFile means there is no snippet store; without this check, placed would
    // resolve the empty name to the settings folder itself.
    return SnippetFile.isEmpty() ? QString() : placedOrShipped(SnippetFile, QStringLiteral("snippets.xml"));
}

QString TSettings::SnippetFileToWrite() const
{
    // Writing always targets the configured place, never the shipped file, so after the first save
    // placedOrShipped finds the user's copy and reads from it.
    return SnippetFile.isEmpty() ? QString() : placed(SnippetFile);
}

QString TSettings::placed(const QString& name) const
{
    // A relative fFileName is resolved against the current folder, and an absolute name is kept as
    // it is. For example, a settings file in /home/u/.config/p with "Syntax" gives
    // /home/u/.config/p/Syntax.
    const QDir settingsFolder = QFileInfo(fFileName).absoluteDir();
    return QDir::cleanPath(settingsFolder.absoluteFilePath(name));
}

QString TSettings::placedOrShipped(const QString& name, const QString& shippedName) const
{
    const QString configured = placed(name);
    // When neither the configured path nor the shipped one exists, the configured path is
    // returned, so callers always get a place rather than an empty string.
    if (QFileInfo::exists(configured) || fShippedFolder.isEmpty())
        return configured;
    const QString shipped = QDir(fShippedFolder).filePath(shippedName);
    return QFileInfo::exists(shipped) ? shipped : configured;
}
