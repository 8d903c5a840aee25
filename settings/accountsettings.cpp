/*
 * Loads and saves one account's preferences as keys of a single section of an INI-style settings
 * file, the section named from host and account. Load and Save each open the file afresh, so they
 * always work on its current contents.
 */
#include "accountsettings.h"

#include "inifile.h"

TAccountSettings::TAccountSettings(const QString& fileName)
    : fFileName(fileName)
{
}

void TAccountSettings::Clear()
{
    // The name is copied first so that assigning a freshly constructed object resets every other
    // field while keeping the same settings file.
    const QString fileName = fFileName;
    *this = TAccountSettings(fileName);
}

QString TAccountSettings::SectionName() const
{
    // For example Host "db1" and Account "SALES" give the section "db1 SALES"; an empty Host gives
    // a name starting with a blank.
    return Host + QLatin1Char(' ') + Account;
}

void TAccountSettings::Load()
{
    const TIniFile ini(fFileName);
    const QString section = SectionName();
    const auto text = [&](const char* key) { return ini.ReadString(section, QLatin1String(key), QString()); };
    Source = text("Source");
    Favourites = text("Favourites");
    ReadHandler = text("ReadHandler");
    WriteHandler = text("WriteHandler");
    BuildHandler = text("BuildHandler");
    BuildCommand = text("BuildCommand");
    CatalogCommand = text("CatalogCommand");
    ByPassSelect = ini.ReadBool(section, QStringLiteral("ByPassSelect"), false);
    SourceFileList = text("SourceFileList");
    GeneralFileList = text("GeneralFileList");
    SystemFileList = text("SystemFileList");
    PointerFileList = text("PointerFileList");
    // The Ping field lives under the key KeepAlive, matching what Save writes.
    Ping = ini.ReadBool(section, QStringLiteral("KeepAlive"), false);
    DescribeDataChanges = ini.ReadBool(section, QStringLiteral("DescribeDataChanges"), false);
}

bool TAccountSettings::Save() const
{
    TIniFile ini(fFileName);
    const QString section = SectionName();
    bool ok = true;
    const auto text = [&](const char* key, const QString& value) {
        // Every key is attempted even after a failure, and ok only records whether any write
        // failed; each TIniFile write re-reads and rewrites the whole file.
        ok = ini.WriteString(section, QLatin1String(key), value) && ok;
    };
    const auto flag = [&](const char* key, bool value) {
        ok = ini.WriteBool(section, QLatin1String(key), value) && ok;
    };
    text("Source", Source);
    text("Favourites", Favourites);
    text("ReadHandler", ReadHandler);
    text("WriteHandler", WriteHandler);
    text("BuildHandler", BuildHandler);
    text("BuildCommand", BuildCommand);
    text("CatalogCommand", CatalogCommand);
    flag("ByPassSelect", ByPassSelect);
    text("SourceFileList", SourceFileList);
    text("GeneralFileList", GeneralFileList);
    text("PointerFileList", PointerFileList);
    text("SystemFileList", SystemFileList);
    flag("KeepAlive", Ping);
    flag("DescribeDataChanges", DescribeDataChanges);
    return ok;
}
