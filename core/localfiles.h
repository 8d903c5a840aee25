#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Local paths and whole-file reading and writing. 8-bit text is held as
// bytes; it converts to text as ISO-8859-1, so every byte value survives a
// read and a write.

// An empty folder gives the name; otherwise folder and name joined with one
// separator.
QString JoinPath(const QString& folder, const QString& name);

// The name cut before its last "."; empty when it holds no ".".
QString StripExtension(const QString& name);

// The whole file byte for byte; false with the reason in `error`.
bool ReadFileBytes(const QString& fileName, QByteArray& contents, QString& error);

// The program's own files (settings, snippets, language definitions) are
// read whole into memory; anything larger is refused rather than read.
constexpr qint64 OwnFileSizeLimit = 16 * 1024 * 1024;

// One of the program's own files, byte for byte. Refuses what is not a
// regular file (a device such as /dev/zero, a pipe, a folder) and what holds
// more than `limit` bytes, also when it grows while being read. False with a
// reason that names the file in `error`, also when it cannot be opened.
bool ReadOwnFile(
    const QString& fileName, QByteArray& contents, QString& error, qint64 limit = OwnFileSizeLimit);

// Keeps a damaged file of the program's own beside itself, as
// <file>.damaged-<yyyyMMdd-hhmmss>, before anything can write over it.
// A copy with the same contents kept earlier is reused, so a damaged file
// read on every start gives one copy. Answers the copy's name, or empty when
// none could be made.
QString CopyAside(const QString& fileName);

// The whole file read as 8-bit text; false with the reason in `error`.
bool ReadFileText(const QString& fileName, QString& contents, QString& error);

// The one way a local file is written: the bytes go to a temporary file in
// the same folder, which is flushed and then renamed over the old file, so a
// failed write leaves the old file as it was. False with a reason that names
// the file in `error`.
bool WriteFileSafely(const QString& fileName, const QByteArray& contents, QString& error);

// WriteFileSafely without the reason.
bool WriteFileBytes(const QString& fileName, const QByteArray& contents);

// Appends the names (without folder) of the files of `folder` matching each
// of the ";"-separated masks, mask by mask. False with the list unchanged when
// the folder cannot be read.
bool ListFiles(const QString& folder, const QString& masks, QStringList& list);

// Appends folder + separator + name for every sub-folder. False when the
// folder cannot be read.
bool ListSubfolders(const QString& folder, QStringList& list);
