/*
 * Turns a TXrefIndex into one byte block and back, and keeps that block in a file. Writer appends
 * little-endian numbers and length-prefixed UTF-8 texts. Reader takes them back in the same order
 * with a failure flag that stays set, so a decoder can read on past a bad field and check ok()
 * once. encode writes the magic, the sorted VOC names, the catalog entries, the sorted file names
 * and every item, then a SHA-1 of all of that. decode checks the magic and the hash before it
 * parses anything, and it builds a fresh index that replaces the caller's only when every byte was
 * used; save and load add the file handling around them.
 */
#include "xrefcache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QtEndian>

namespace {

// The last two are the version: a cache of another version is refused like a
// damaged one, and the account is read again.
constexpr char Magic[8] = { 'T', 'V', 'X', 'R', 'E', 'F', '0', '3' };
constexpr int HashBytes = 20; // SHA-1 of everything before it

class Writer {
public:
    void u8(quint8 v) { fBytes.append(char(v)); }
    // Always four bytes, least significant first, whatever the host's byte order, so a file reads
    // the same on any machine.
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        fBytes.append(b, 4);
    }
    // A four-byte length, then the bytes themselves; an empty array is written as the length 0
    // alone.
    void bytes(const QByteArray& v)
    {
        u32(quint32(v.size()));
        fBytes.append(v);
    }
    void text(const QString& v) { bytes(v.toUtf8()); }
    QByteArray& data() { return fBytes; }

private:
    QByteArray fBytes;
};

// Reads within the bytes it was given; every read past the end, and every
// count that the remaining bytes cannot hold, fails.
class Reader {
public:
    explicit Reader(QByteArrayView bytes)
        : fBytes(bytes)
    {
    }
    bool ok() const { return fOk; }
    bool atEnd() const { return fAt == fBytes.size(); }
    // On a failed read it returns 0 and does not move the position; every later read then fails
    // too.
    quint8 u8()
    {
        if (!need(1))
            return 0;
        return quint8(fBytes[fAt++]);
    }
    quint32 u32()
    {
        if (!need(4))
            return 0;
        const quint32 v = qFromLittleEndian<quint32>(fBytes.data() + fAt);
        fAt += 4;
        return v;
    }
    // The length is checked against what remains before anything is copied, so a damaged length
    // such as 0xFFFFFFFF fails instead of allocating.
    QByteArray bytes()
    {
        const quint32 size = u32();
        if (!need(size))
            return {};
        QByteArray v(fBytes.data() + fAt, size);
        fAt += size;
        return v;
    }
    QString text() { return QString::fromUtf8(bytes()); }
    // A text that many entries repeat (a file name, a name called): one copy
    // of it for all, as the scanner keeps them.
    QString name()
    {
        const QString read = text();
        const auto known = fNames.constFind(read);
        // Returning the stored copy makes equal texts share one buffer through Qt's implicit
        // sharing.
        if (known != fNames.constEnd())
            return *known;
        fNames.insert(read);
        return read;
    }
    // A count of entries each at least `minBytes` long.
    quint32 count(qsizetype minBytes)
    {
        const quint32 n = u32();
        // Example: n = 1000 uses at 18 bytes each need 18000 bytes left; with fewer, the count is
        // refused and 0 is returned, so no loop or reserve() sized by it can go past the file's
        // own size. The product is a qsizetype, so a count near 2^32 times a small minimum does
        // not overflow.
        if (fOk && qsizetype(n) * minBytes > fBytes.size() - fAt)
            fOk = false;
        return fOk ? n : 0;
    }
    template <typename E> E kind(E last)
    {
        const quint8 v = u8();
        // Any byte above last's value is refused, so no enum value the writer could not have
        // written comes back; on failure E(0) is returned.
        if (v > quint8(last))
            fOk = false;
        return fOk ? E(v) : E(0);
    }

private:
    bool need(qsizetype n)
    {
        // Written as a comparison with the remaining bytes rather than fAt + n, so a huge n cannot
        // wrap; fOk is never set back to true once cleared.
        if (!fOk || n > fBytes.size() - fAt)
            fOk = false;
        return fOk;
    }
    QByteArrayView fBytes;
    qsizetype fAt = 0;
    bool fOk = true;
    QSet<QString> fNames;
};

// The field order here is the file format: readItem must read exactly these fields in this order,
// and a change to either needs another version in Magic.
void writeItem(Writer& w, const TXrefItem& item)
{
    w.text(item.file);
    w.text(item.item);
    w.bytes(item.hash);
    w.u8(quint8(item.header));
    w.u8(item.unreadable ? 1 : 0);
    w.text(item.declaredName);
    w.u32(quint32(item.uses.size()));
    for (const TXrefUse& use : item.uses) {
        w.u8(quint8(use.kind));
        // Both flags packed into one byte: bit 0 is viaName, bit 1 is dict.
        w.u8(quint8((use.viaName ? 1 : 0) | (use.dict ? 2 : 0)));
        w.u32(quint32(use.line));
        w.text(use.name);
        w.text(use.file);
        w.text(use.text);
    }
    w.text(item.labels);
    w.u32(quint32(item.equates.size()));
    for (const TXrefEquate& equate : item.equates) {
        w.text(equate.name);
        w.text(equate.value);
    }
}

// The smallest encoded sizes, so that a count can be checked against what is left.
constexpr qsizetype MinItemBytes = 4 * 3 + 2 + 4 + 4 * 3;
// MinItemBytes is 30: length prefixes for file, item and hash (12), the header and unreadable
// bytes (2), the declared name's prefix (4), then the uses count, labels prefix and equates count
// (12). A use is at least 18: kind and flags (2), the line (4) and three length prefixes (12).
constexpr qsizetype MinUseBytes = 2 + 4 + 4 * 3;
constexpr qsizetype MinTextBytes = 4;

bool readItem(Reader& r, TXrefItem& item)
{
    // The file name and the repeated use and equate texts go through name() so that equal texts
    // share one copy; the item name, hash and labels are read plain.
    item.file = r.name();
    item.item = r.text();
    item.hash = r.bytes();
    // A header byte above TXrefHeader::Function's value is refused as damage.
    item.header = r.kind(TXrefHeader::Function);
    item.unreadable = r.u8() != 0;
    item.declaredName = r.text();
    const quint32 uses = r.count(MinUseBytes);
    item.uses.reserve(uses);
    for (quint32 i = 0; i < uses && r.ok(); ++i) {
        TXrefUse use;
        use.kind = r.kind(TXrefUseKind::Open);
        const quint8 flags = r.u8();
        use.viaName = flags & 1;
        use.dict = flags & 2;
        use.line = int(r.u32());
        use.name = r.name();
        use.file = r.name();
        use.text = r.text();
        // A use on the same line as the previous one with equal text takes that use's copy, so the
        // uses of one line share a single buffer.
        if (!item.uses.isEmpty() && item.uses.last().line == use.line && item.uses.last().text == use.text)
            use.text = item.uses.last().text; // one copy for the uses of a line
        item.uses << use;
    }
    item.labels = r.text();
    const quint32 equates = r.count(2 * MinTextBytes);
    for (quint32 i = 0; i < equates && r.ok(); ++i) {
        TXrefEquate equate;
        equate.name = r.text();
        equate.value = r.name();
        item.equates << equate;
    }
    // An item with an empty file or item name is refused, and the whole cache with it.
    return r.ok() && !item.file.isEmpty() && !item.item.isEmpty();
}

} // namespace

namespace xrefcache {

// Host and account are joined with a newline, so "ab" with "c" and "a" with "bc" give different
// names; the SHA-1 is hex-encoded and cut to 24 hex digits (96 bits) for the file name.
QString pathFor(const QString& host, const QString& account)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QByteArray name
        = QCryptographicHash::hash((host + u'\n' + account).toUtf8(), QCryptographicHash::Sha1)
              .toHex()
              .left(24);
    return QDir(folder).filePath(
        QStringLiteral("torvane/xref-") + QString::fromLatin1(name) + QStringLiteral(".cache"));
}

// The two sets are sorted before writing; catalog entries and items are written in their hash's
// iteration order.
QByteArray encode(const TXrefIndex& index)
{
    Writer w;
    w.data().append(Magic, sizeof Magic);
    const TXrefCatalog& catalog = index.catalog();
    QStringList voc(catalog.vocNames.begin(), catalog.vocNames.end());
    voc.sort();
    w.u32(quint32(voc.size()));
    for (const QString& name : voc)
        w.text(name);
    w.u32(quint32(catalog.entries.size()));
    for (auto it = catalog.entries.constBegin(); it != catalog.entries.constEnd(); ++it) {
        w.text(it.key());
        w.text(it->file);
        w.text(it->item);
    }
    QStringList files(index.files().begin(), index.files().end());
    files.sort();
    w.u32(quint32(files.size()));
    for (const QString& file : files)
        w.text(file);
    w.u32(quint32(index.items().size()));
    for (const TXrefItem& item : index.items())
        writeItem(w, item);
    // The SHA-1 covers the magic and everything after it and adds HashBytes (20) bytes at the end.
    w.data().append(QCryptographicHash::hash(w.data(), QCryptographicHash::Sha1));
    return w.data();
}

bool decode(const QByteArray& bytes, TXrefIndex& index, QString& error)
{
    // Set first so that every early false return carries it; it is cleared only on success.
    error = QStringLiteral("The cross-reference cache is damaged");
    if (bytes.size() < qsizetype(sizeof Magic) + HashBytes
        || !bytes.startsWith(QByteArrayView(Magic, sizeof Magic)))
        return false;
    const QByteArrayView body(bytes.constData(), bytes.size() - HashBytes);
    // A changed byte anywhere in the body, or a file cut short past the magic, fails here before
    // any field is parsed.
    if (QCryptographicHash::hash(body, QCryptographicHash::Sha1) != bytes.right(HashBytes))
        return false;
    // The magic is skipped; the Reader sees only the fields between it and the hash.
    Reader r(body.sliced(sizeof Magic));
    // Parsed into locals so that `index` is assigned only after the whole body was read without
    // fault.
    TXrefIndex read;
    TXrefCatalog catalog;
    const quint32 voc = r.count(MinTextBytes);
    for (quint32 i = 0; i < voc && r.ok(); ++i)
        catalog.vocNames.insert(r.text());
    const quint32 entries = r.count(3 * MinTextBytes);
    for (quint32 i = 0; i < entries && r.ok(); ++i) {
        const QString name = r.text();
        TXrefKey source;
        source.file = r.text();
        source.item = r.text();
        catalog.entries.insert(name, source);
    }
    QSet<QString> files;
    const quint32 fileCount = r.count(MinTextBytes);
    for (quint32 i = 0; i < fileCount && r.ok(); ++i)
        files.insert(r.text());
    const quint32 items = r.count(MinItemBytes);
    for (quint32 i = 0; i < items && r.ok(); ++i) {
        TXrefItem item;
        if (!readItem(r, item))
            return false;
        // Two items with the same key do not fail decoding: the later one replaces the earlier.
        read.setItem(std::move(item));
    }
    // Bytes left over after the last item count as damage, just like a body that is too short.
    if (!r.ok() || !r.atEnd())
        return false;
    read.setCatalog(std::move(catalog));
    read.setFiles(std::move(files));
    index = std::move(read);
    error.clear();
    return true;
}

bool save(const TXrefIndex& index, const QString& path, QString& error)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error = QStringLiteral("Cannot make the folder of ") + path;
        return false;
    }
    QSaveFile out(path);
    const QByteArray bytes = encode(index);
    // QSaveFile writes to a temporary file and only commit() replaces the target, so a failed
    // write leaves the old cache as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        error = QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + out.errorString();
        return false;
    }
    return true;
}

bool load(const QString& path, TXrefIndex& index, QString& error)
{
    QFile in(path);
    if (!in.exists()) {
        error = QStringLiteral("No cross-reference cache");
        return false;
    }
    // The size is checked before reading, so an oversized file is never brought into memory.
    if (in.size() > MaxFileBytes) {
        error = QStringLiteral("The cross-reference cache is too large");
        return false;
    }
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + in.errorString();
        return false;
    }
    // read() is capped as well, in case the file grew after the size check.
    return decode(in.read(MaxFileBytes), index, error);
}

} // namespace xrefcache
