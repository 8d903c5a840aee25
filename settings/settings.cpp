#include "settings.h"

#include "inifile.h"
#include "localfiles.h"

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

TSettings::TSettings(const QString& fileName)
    : DefaultLanguage(QStringLiteral("UniVerse Basic"))
    , SyntaxPath(QStringLiteral("Syntax"))
    , ProjectPath(QStringLiteral("Projects"))
    , TemplatePath(QStringLiteral("Templates"))
    , SnippetFile(JoinPath(QStringLiteral("Data"), QStringLiteral("snippets.xml")))
    , AutoSavePath(QStringLiteral("Autosave"))
    , HelpPath(JoinPath(QStringLiteral("Data"), QStringLiteral("help")))
    , fFileName(fileName)
{
    Load();
}

void TSettings::Load()
{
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
    AutosaveInterval = ini.ReadInteger(Section, QStringLiteral("AutosaveInterval"), DefaultAutosaveInterval);
    Indent = ini.ReadInteger(Section, QStringLiteral("Indent"), DefaultIndent);
    HasIniFile = true;
}

bool TSettings::Save() const
{
    TIniFile ini(fFileName);
    bool ok = ini.WriteString(Section, QStringLiteral("SyntaxPath"), SyntaxPath);
    ok = ini.WriteString(Section, QStringLiteral("ProjectPath"), ProjectPath) && ok;
    ok = ini.WriteString(Section, QStringLiteral("TemplatePath"), TemplatePath) && ok;
    ok = ini.WriteString(Section, QStringLiteral("AutoSavePath"), AutoSavePath) && ok;
    ok = ini.WriteInteger(Section, QStringLiteral("MaxSelection"), MaxSelection) && ok;
    ok = ini.WriteString(Section, QStringLiteral("DefaultLanguage"), DefaultLanguage) && ok;
    ok = ini.WriteString(Section, QStringLiteral("SnippetFile"), SnippetFile) && ok;
    ok = ini.WriteInteger(Section, QStringLiteral("AutosaveInterval"), AutosaveInterval) && ok;
    return ok;
}
