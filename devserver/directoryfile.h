#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

namespace devserver {

// Outcome of an operation on one item of a directory file.
enum class ItemStatus {
    Ok,
    NotFound, // no such item
    Refused, // bad id, or a record that the folder cannot hold unaltered
    IoError, // the operating system failed
};

// A directory file: one folder, one operating-system file per item. Field
// marks are stored as line breaks so that the folder can be kept under version
// control; a record that holds a line break byte itself is refused, never
// altered. Records are QStrings with one character per byte (ISO-8859-1).
// Writes go to a temporary file that is renamed over the item, so a crash
// never leaves half an item. Safe to use from several threads at once.
class DirectoryFile {
public:
    DirectoryFile() = default;
    explicit DirectoryFile(const QString& folder);

    const QString& folder() const { return m_folder; }
    bool isValid() const;

    ItemStatus read(const QString& id, QString& record, QString* error = nullptr) const;
    ItemStatus write(const QString& id, const QString& record, QString* error = nullptr) const;

    // The same with the record as bytes (one per character), converted in
    // place so that a large record is never copied on its way between the
    // protocol and the disk. With `lineBreaksAreMarks` the record to write
    // holds line breaks for field marks (a client with mark mapping off).
    ItemStatus readBytes(const QString& id, std::string& record, QString* error = nullptr) const;
    ItemStatus writeBytes(
        const QString& id, std::string record, bool lineBreaksAreMarks, QString* error = nullptr) const;
    ItemStatus remove(const QString& id, QString* error = nullptr) const;
    bool contains(const QString& id) const;

    // Every item id, sorted by name (a stable "file order").
    QStringList ids() const;

    // Ids that would leave the folder (holding "/", NUL or control
    // characters, "." or "..", empty, over 255 characters) are refused.
    // Item names are UTF-8 on disk, where a character from 0x80 up takes two
    // bytes: an id whose name would pass 255 bytes is refused by write and
    // not found by read and remove.
    static bool isValidId(const QString& id, QString* error = nullptr);

    // Removes the temporary files of writes that a crash interrupted: names
    // of the writer's own pattern whose process has ended or that are over
    // an hour old. Answers how many were removed.
    int removeStaleTemporaries() const;

    // Field marks become line breaks on disk and back on reading; the
    // conversion is refused for records it would alter.
    static bool canStore(const QString& record, QString* error = nullptr);

private:
    QString itemPath(const QString& id) const;
    ItemStatus replaceItem(const QString& id, std::string_view diskBody, QString* error) const;

    QString m_folder;
};

} // namespace devserver
