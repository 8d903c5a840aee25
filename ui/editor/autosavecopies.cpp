/*
 * Keeps one copy file per document in a folder. copyName turns the document's identity into the
 * file name, write puts a header of percent-encoded names in front of the text, and readCopyFile
 * parses such a file back. read and list both check a parsed copy against the document or the file
 * name, so neither takes a file that only looks like a copy, nor a shortened name that clashes.
 */
#include "autosavecopies.h"

#include "localfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>

#include <algorithm>

namespace {

const QByteArray kMagic = "Torvane autosave copy";
const QByteArray kLineEnd = "\r\n";
// File systems take names of 255 bytes; a little is kept for the safe
// writer's temporary name beside it.
constexpr qsizetype kLongestName = 200;
constexpr qsizetype kKeptOfALongName = 150;

QString encoded(const QString& part) { return QString::fromLatin1(QUrl::toPercentEncoding(part)); }

// The inverse of encoded: percent escapes go back to bytes, which are read as UTF-8.
QString decoded(const QByteArray& part) { return QString::fromUtf8(QByteArray::fromPercentEncoding(part)); }

QString kindWord(TAutoSaveDocument::Kind kind)
{
    switch (kind) {
    case TAutoSaveDocument::Kind::Local:
        return QStringLiteral("local");
    case TAutoSaveDocument::Kind::Untitled:
        return QStringLiteral("untitled");
    case TAutoSaveDocument::Kind::Item:
        break;
    }
    // Reached for Item and for any value outside the enum.
    return QStringLiteral("item");
}

bool kindOfWord(const QByteArray& word, TAutoSaveDocument::Kind& kind)
{
    if (word == "item")
        kind = TAutoSaveDocument::Kind::Item;
    else if (word == "local")
        kind = TAutoSaveDocument::Kind::Local;
    else if (word == "untitled")
        kind = TAutoSaveDocument::Kind::Untitled;
    else
        return false;
    return true;
}

QByteArray headerLine(const char* key, const QString& value)
{
    // Percent-encoding the value keeps a CR, LF or ": " inside a name from breaking the header's
    // line structure.
    return QByteArray(key) + ": " + QUrl::toPercentEncoding(value) + kLineEnd;
}

QByteArray header(const TAutoSaveDocument& document, const QDateTime& written)
{
    // The header ends with an empty line (the extra kLineEnd), which readCopyFile looks for to
    // find where the text begins.
    return kMagic + kLineEnd + headerLine("Kind", kindWord(document.kind))
        + headerLine("Server", document.server) + headerLine("Account", document.account)
        + headerLine("File", document.fileName) + headerLine("Item", document.itemName)
        + headerLine("Path", document.localPath) + headerLine("Untitled", document.untitledId)
        + headerLine("Written", written.toUTC().toString(Qt::ISODate)) + kLineEnd;
}

} // namespace

TAutoSaveDocument TAutoSaveDocument::item(
    const QString& server, const QString& account, const QString& fileName, const QString& itemName)
{
    TAutoSaveDocument document;
    document.server = server;
    document.account = account;
    document.fileName = fileName;
    document.itemName = itemName;
    return document;
}

TAutoSaveDocument TAutoSaveDocument::local(const QString& path)
{
    TAutoSaveDocument document;
    document.kind = Kind::Local;
    document.localPath = path;
    return document;
}

TAutoSaveDocument TAutoSaveDocument::untitled(const QString& id)
{
    TAutoSaveDocument document;
    document.kind = Kind::Untitled;
    document.untitledId = id;
    return document;
}

QString TAutoSaveDocument::newUntitledId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

bool TAutoSaveDocument::sameAs(const TAutoSaveDocument& other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::Local:
        return localPath == other.localPath;
    case Kind::Untitled:
        return untitledId == other.untitledId;
    case Kind::Item:
        break;
    }
    // Item copies count as the same only when the connection and both names all match.
    return server == other.server && account == other.account && fileName == other.fileName
        && itemName == other.itemName;
}

TAutoSaveCopies::TAutoSaveCopies(const QString& folder)
    : fFolder(folder)
{
}

QString TAutoSaveCopies::copyName(const TAutoSaveDocument& document)
{
    QStringList parts { kindWord(document.kind) };
    switch (document.kind) {
    case TAutoSaveDocument::Kind::Item:
        parts << encoded(document.server) << encoded(document.account) << encoded(document.fileName)
              << encoded(document.itemName);
        break;
    case TAutoSaveDocument::Kind::Local:
        parts << encoded(document.localPath);
        break;
    case TAutoSaveDocument::Kind::Untitled:
        parts << encoded(document.untitledId);
        break;
    }
    // Every part is percent-encoded, so blanks occur only as separators: item MAIN of file BP on
    // server s, account a, becomes "item s a BP MAIN".
    const QString name = parts.join(QLatin1Char(' '));
    if (name.size() <= kLongestName)
        return name;
    // A longer name keeps 150 characters, then " ~" and 40 hex digits of the SHA-256 of the whole
    // name, 192 characters in all.
    const QByteArray hash = QCryptographicHash::hash(name.toLatin1(), QCryptographicHash::Sha256).toHex();
    return name.left(kKeptOfALongName) + QStringLiteral(" ~") + QString::fromLatin1(hash.left(40));
}

QString TAutoSaveCopies::pathOf(const TAutoSaveDocument& document) const
{
    return JoinPath(fFolder, copyName(document));
}

bool TAutoSaveCopies::write(const TAutoSaveDocument& document, const QString& text, QString& error) const
{
    // The folder is made with the first copy.
    if (!fFolder.isEmpty() && !QDir().mkpath(fFolder)) {
        error = QDir::toNativeSeparators(fFolder) + QStringLiteral(": the folder cannot be made");
        return false;
    }
    // The text goes out as Latin-1 after the header, and the header's date is the moment of
    // writing, in UTC.
    return WriteFileSafely(
        pathOf(document), header(document, QDateTime::currentDateTimeUtc()) + text.toLatin1(), error);
}

bool TAutoSaveCopies::write(const TAutoSaveDocument& document, const QString& text) const
{
    QString error;
    return write(document, text, error);
}

bool TAutoSaveCopies::read(const TAutoSaveDocument& document, QString& text) const
{
    TAutoSaveCopy copy;
    // A shortened name could in principle be another document's: the
    // names inside decide.
    if (!readCopyFile(pathOf(document), copy) || !copy.document.sameAs(document))
        return false;
    text = copy.text;
    return true;
}

bool TAutoSaveCopies::exists(const TAutoSaveDocument& document) const
{
    // Only checks that the file is there; unlike read, it does not look inside.
    return QFile::exists(pathOf(document));
}

bool TAutoSaveCopies::remove(const TAutoSaveDocument& document) const
{
    return QFile::remove(pathOf(document));
}

bool TAutoSaveCopies::readCopyFile(const QString& path, TAutoSaveCopy& copy)
{
    QByteArray bytes;
    QString error;
    // The magic line with its CR LF must open the file.
    if (!ReadOwnFile(path, bytes, error) || !bytes.startsWith(kMagic + kLineEnd))
        return false;
    // The first empty line ends the header; the text starts 4 bytes after this index.
    const qsizetype end = bytes.indexOf(kLineEnd + kLineEnd);
    if (end < 0)
        return false;
    // Splitting on LF leaves a CR on each line, which trimmed() below removes. The first line is
    // the magic one, skipped by mid(1).
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    TAutoSaveDocument& document = copy.document;
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(": ");
        // Any header line without ": " makes the whole file unreadable as a copy.
        if (colon < 0)
            return false;
        const QByteArray key = line.left(colon);
        const QByteArray raw = line.mid(colon + 2).trimmed();
        const QString value = decoded(raw);
        // An unknown Kind word rejects the file; unknown keys are ignored.
        if (key == "Kind" && !kindOfWord(raw, document.kind))
            return false;
        if (key == "Server")
            document.server = value;
        else if (key == "Account")
            document.account = value;
        else if (key == "File")
            document.fileName = value;
        else if (key == "Item")
            document.itemName = value;
        else if (key == "Path")
            document.localPath = value;
        else if (key == "Untitled")
            document.untitledId = value;
        else if (key == "Written")
            copy.written = QDateTime::fromString(value, Qt::ISODate);
    }
    copy.text = QString::fromLatin1(bytes.mid(end + 2 * kLineEnd.size()));
    copy.path = path;
    return true;
}

QList<TAutoSaveCopy> TAutoSaveCopies::list() const
{
    QList<TAutoSaveCopy> copies;
    // An empty folder means the current directory here.
    const QDir dir(fFolder.isEmpty() ? QStringLiteral(".") : fFolder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        TAutoSaveCopy copy;
        // Only what this class wrote, under the name it gives.
        if (readCopyFile(dir.filePath(name), copy) && copyName(copy.document) == name)
            copies.append(copy);
    }
    // stable_sort keeps name order among copies written at the same moment.
    std::stable_sort(copies.begin(), copies.end(),
        [](const TAutoSaveCopy& a, const TAutoSaveCopy& b) { return a.written < b.written; });
    return copies;
}
