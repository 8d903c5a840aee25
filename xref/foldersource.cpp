/*
 * Serves the cross-reference build from a folder tree on disk. fileFolder maps each file name to a
 * sub-folder of the account root, refusing names that would leave it. Each item is one disk file
 * whose lines become fields joined by the field mark. The VOC is read through the same item
 * reader. No state changes after construction.
 */
#include "foldersource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr char16_t FieldMark = 0x00FE;

// A name that stays inside its folder: no path separators, not "." or "..".
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

QStringList entriesOf(const QString& folder, QDir::Filters filters)
{
    // Entries come sorted by name, and "." and ".." are always left out.
    return QDir(folder).entryList(filters | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TFolderXrefSource::TFolderXrefSource(const QString& accountFolder, const QStringList& files)
    : fRoot(accountFolder)
    , fFiles(files)
{
}

QString TFolderXrefSource::fileFolder(const QString& file) const
{
    return isPlainName(file) ? QDir(fRoot).filePath(file) : QString();
}

bool TFolderXrefSource::sourceFiles(QStringList& files, QString& error)
{
    if (!QFileInfo(fRoot).isDir()) {
        error = QStringLiteral("No account folder: ") + fRoot;
        return false;
    }
    // A named list is handed back as given, not checked against the folders.
    if (!fFiles.isEmpty()) {
        files = fFiles;
        return true;
    }
    files.clear();
    const QStringList folders = entriesOf(fRoot, QDir::Dirs);
    for (const QString& folder : folders)
        if (folders.contains(folder + QLatin1String(".OUT")))
            files << folder;
    return true;
}

bool TFolderXrefSource::itemIds(const QString& file, QStringList& ids, QString& error)
{
    const QString folder = fileFolder(file);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        error = QStringLiteral("No file ") + file;
        return false;
    }
    ids = entriesOf(folder, QDir::Files);
    return true;
}

bool TFolderXrefSource::readItem(const QString& file, const QString& id, QString& record)
{
    const QString folder = fileFolder(file);
    if (folder.isEmpty() || !isPlainName(id))
        return false;
    QFile in(QDir(folder).filePath(id));
    // The size is checked before opening, so an oversized item fails like an unreadable one.
    if (in.size() > MaxItemBytes || !in.open(QIODevice::ReadOnly))
        return false;
    record = QString::fromUtf8(in.readAll());
    // Only one final LF is dropped: "A\nB\n" gives the fields A and B, and a CR before an LF stays
    // in its field.
    if (record.endsWith(u'\n'))
        record.chop(1);
    record.replace(u'\n', QChar(FieldMark));
    return true;
}

bool TFolderXrefSource::vocNames(QStringList& names)
{
    names = entriesOf(QDir(fRoot).filePath(QStringLiteral("VOC")), QDir::Files);
    return true;
}

bool TFolderXrefSource::vocRecord(const QString& name, QString& record)
{
    return readItem(QStringLiteral("VOC"), name, record);
}
