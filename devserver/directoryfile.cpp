#include "directoryfile.h"

#include "marks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace devserver {

namespace {

constexpr qsizetype kMaxIdBytes = 255;
const QString kTempPrefix = QStringLiteral(".~");

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

DirectoryFile::DirectoryFile(const QString& folder)
    : m_folder(folder)
{
}

bool DirectoryFile::isValid() const
{
    return !m_folder.isEmpty() && QFileInfo(m_folder).isDir();
}

bool DirectoryFile::isValidId(const QString& id, QString* error)
{
    if (id.isEmpty()) {
        setError(error, QStringLiteral("Empty record id"));
        return false;
    }
    if (id.size() > kMaxIdBytes) {
        setError(error, QStringLiteral("Record id too long"));
        return false;
    }
    if (id == QLatin1String(".") || id == QLatin1String("..") || id.startsWith(kTempPrefix)) {
        setError(error, QStringLiteral("Invalid record id: ") + id);
        return false;
    }
    for (QChar c : id) {
        if (c == QLatin1Char('/') || c.unicode() < 0x20 || c.unicode() == 0x7F || c.unicode() > 0xFF) {
            setError(error, QStringLiteral("Invalid record id: ") + id);
            return false;
        }
    }
    return true;
}

bool DirectoryFile::canStore(const QString& record, QString* error)
{
    for (QChar c : record) {
        if (c == QLatin1Char('\n')) {
            setError(error, QStringLiteral("Record holds a line break byte and cannot be stored in a directory file"));
            return false;
        }
        if (c.unicode() > 0xFF) {
            setError(error, QStringLiteral("Record holds a character outside the 8-bit range"));
            return false;
        }
    }
    return true;
}

QByteArray DirectoryFile::toDisk(const QString& record)
{
    QByteArray bytes = record.toLatin1();
    bytes.replace(char(0xFE), '\n');
    bytes.append('\n');
    return bytes;
}

QString DirectoryFile::fromDisk(const QByteArray& bytes)
{
    QByteArray body = bytes;
    if (body.endsWith('\n'))
        body.chop(1);
    body.replace('\n', char(0xFE));
    return QString::fromLatin1(body);
}

QString DirectoryFile::itemPath(const QString& id) const
{
    return m_folder + QLatin1Char('/') + id;
}

ItemStatus DirectoryFile::read(const QString& id, QString& record, QString* error) const
{
    if (!isValidId(id, error))
        return ItemStatus::Refused;
    QFile file(itemPath(id));
    if (!file.exists() || QFileInfo(file).isDir()) {
        setError(error, QStringLiteral("Record not found: ") + id);
        return ItemStatus::NotFound;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("Cannot read record ") + id + QStringLiteral(": ") + file.errorString());
        return ItemStatus::IoError;
    }
    record = fromDisk(file.readAll());
    return ItemStatus::Ok;
}

ItemStatus DirectoryFile::write(const QString& id, const QString& record, QString* error) const
{
    if (!isValidId(id, error) || !canStore(record, error))
        return ItemStatus::Refused;
    if (!isValid()) {
        setError(error, QStringLiteral("File folder missing: ") + m_folder);
        return ItemStatus::IoError;
    }
    QTemporaryFile temp(m_folder + QLatin1Char('/') + kTempPrefix + QStringLiteral("XXXXXX"));
    const QByteArray bytes = toDisk(record);
    if (!temp.open() || temp.write(bytes) != bytes.size() || !temp.flush()) {
        setError(error, QStringLiteral("Cannot write record ") + id + QStringLiteral(": ") + temp.errorString());
        return ItemStatus::IoError;
    }
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    const QByteArray from = QFile::encodeName(temp.fileName());
    const QByteArray to = QFile::encodeName(itemPath(id));
    temp.close();
    if (std::rename(from.constData(), to.constData()) != 0) {
        setError(error, QStringLiteral("Cannot write record ") + id);
        return ItemStatus::IoError;
    }
    temp.setAutoRemove(false);
    return ItemStatus::Ok;
}

ItemStatus DirectoryFile::remove(const QString& id, QString* error) const
{
    if (!isValidId(id, error))
        return ItemStatus::Refused;
    QFile file(itemPath(id));
    if (!file.exists()) {
        setError(error, QStringLiteral("Record not found: ") + id);
        return ItemStatus::NotFound;
    }
    if (!file.remove()) {
        setError(error, QStringLiteral("Cannot delete record ") + id + QStringLiteral(": ") + file.errorString());
        return ItemStatus::IoError;
    }
    return ItemStatus::Ok;
}

bool DirectoryFile::contains(const QString& id) const
{
    return isValidId(id) && QFileInfo(itemPath(id)).isFile();
}

QStringList DirectoryFile::ids() const
{
    QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    names.removeIf([](const QString& name) { return name.startsWith(kTempPrefix) || !isValidId(name); });
    return names;
}

} // namespace devserver
