/*
 * Writes a file below the temporary folder, making its parent folders first. It returns the full
 * path even when the open fails.
 */
#include "tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempDir::TempDir() = default;

QString TempDir::write(const QString& name, const QByteArray& bytes) const
{
    const QString full = dir.filePath(name);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return full;
}
