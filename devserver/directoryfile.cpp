#include "directoryfile.h"

#include "bytetext.h"
#include "marks.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace devserver {

namespace {

    constexpr qsizetype kMaxIdLength = 255;
    constexpr qsizetype kMaxNameBytes = 255; // what the file system takes
    const QString kTempPrefix = QStringLiteral(".~");
    constexpr qint64 kTempMaxAgeSeconds = 3600; // no write takes this long

    // Temporary names are unique within the process (the counter) and across
    // processes (the process id).
    std::atomic<quint64> g_tempCounter { 0 };

    // Item names are stored as UTF-8, so a character from 0x80 up takes two
    // bytes of the file name.
    bool fitsInFileName(const QString& id) { return QFile::encodeName(id).size() <= kMaxNameBytes; }

    QByteArray temporaryName(const QString& folder)
    {
        return QFile::encodeName(folder + QLatin1Char('/') + kTempPrefix) + QByteArray::number(++g_tempCounter)
            + '.' + QByteArray::number(qint64(::getpid()));
    }

    // The process that made a temporary file, from its name ".~COUNTER.PID";
    // 0 when the name is not one the writer makes.
    qint64 temporaryOwner(const QString& name)
    {
        static const QRegularExpression pattern(QStringLiteral("^\\.~\\d+\\.(\\d+)$"));
        const QRegularExpressionMatch match = pattern.match(name);
        return match.hasMatch() ? match.captured(1).toLongLong() : 0;
    }

    bool processIsRunning(qint64 pid)
    {
        return pid > 0 && pid <= std::numeric_limits<pid_t>::max()
            && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
    }

    // Reads to the end of the file into `bytes`, sized once for `sizeHint`
    // bytes (the size the file had when opened).
    bool readAll(int fd, qint64 sizeHint, std::string& bytes)
    {
        bytes.resize(std::size_t(qMax<qint64>(sizeHint, 0)) + 1); // the extra byte meets the end
        std::size_t used = 0;
        for (;;) {
            if (used == bytes.size())
                bytes.resize(bytes.size() * 2); // the file grew while being read
            const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            if (n == 0) {
                bytes.resize(used);
                return true;
            }
            used += std::size_t(n);
        }
    }

    bool writeAll(int fd, std::string_view bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += std::size_t(n);
        }
        return true;
    }

    const QString kLineBreakRefusal
        = QStringLiteral("Record holds a line break byte and cannot be stored in a directory file");

} // namespace

DirectoryFile::DirectoryFile(const QString& folder)
    : m_folder(folder)
{
}

bool DirectoryFile::isValid() const { return !m_folder.isEmpty() && QFileInfo(m_folder).isDir(); }

bool DirectoryFile::isValidId(const QString& id, QString* error)
{
    if (id.isEmpty()) {
        setError(error, QStringLiteral("Empty record id"));
        return false;
    }
    if (id.size() > kMaxIdLength) {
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
            setError(error, kLineBreakRefusal);
            return false;
        }
        if (c.unicode() > 0xFF) {
            setError(error, QStringLiteral("Record holds a character outside the 8-bit range"));
            return false;
        }
    }
    return true;
}

QString DirectoryFile::itemPath(const QString& id) const { return m_folder + QLatin1Char('/') + id; }

ItemStatus DirectoryFile::read(const QString& id, QString& record, QString* error) const
{
    std::string bytes;
    const ItemStatus status = readBytes(id, bytes, error);
    if (status == ItemStatus::Ok)
        record = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    return status;
}

ItemStatus DirectoryFile::readBytes(const QString& id, std::string& record, QString* error) const
{
    if (!isValidId(id, error))
        return ItemStatus::Refused;
    if (!fitsInFileName(id)) {
        setError(error, QStringLiteral("Record not found: ") + id);
        return ItemStatus::NotFound;
    }
    const int fd = ::open(QFile::encodeName(itemPath(id)).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat info { };
    if (fd < 0 || ::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int saved = errno;
        const bool missing = fd >= 0 || saved == ENOENT || saved == ENOTDIR;
        if (fd >= 0)
            ::close(fd);
        setError(error,
            missing ? QStringLiteral("Record not found: ") + id
                    : QStringLiteral("Cannot read record ") + id + QStringLiteral(": ")
                    + QString::fromLocal8Bit(std::strerror(saved)));
        return missing ? ItemStatus::NotFound : ItemStatus::IoError;
    }
    const bool complete = readAll(fd, info.st_size, record);
    ::close(fd);
    if (!complete) {
        setError(error, QStringLiteral("Cannot read record ") + id);
        return ItemStatus::IoError;
    }
    if (!record.empty() && record.back() == '\n')
        record.pop_back();
    std::replace(record.begin(), record.end(), '\n', char(0xFE));
    return ItemStatus::Ok;
}

ItemStatus DirectoryFile::write(const QString& id, const QString& record, QString* error) const
{
    if (!isValidId(id, error) || !canStore(record, error))
        return ItemStatus::Refused;
    return writeBytes(id, bytesOf(record), false, error);
}

ItemStatus DirectoryFile::writeBytes(
    const QString& id, std::string record, bool lineBreaksAreMarks, QString* error) const
{
    if (!isValidId(id, error))
        return ItemStatus::Refused;
    if (!fitsInFileName(id)) {
        setError(error,
            QStringLiteral("Record id too long: %1 bytes as a file name, at most %2")
                .arg(QFile::encodeName(id).size())
                .arg(kMaxNameBytes));
        return ItemStatus::Refused;
    }
    if (!lineBreaksAreMarks && record.find('\n') != std::string::npos) {
        setError(error, kLineBreakRefusal);
        return ItemStatus::Refused;
    }
    std::replace(record.begin(), record.end(), char(0xFE), '\n');
    return replaceItem(id, record, error);
}

// Writes the item's bytes (a line break follows them) to a temporary file
// and renames it over the item.
ItemStatus DirectoryFile::replaceItem(const QString& id, std::string_view diskBody, QString* error) const
{
    const QByteArray target = QFile::encodeName(itemPath(id));
    const QByteArray temp = temporaryName(m_folder);
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        setError(error,
            QStringLiteral("Cannot write record ") + id + QStringLiteral(": ")
                + QString::fromLocal8Bit(std::strerror(errno)));
        return ItemStatus::IoError;
    }
    bool written = writeAll(fd, diskBody) && writeAll(fd, "\n");
    written = ::close(fd) == 0 && written;
    if (!written || std::rename(temp.constData(), target.constData()) != 0) {
        const int saved = errno;
        ::unlink(temp.constData());
        setError(error,
            QStringLiteral("Cannot write record ") + id + QStringLiteral(": ")
                + QString::fromLocal8Bit(std::strerror(saved)));
        return ItemStatus::IoError;
    }
    return ItemStatus::Ok;
}

ItemStatus DirectoryFile::remove(const QString& id, QString* error) const
{
    if (!isValidId(id, error))
        return ItemStatus::Refused;
    QFile file(itemPath(id));
    if (!fitsInFileName(id) || !file.exists()) {
        setError(error, QStringLiteral("Record not found: ") + id);
        return ItemStatus::NotFound;
    }
    if (!file.remove()) {
        setError(
            error, QStringLiteral("Cannot delete record ") + id + QStringLiteral(": ") + file.errorString());
        return ItemStatus::IoError;
    }
    return ItemStatus::Ok;
}

bool DirectoryFile::contains(const QString& id) const
{
    return isValidId(id) && fitsInFileName(id) && QFileInfo(itemPath(id)).isFile();
}

QStringList DirectoryFile::ids() const
{
    QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    names.removeIf([](const QString& name) { return name.startsWith(kTempPrefix) || !isValidId(name); });
    return names;
}

int DirectoryFile::removeStaleTemporaries() const
{
    int removed = 0;
    const QDir dir(m_folder);
    const QDateTime oldest = QDateTime::currentDateTime().addSecs(-kTempMaxAgeSeconds);
    const auto entries
        = dir.entryInfoList({ kTempPrefix + QLatin1Char('*') }, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const qint64 owner = temporaryOwner(entry.fileName());
        if (owner == 0 || owner == ::getpid())
            continue;
        if ((!processIsRunning(owner) || entry.lastModified() < oldest) && QFile::remove(entry.filePath()))
            ++removed;
    }
    return removed;
}

} // namespace devserver
