#include "statestore.h"

#include "localfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

namespace {

const QString Organisation = QStringLiteral("Ostrel");

QString damagedStoreMessage(const QString& fileName, const QString& copy)
{
    const QString text = QStringLiteral(
        "The settings file %1 could not be read whole; what it holds after the damage would be "
        "lost when the program stores its settings. ")
                             .arg(QDir::toNativeSeparators(fileName));
    if (copy.isEmpty())
        return text + QStringLiteral("It could not be copied aside either.");
    return text + QStringLiteral("It is kept as %1.").arg(QDir::toNativeSeparators(copy));
}

// Whether QSettings reads the whole file. Its status says so only once every
// section has been parsed (it parses sections when first asked for a key),
// and sections parsed earlier in the run are kept for the file's path, so a
// copy of the file at a new path is read whole and the status asked of it.
// A file that is not there, or cannot be read as one of the program's own
// files, is taken as readable: there is nothing a copy could keep.
bool readsWhole(const QString& fileName)
{
    QByteArray contents;
    QString error;
    if (!QFileInfo::exists(fileName) || !ReadOwnFile(fileName, contents, error))
        return true;
    const QTemporaryDir folder;
    if (!folder.isValid())
        return true;
    const QString copy = folder.filePath(QStringLiteral("check.conf"));
    QFile file(copy);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return true;
    file.close();
    QSettings settings(copy, QSettings::IniFormat);
    settings.allKeys();
    return settings.status() == QSettings::NoError;
}

} // namespace

QString ProtectDamagedStateStore(const QString& productName)
{
    static QMutex mutex;
    static QSet<QString> checked;
    const QString fileName = QSettings(Organisation, productName).fileName();
    const QMutexLocker lock(&mutex);
    if (checked.contains(fileName))
        return QString();
    checked.insert(fileName);
    if (readsWhole(fileName))
        return QString();
    return damagedStoreMessage(fileName, CopyAside(fileName));
}
