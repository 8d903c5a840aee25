#include "statestore.h"

#include "localfiles.h"

#include <QDir>
#include <QMutex>
#include <QSet>
#include <QSettings>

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

} // namespace

QString ProtectDamagedStateStore(const QString& productName)
{
    static QMutex mutex;
    static QSet<QString> checked;
    const QSettings store(Organisation, productName);
    const QMutexLocker lock(&mutex);
    if (checked.contains(store.fileName()))
        return QString();
    checked.insert(store.fileName());
    if (store.status() != QSettings::FormatError)
        return QString();
    return damagedStoreMessage(store.fileName(), CopyAside(store.fileName()));
}
