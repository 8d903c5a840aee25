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
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
        return QFile::encodeName(folder + QLatin1Char('/') + kTempPrefix)
            + QByteArray::number(++g_tempCounter) + '.' + QByteArray::number(qint64(::getpid()));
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

    // Reads the whole file into `bytes`; answers 0 or the error number.
    // Most items fit the first read, and a read of a file that answers less
    // than asked has met its end. A larger file is sized once from its
    // status, so that a large record is never copied while it grows.
    int readAll(int fd, std::string& bytes)
    {
        constexpr std::size_t kFirstRead = 4096;
        bytes.resize(kFirstRead);
        std::size_t used = 0;
        bool sized = false;
        bool regularFile = true; // until the status says otherwise
        for (;;) {
            if (used == bytes.size()) {
                struct stat info { };
                if (!sized && ::fstat(fd, &info) == 0) {
                    regularFile = S_ISREG(info.st_mode);
                    bytes.resize(qMax(std::size_t(qMax<qint64>(info.st_size, 0)) + 1, bytes.size() * 2));
                } else {
                    bytes.resize(bytes.size() * 2); // the file grew while being read
                }
                sized = true;
            }
            const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return errno;
            const bool end = n == 0 || (regularFile && used + std::size_t(n) < bytes.size());
            used += std::size_t(n);
            if (end) {
                bytes.resize(used);
                return 0;
            }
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
    // Not blocking: an item that is a pipe reads as empty instead of waiting.
    const int fd
        = ::open(QFile::encodeName(itemPath(id)).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    const int failure = fd < 0 ? errno : readAll(fd, record);
    if (fd >= 0)
        ::close(fd);
    if (failure != 0) {
        const bool missing = failure == ENOENT || failure == ENOTDIR || failure == EISDIR;
        setError(error,
            missing ? QStringLiteral("Record not found: ") + id
                    : QStringLiteral("Cannot read record ") + id + QStringLiteral(": ")
                    + QString::fromLocal8Bit(std::strerror(failure)));
        return missing ? ItemStatus::NotFound : ItemStatus::IoError;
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

// The entry's type comes with the listing; only links (and file systems that
// do not tell) cost a stat. Links to files count as files.
QStringList DirectoryFile::ids() const
{
    std::vector<std::string> files;
    DIR* dir = ::opendir(QFile::encodeName(m_folder).constData());
    if (!dir)
        return {};
    while (const dirent* entry = ::readdir(dir)) {
        bool isFile = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info { };
            isFile = ::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
        }
        if (isFile)
            files.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    // Valid ids have characters up to 0xFF only, whose UTF-8 bytes sort as
    // the characters do: sorting the bytes sorts the ids.
    std::sort(files.begin(), files.end());
    QStringList names;
    names.reserve(qsizetype(files.size()));
    for (const std::string& file : files) {
        QString name = QFile::decodeName(QByteArray::fromRawData(file.data(), qsizetype(file.size())));
        if (!name.startsWith(kTempPrefix) && isValidId(name))
            names.append(std::move(name));
    }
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
