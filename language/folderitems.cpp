#include "folderitems.h"

#include "catalogentry.h"

#include "dynarray.h"
#include "localfiles.h"

#include <QDir>
#include <QFileInfo>

TFolderItems::TFolderItems(QString root)
    : fRoot(std::move(root))
{
}

// The entry of `folder` named `name` in any case; empty when there is none.
QString TFolderItems::entryPath(const QString& folder, const QString& name) const
{
    if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..")
        return QString();
    const QDir dir(folder);
    if (dir.exists(name))
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return QString();
}

bool TFolderItems::read(const QString& file, const QString& item, QStringList& lines) const
{
    const QString folder = entryPath(fRoot, file);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    const QString path = entryPath(folder, item);
    QString text, error;
    if (path.isEmpty() || !QFileInfo(path).isFile() || !ReadFileText(path, text, error))
        return false;
    lines = linesOf(text);
    return true;
}

TCheckSources TFolderItems::sourcesFor(const QString& ownFile) const
{
    TCheckSources sources;
    sources.readInclude = [this](const QString& file, const QString& item, bool named, QStringList& lines) {
        if (read(file, item, lines))
            return TCheckSources::Found::Read;
        const bool fileHere = QFileInfo(entryPath(fRoot, file)).isDir();
        return named && fileHere ? TCheckSources::Found::Missing : TCheckSources::Found::Unknown;
    };
    sources.readSubroutine = [this, ownFile](const QString& name, QStringList& lines) {
        const auto reader = [this](const QString& file, const QString& item, QStringList& read) {
            return this->read(file, item, read);
        };
        return readCalledItem(reader, ownFile, name, lines);
    };
    return sources;
}

namespace {

// The next `c` at or after `from`, kept so that a record is searched once
// for each kind of break, with Qt's vectorised search.
class NextBreak {
public:
    NextBreak(const QString& text, QChar c)
        : fText(text)
        , fChar(c)
        , fAt(text.indexOf(c))
    {
    }
    qsizetype from(qsizetype position)
    {
        if (fAt >= 0 && fAt < position)
            fAt = fText.indexOf(fChar, position);
        return fAt;
    }

private:
    const QString& fText;
    QChar fChar;
    qsizetype fAt; // -1: no more
};

} // namespace

// A line ends at a field mark or a line end (CR LF or LF); a break at the
// very end starts no line of its own.
QStringList TFolderItems::linesOf(const QString& record)
{
    QStringList lines;
    NextBreak newline(record, u'\n'), mark(record, FieldMark);
    qsizetype start = 0;
    for (;;) {
        const qsizetype lineEnd = newline.from(start);
        const qsizetype fieldEnd = mark.from(start);
        const bool atMark = fieldEnd >= 0 && (lineEnd < 0 || fieldEnd < lineEnd);
        const qsizetype at = atMark ? fieldEnd : lineEnd;
        if (at < 0)
            break;
        qsizetype end = at;
        if (!atMark && end > start && record[end - 1] == u'\r')
            --end;
        lines.append(record.sliced(start, end - start));
        start = at + 1;
    }
    if (start < record.size() || lines.isEmpty())
        lines.append(record.sliced(start));
    return lines;
}
