#pragma once

#include <QProcessEnvironment>
#include <QString>

// Where the program keeps its settings file and where the data shipped with
// it lies: the syntax definitions, templates, snippets, keyword reference and
// demo account.
struct TProgramPlaces {
    QString settingsFile = QStringLiteral("torvane.ini");
    QString shippedFolder; // empty: configured folders have nothing to fall back to

    // The places of the running program, from the current folder, the
    // environment and the folder of the executable.
    static TProgramPlaces ofThisProgram();
};

// "torvane.ini" in the current folder when that file is there, so that a
// prepared working folder keeps its settings; otherwise torvane/torvane.ini
// under $XDG_CONFIG_HOME, or under ~/.config when that is unset or relative.
QString SettingsFileFor(const QString& currentFolder, const QProcessEnvironment& environment);

// share/torvane beside the executable's bin folder: that of an installed
// program, and in the build folder the one that links into the source tree.
// Empty when there is none.
QString ShippedFolderFor(const QString& executableFolder);
