#include "autosavecopies.h"

#include "editortexts.h"
#include "localfiles.h"

#include <QDir>
#include <QFile>

TAutoSaveCopies::TAutoSaveCopies(
    const QString& folder, const QString& host, const QString& connectionDescription)
    : fFolder(folder)
    , fHost(host)
    , fDescription(connectionDescription)
{
}

QString TAutoSaveCopies::pathOf(const QString& fileName, const QString& itemName) const
{
    return JoinPath(fFolder, EditorTexts::AutoSaveFileName(fHost, fDescription, fileName, itemName));
}

bool TAutoSaveCopies::write(const QString& fileName, const QString& itemName, const QString& text) const
{
    // The folder is made with the first copy.
    QDir().mkpath(fFolder);
    return WriteFileBytes(pathOf(fileName, itemName), text.toLatin1());
}

bool TAutoSaveCopies::read(const QString& fileName, const QString& itemName, QString& text) const
{
    QString error;
    return ReadFileText(pathOf(fileName, itemName), text, error);
}

bool TAutoSaveCopies::exists(const QString& fileName, const QString& itemName) const
{
    return QFile::exists(pathOf(fileName, itemName));
}

bool TAutoSaveCopies::remove(const QString& fileName, const QString& itemName) const
{
    return QFile::remove(pathOf(fileName, itemName));
}

QString TAutoSaveCopies::prefix() const
{
    // The name of a copy with empty file and item names ends in two blanks;
    // what comes before them is this connection's part.
    return EditorTexts::AutoSaveFileName(fHost, fDescription, QString(), QString()).chopped(1);
}

QList<TAutoSaveCopies::TCopy> TAutoSaveCopies::list() const
{
    QList<TCopy> copies;
    const QString start = prefix();
    const QStringList names
        = QDir(fFolder.isEmpty() ? QStringLiteral(".") : fFolder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        if (!name.startsWith(start))
            continue;
        const QString rest = name.mid(start.size());
        const qsizetype blank = rest.indexOf(QLatin1Char(' '));
        if (blank <= 0 || blank == rest.size() - 1)
            continue;
        copies.append({ rest.left(blank), rest.mid(blank + 1) });
    }
    return copies;
}
