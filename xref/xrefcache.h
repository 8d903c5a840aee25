#pragma once

#include "xrefindex.h"

#include <QString>

// The index kept between runs, one file per server and account under
// $XDG_CACHE_HOME/torvane/. The file ends with a hash of all it holds; a file
// that is too large, of another format, cut short or changed in any way is
// refused as a whole (the caller then reads the account again), and nothing
// in it can make the reader allocate more than the file's own size.
namespace xrefcache {

// Files larger than this are not read.
constexpr qint64 MaxFileBytes = 256 * 1024 * 1024;

// The cache file of a server and account (the names are hashed into the file
// name, so no host or account name can lead outside the folder).
QString pathFor(const QString& host, const QString& account);

// Writes the index whole (through a temporary file); false with the reason.
bool save(const TXrefIndex& index, const QString& path, QString& error);
// False with the reason when the file is missing or refused; `index` is then
// left as it was.
bool load(const QString& path, TXrefIndex& index, QString& error);

// The bytes of the file (for tests and measures).
QByteArray encode(const TXrefIndex& index);
bool decode(const QByteArray& bytes, TXrefIndex& index, QString& error);

} // namespace xrefcache
