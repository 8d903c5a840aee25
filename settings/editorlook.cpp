/*
 * Converts the editor's look to and from keys of one INI section, mapping the theme to names and
 * clamping numbers into fixed ranges on reading. Each read falls back to the field's current
 * value, so a default-constructed look supplies the values for missing keys.
 */
#include "editorlook.h"

#include "inifile.h"

#include <QtGlobal>

namespace {

const int MaxTabWidth = 16;
const int MinFontSize = 6;
const int MaxFontSize = 72;

} // namespace

QString TEditorLook::themeName(Theme theme)
{
    switch (theme) {
    case Theme::Light:
        return QStringLiteral("Light");
    case Theme::Dark:
        return QStringLiteral("Dark");
    case Theme::FollowDesktop:
        break;
    }
    // FollowDesktop, and any value outside the listed enumerators, both give "Desktop".
    return QStringLiteral("Desktop");
}

TEditorLook::Theme TEditorLook::themeOf(const QString& name)
{
    if (name.compare(QStringLiteral("Light"), Qt::CaseInsensitive) == 0)
        return Theme::Light;
    if (name.compare(QStringLiteral("Dark"), Qt::CaseInsensitive) == 0)
        return Theme::Dark;
    // Any other name, "Desktop" or an empty text included, gives FollowDesktop.
    return Theme::FollowDesktop;
}

void TEditorLook::read(const TIniFile& ini, const QString& section)
{
    fontName = ini.ReadString(section, QStringLiteral("EditorFont"), fontName).trimmed();
    fontSize = ini.ReadInteger(section, QStringLiteral("EditorFontSize"), fontSize);
    // A size of 0 skips clamping because it means the standard size; otherwise 3 becomes 6 and 500
    // becomes 72, and a non-numeric value keeps the previous size.
    if (fontSize != 0)
        fontSize = qBound(MinFontSize, fontSize, MaxFontSize);
    // The tab width is always clamped, so 0 reads as 1 and 40 as 16.
    tabWidth = qBound(1, ini.ReadInteger(section, QStringLiteral("TabWidth"), tabWidth), MaxTabWidth);
    showWhitespace = ini.ReadBool(section, QStringLiteral("ShowWhitespace"), showWhitespace);
    lineNumbers = ini.ReadBool(section, QStringLiteral("LineNumbers"), lineNumbers);
    wordWrap = ini.ReadBool(section, QStringLiteral("WordWrap"), wordWrap);
    theme = themeOf(ini.ReadString(section, QStringLiteral("Theme"), themeName(theme)));
}

bool TEditorLook::write(TIniFile& ini, const QString& section) const
{
    // Every key is written even after an earlier write failed; the result is false if any of them
    // failed.
    bool ok = ini.WriteString(section, QStringLiteral("EditorFont"), fontName);
    ok = ini.WriteInteger(section, QStringLiteral("EditorFontSize"), fontSize) && ok;
    ok = ini.WriteInteger(section, QStringLiteral("TabWidth"), tabWidth) && ok;
    ok = ini.WriteBool(section, QStringLiteral("ShowWhitespace"), showWhitespace) && ok;
    ok = ini.WriteBool(section, QStringLiteral("LineNumbers"), lineNumbers) && ok;
    ok = ini.WriteBool(section, QStringLiteral("WordWrap"), wordWrap) && ok;
    ok = ini.WriteString(section, QStringLiteral("Theme"), themeName(theme)) && ok;
    return ok;
}
