/*
 * Works out where the running program keeps its settings file and where its shipped data lies. A
 * settings file already in the current folder wins; otherwise the file goes in a program folder
 * under the XDG config folder. The shipped folder is share/… one level above the executable's
 * folder, and only when it is present.
 */
#include "programplaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const QString SettingsName = QStringLiteral("torvane.ini");

} // namespace

TProgramPlaces TProgramPlaces::ofThisProgram()
{
    TProgramPlaces places;
    places.settingsFile = SettingsFileFor(QDir::currentPath(), QProcessEnvironment::systemEnvironment());
    // applicationDirPath needs an application object, so without one shippedFolder stays empty and
    // configured folders get no fallback.
    if (QCoreApplication::instance())
        places.shippedFolder = ShippedFolderFor(QCoreApplication::applicationDirPath());
    return places;
}

QString SettingsFileFor(const QString& currentFolder, const QProcessEnvironment& environment)
{
    const QString here = QDir(currentFolder).filePath(SettingsName);
    if (QFileInfo::exists(here))
        return here;
    // A relative XDG_CONFIG_HOME counts as unset, as freedesktop.org asks.
    QString configHome = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (configHome.isEmpty() || QDir::isRelativePath(configHome)) {
        // QDir::homePath() is used only when HOME is absent from the given environment, not when
        // HOME is set but empty.
        const QString home = environment.value(QStringLiteral("HOME"), QDir::homePath());
        configHome = QDir(home).filePath(QStringLiteral(".config"));
    }
    return QDir(configHome).filePath(QStringLiteral("torvane/") + SettingsName);
}

QString ShippedFolderFor(const QString& executableFolder)
{
    const QFileInfo shipped(QDir(executableFolder).filePath(QStringLiteral("../share/torvane")));
    // cleanPath folds the "..": an executable folder /opt/x/bin yields /opt/x/share/…, and a
    // folder that is not there yields an empty string.
    return shipped.isDir() ? QDir::cleanPath(shipped.absoluteFilePath()) : QString();
}
