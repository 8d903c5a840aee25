/*
 * Builds local paths and reads and writes whole files. The reading functions fill `contents` and
 * clear `error` only on success, so a failed read leaves the caller's buffer as it was.
 * ReadOwnFile bounds how much memory the program's own files may take. CopyAside reads through
 * ReadOwnFile and uses identicalCopy to reuse an earlier copy before it makes a new time-stamped
 * one.
 */
#include "localfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool endsWithSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator());
}

bool isReadableFolder(const QString& folder)
{
    const QFileInfo info(folder.isEmpty() ? QStringLiteral(".") : folder);
    // A folder counts as readable only when it can be both listed and entered. The empty folder
    // means the current one.
    return info.isDir() && info.isExecutable() && info.isReadable();
}

// A file beside `fileName` named <file>.damaged-* holding `contents`;
// empty when there is none.
QString identicalCopy(const QString& fileName, const QByteArray& contents)
{
    const QFileInfo info(fileName);
    const QDir folder = info.absoluteDir();
    const QStringList copies = folder.entryList(
        { info.fileName() + QStringLiteral(".damaged-*") }, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : copies) {
        // Sizes are compared first, so a copy of another length is never read.
        if (QFileInfo(folder.filePath(name)).size() != contents.size())
            continue;
        QByteArray copy;
        QString error;
        if (ReadOwnFile(folder.filePath(name), copy, error) && copy == contents)
            return folder.filePath(name);
    }
    return QString();
}

} // namespace

QString JoinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    if (endsWithSeparator(folder))
        return folder + name;
    return folder + QDir::separator() + name;
}

QString StripExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Example: "a.b.c" gives "a.b". ".profile" gives the empty text, as does a name with no dot.
    return dot < 0 ? QString() : name.left(dot);
}

bool ReadFileBytes(const QString& fileName, QByteArray& contents, QString& error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    contents = std::move(bytes);
    error.clear();
    return true;
}

bool ReadOwnFile(const QString& fileName, QByteArray& contents, QString& error, qint64 limit)
{
    const auto refuse = [&](const QString& reason) {
        error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(fileName), reason);
        return false;
    };
    const QFileInfo info(fileName);
    // This is checked before the size, because a device or pipe can report a small size yet
    // deliver data without end. A missing file passes here and fails at open.
    if (info.exists() && !info.isFile())
        return refuse(QStringLiteral("not a regular file"));
    const qint64 megabyte = 1024 * 1024;
    // The default 16 MB limit reads "larger than 16 MB"; a limit of 1000 reads "larger than 1000
    // bytes".
    const QString tooLarge = limit % megabyte == 0 ? QStringLiteral("larger than %1 MB").arg(limit / megabyte)
                                                   : QStringLiteral("larger than %1 bytes").arg(limit);
    if (info.size() > limit)
        return refuse(tooLarge);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(file.errorString());
    QByteArray bytes;
    bytes.reserve(info.size());
    char chunk[64 * 1024];
    for (;;) {
        const qint64 count = file.read(chunk, sizeof chunk);
        if (count < 0)
            return refuse(file.errorString());
        if (count == 0)
            break;
        // The running total is also checked for each 64 KB chunk, because the file can grow after
        // its size was taken.
        if (bytes.size() + count > limit)
            return refuse(tooLarge);
        bytes.append(chunk, count);
    }
    contents = std::move(bytes);
    error.clear();
    return true;
}

bool ReadFileText(const QString& fileName, QString& contents, QString& error)
{
    QByteArray bytes;
    if (!ReadFileBytes(fileName, bytes, error))
        return false;
    // Each byte becomes the character with the same code, so ReadFileText never fails on content.
    contents = QString::fromLatin1(bytes);
    return true;
}

bool WriteFileSafely(const QString& fileName, const QByteArray& contents, QString& error)
{
    const auto fail = [&](const QString& reason) {
        error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(fileName), reason);
        return false;
    };
    if (fileName.isEmpty())
        return fail(QStringLiteral("no file name"));
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile())
        return fail(QStringLiteral("not a regular file"));
    // The text goes to a new file beside the old one, is flushed to the disk
    // and only then renamed over it: whatever fails, the old file stays whole.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (file.write(contents) != contents.size()) {
        const QString reason = file.errorString();
        // Discards the temporary file; on this path the old file is never touched.
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    error.clear();
    return true;
}

bool WriteFileBytes(const QString& fileName, const QByteArray& contents)
{
    QString error;
    return WriteFileSafely(fileName, contents, error);
}

bool ListFiles(const QString& folder, const QString& masks, QStringList& list)
{
    if (!isReadableFolder(folder))
        return false;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // Masks are split at ";", with empty pieces skipped and each piece trimmed. So "*.txt; *.ini"
    // gives two passes, whose names are appended in that order.
    for (const QString& mask : masks.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList names
            = dir.entryList({ mask.trimmed() }, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        if (!dir.exists()) {
            list.clear();
            return false;
        }
        list += names;
    }
    return true;
}

bool ListSubfolders(const QString& folder, QStringList& list)
{
    if (!isReadableFolder(folder))
        return false;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& name : names)
        list.append(JoinPath(folder, name));
    return true;
}

QString CopyAside(const QString& fileName)
{
    QByteArray contents;
    QString error;
    if (!ReadOwnFile(fileName, contents, error))
        return QString();
    if (const QString kept = identicalCopy(fileName, contents); !kept.isEmpty())
        return kept;
    // The stem carries the current date and time to the second. Later attempts in the same second
    // get "-2", "-3" and so on, up to 100.
    const QString stem = fileName + QStringLiteral(".damaged-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString copy = attempt == 1 ? stem : stem + QLatin1Char('-') + QString::number(attempt);
        // An existing name is skipped before the copy is tried, and QFile::copy does not
        // overwrite. A failed copy gives up rather than trying the next name.
        if (!QFileInfo::exists(copy))
            return QFile::copy(fileName, copy) ? copy : QString();
    }
    return QString();
}
