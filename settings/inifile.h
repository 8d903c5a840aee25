#pragma once

#include <QString>
#include <QStringList>

// A small ini-file reader and writer with the classic desktop semantics:
// section and key names are compared without regard to case; a write
// changes only its own key (or appends it) and keeps every other section,
// key, comment, blank line and the order of the file; values are taken as
// they stand after the first "=" (blanks around them trimmed, no quoting or
// escapes), so a value may itself hold "="; section names may hold blanks,
// colons, slashes and backslashes. The first of duplicate sections or keys
// wins. Every write goes to the file at once.
//
// A missing file reads as empty. A file that exists but cannot be read (also
// one that is no regular file or is too large to be a settings file) leaves
// the object closed: reads give the defaults and writes do nothing. The
// first write makes the file's folder when it is missing.
class TIniFile {
public:
    explicit TIniFile(const QString& fileName);

    const QString& fileName() const { return fFileName; }
    // False when an existing file could not be read.
    bool isOpen() const { return fOpen; }
    // Why the file could not be read, naming it; empty while it is open.
    const QString& errorString() const { return fError; }

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSection(const QString& section) const;  // the key names, in file order

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // A decimal whole number; the default when absent or not a number.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // True for any non-zero whole number.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    // False when the file could not be written, or when a name or the value
    // holds a line break (it would break the file apart).
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);  // "1" / "0"

private:
    qsizetype sectionLine(const QString& section) const;  // -1 when absent
    qsizetype sectionEnd(qsizetype headerLine) const;     // index of the next header or the line count
    qsizetype keyLine(qsizetype headerLine, const QString& key) const;
    bool load();
    bool store() const;

    QString fFileName;
    QStringList fLines;
    QString fLineEnd = QStringLiteral("\n");
    bool fUtf8 = true;
    bool fOpen = false;
    QString fError;
};
