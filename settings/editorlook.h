#pragma once

#include <QString>

class TIniFile;

// How the source editors look, as the user sets it in the Settings dialog:
// kept in the "General" section of the settings file. An empty font name and
// a size of 0 stand for the editors' standard font at its own size.
struct TEditorLook {
    enum class Theme { FollowDesktop, Light, Dark };

    QString fontName;
    int fontSize = 0;
    int tabWidth = 3;
    bool showWhitespace = false;
    bool lineNumbers = true;
    bool wordWrap = false;
    Theme theme = Theme::FollowDesktop;

    // Missing keys keep the defaults; nonsense values (a tab width of 0, a
    // font size of 500) are taken to the nearest sensible one.
    void read(const TIniFile& ini, const QString& section);
    bool write(TIniFile& ini, const QString& section) const;

    static QString themeName(Theme theme);
    static Theme themeOf(const QString& name);

    bool operator==(const TEditorLook&) const = default;
};
