/*
 * Reads and edits an INI-style text file as a list of lines, so comments, blank lines and key
 * order survive a rewrite. The constructor loads the file once, and every write re-loads it,
 * changes one line and stores the whole list again. Sections and keys are found by linear scans
 * that compare trimmed names without case, the first match winning when a name repeats. The
 * encoding (UTF-8 or 8-bit) and line end found on loading are kept for storing.
 */
#include "inifile.h"

#include "localfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

bool isComment(const QString& trimmed)
{
    // Only lines starting with ';' or '#' after trimming are comments; a ';' later in a line stays
    // part of the value.
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// The section name of a header line "[name]", or a null string.
QString headerName(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return {};
    // Text after the last ']' is dropped, so "[main] ; note" names "main"; a '[' with no ']' after
    // it makes no header.
    const qsizetype close = trimmed.lastIndexOf(QLatin1Char(']'));
    if (close < 1)
        return {};
    return trimmed.mid(1, close - 1).trimmed();
}

// Splits "key=value"; false for lines that hold no key.
bool splitKeyLine(const QString& line, QString& key, QString& value)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || isComment(trimmed) || trimmed.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    // A line without '=', or starting with it, holds no key; "a=b=c" gives key "a" and value
    // "b=c".
    if (equals <= 0)
        return false;
    key = trimmed.left(equals).trimmed();
    value = trimmed.mid(equals + 1).trimmed();
    return !key.isEmpty();
}

// Names are compared without case and without the blanks around them, as
// the reader trims the names it finds in the file.
bool sameName(const QString& fromFile, const QString& asked)
{
    // Names taken from the file are trimmed already by the callers, so only the asked name is
    // trimmed here.
    return fromFile.compare(asked.trimmed(), Qt::CaseInsensitive) == 0;
}

bool holdsLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

TIniFile::TIniFile(const QString& fileName)
    : fFileName(fileName)
{
    // A failed load leaves the object closed: reads see no lines and every write is refused.
    fOpen = load();
}

bool TIniFile::load()
{
    fLines.clear();
    fError.clear();
    // A missing file counts as an empty one, so the first write creates it.
    if (!QFileInfo::exists(fFileName))
        return true;
    QByteArray bytes;
    if (!ReadOwnFile(fFileName, bytes, fError))
        return false;

    // UTF-8 when the bytes are valid UTF-8, otherwise 8-bit text.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    // Pure ASCII decodes without error and is therefore treated as UTF-8.
    fUtf8 = !decoder.hasError();
    if (!fUtf8)
        text = QString::fromLatin1(bytes);
    // A leading byte order mark is dropped and not written back.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    // One CRLF anywhere makes every line be stored with CRLF; otherwise fLineEnd is left as it
    // was.
    if (text.contains(QLatin1String("\r\n")))
        fLineEnd = QStringLiteral("\r\n");
    // "a=1\r\nb=2\r\n" splits into "a=1\r", "b=2\r" and an empty last piece; the loop strips the
    // '\r's and the empty piece is removed below.
    fLines = text.split(QLatin1Char('\n'));
    for (QString& line : fLines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    if (!fLines.isEmpty() && fLines.last().isEmpty())
        fLines.removeLast();  // the line end of the last line
    return true;
}

bool TIniFile::store() const
{
    QString text;
    for (const QString& line : fLines)
        text += line + fLineEnd;
    // Stay 8-bit when the file was 8-bit and every character still fits.
    bool eightBit = !fUtf8;
    // A Latin-1 file that gains a character above U+00FF, such as U+20AC, is stored as UTF-8 from
    // then on, all of its text included.
    if (eightBit) {
        for (const QChar c : text) {
            if (c.unicode() > 0xFF) {
                eightBit = false;
                break;
            }
        }
    }
    // A settings file in a folder not made yet (~/.config/torvane) gets it.
    QDir().mkpath(QFileInfo(fFileName).absolutePath());
    // The whole file is rewritten on every store.
    return WriteFileBytes(fFileName, eightBit ? text.toLatin1() : text.toUtf8());
}

qsizetype TIniFile::sectionLine(const QString& section) const
{
    for (qsizetype i = 0; i < fLines.size(); ++i) {
        const QString name = headerName(fLines.at(i));
        if (!name.isNull() && sameName(name, section))
            return i;
    }
    return -1;
}

qsizetype TIniFile::sectionEnd(qsizetype headerLine) const
{
    // A section ends at the next header line or at the end of the file; keys before the first
    // header belong to no section.
    for (qsizetype i = headerLine + 1; i < fLines.size(); ++i) {
        if (!headerName(fLines.at(i)).isNull())
            return i;
    }
    return fLines.size();
}

qsizetype TIniFile::keyLine(qsizetype headerLine, const QString& key) const
{
    const qsizetype end = sectionEnd(headerLine);
    QString name;
    QString value;
    for (qsizetype i = headerLine + 1; i < end; ++i) {
        // Only the first matching key of the section is read or updated.
        if (splitKeyLine(fLines.at(i), name, value) && sameName(name, key))
            return i;
    }
    return -1;
}

bool TIniFile::SectionExists(const QString& section) const
{
    return sectionLine(section) >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    const qsizetype header = sectionLine(section);
    return header >= 0 && keyLine(header, key) >= 0;
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    const qsizetype header = sectionLine(section);
    if (header < 0)
        return keys;
    const qsizetype end = sectionEnd(header);
    QString name;
    QString value;
    for (qsizetype i = header + 1; i < end; ++i) {
        if (splitKeyLine(fLines.at(i), name, value))
            keys.append(name);
    }
    return keys;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const qsizetype header = sectionLine(section);
    const qsizetype line = header >= 0 ? keyLine(header, key) : -1;
    if (line < 0)
        return defaultValue;
    QString name;
    QString value;
    splitKeyLine(fLines.at(line), name, value);
    // The split succeeds here because keyLine found this line with the same test.
    return value;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    bool ok = false;
    // Base 10 only: an empty value, "0x10" or a number beyond int range gives the default.
    const int value = ReadString(section, key, QString()).toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    // Any non-zero integer reads as true and "0" as false; a text such as "true" is not numeric
    // and gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // A line break would split the entry into lines that read back differently, so such writes are
    // refused before touching the file.
    if (!fOpen || holdsLineBreak(section) || holdsLineBreak(key) || holdsLineBreak(value))
        return false;
    // Re-read so that writes made meanwhile through another object survive.
    if (!load()) {
        // The re-load has cleared the lines, so reads now see defaults and later writes are
        // refused too.
        fOpen = false;
        return false;
    }
    qsizetype header = sectionLine(section);
    if (header < 0) {
        // A new section goes at the end, separated by one blank line unless the file already ends
        // with a blank one.
        if (!fLines.isEmpty() && !fLines.last().trimmed().isEmpty())
            fLines.append(QString());
        fLines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        header = fLines.size() - 1;
    }
    const qsizetype line = keyLine(header, key);
    if (line >= 0) {
        const QString old = fLines.at(line);
        // Keeps the key text exactly as in the file, case and blanks included, and replaces
        // everything after its first '='.
        fLines[line] = old.left(old.indexOf(QLatin1Char('='))) + QLatin1Char('=') + value;
    } else {
        // After the last non-blank line of the section.
        qsizetype insertAt = sectionEnd(header);
        // Trailing blank lines stay before the next header: lines "[a]", "x=1", "", "[b]" put the
        // new key at index 2, ahead of the blank.
        while (insertAt > header + 1 && fLines.at(insertAt - 1).trimmed().isEmpty())
            --insertAt;
        fLines.insert(insertAt, key + QLatin1Char('=') + value);
    }
    return store();
}

bool TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    // Stored in decimal, the form ReadInteger parses.
    return WriteString(section, key, QString::number(value));
}

bool TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    // Stored as "1" or "0", which ReadBool reads back through ReadInteger.
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
