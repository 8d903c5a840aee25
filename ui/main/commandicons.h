#pragma once

#include <QIcon>
#include <QString>

// The icon of each command of the command table. Each command names an icon
// of the desktop's icon theme (freedesktop names such as "document-save"), so
// the ribbon looks native under the desktop's own theme; every name also has
// a drawing of our own in the program's resources, used when the theme has
// no icon of that name.

// The theme name of command `id`, or an empty string for an unknown command.
QString commandIconName(const QString& id);
// The resource path of our own drawing for theme name `name`.
QString ownIconPath(const QString& name);
// The theme's icon for command `id`, else our own; null for an unknown command.
QIcon commandIcon(const QString& id);
// The program's own icon, from the theme when it is installed there.
QIcon applicationIcon();
