/*
 * Builds keyword help from text files in which a "[NAME|ALIAS]" header starts an entry and the
 * lines after it form its text, stored under each upper-cased name. Files are decoded as UTF-8
 * with any leading BOM dropped. Problems do not stop loading; they are collected in fProblems, at
 * most MaxProblemsListedPerFile per text, with the rest counted. Folders are read file by file,
 * taking their .txt files in name order.
 */
#include "keywordreference.h"

#include "localfiles.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringTokenizer>

#include <algorithm>

namespace {

QString withoutLineEnd(QString line)
{
    // Trailing blanks and TABs are trimmed, so a header with trailing spaces still counts.
    while (line.endsWith(u'\r') || line.endsWith(u' ') || line.endsWith(u'\t'))
        line.chop(1);
    return line;
}

bool isCommentOrBlank(const QString& line) { return line.trimmed().isEmpty() || line.startsWith(u'#'); }

} // namespace

QStringList TKeywordReference::headerNames(const QString& line)
{
    const QString trimmed = withoutLineEnd(line);
    // At least "[X]" is needed. Nested brackets, or an empty part such as "[A||B]", reject the
    // whole line, which is then read as plain text.
    if (trimmed.size() < 3 || !trimmed.startsWith(u'[') || !trimmed.endsWith(u']'))
        return {};
    const QString inner = trimmed.mid(1, trimmed.size() - 2);
    if (inner.contains(u'[') || inner.contains(u']'))
        return {};
    QStringList names;
    for (const QString& part : inner.split(u'|')) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            return {};
        names << name;
    }
    return names;
}

void TKeywordReference::loadFolders(const QStringList& folders)
{
    for (const QString& folder : folders)
        loadFolder(folder);
}

void TKeywordReference::loadFolder(const QString& folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return;
    const QStringList files = dir.entryList({ QStringLiteral("*.txt") }, QDir::Files, QDir::Name);
    for (const QString& name : files)
        loadFile(dir.filePath(name));
}

bool TKeywordReference::loadFile(const QString& path)
{
    QByteArray bytes;
    QString error;
    if (!ReadOwnFile(path, bytes, error)) {
        fProblems << error;
        return false;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    bytes.clear();
    // Decoding still goes on; bad bytes become replacement characters.
    if (decoder.hasError())
        fProblems << path + QStringLiteral(": not valid UTF-8; wrong characters are shown as replacements");
    loadText(text, path);
    return true;
}

void TKeywordReference::loadText(const QString& text, const QString& source)
{
    QStringView body(text);
    if (body.startsWith(QChar(0xFEFF)))
        body = body.sliced(1);
    QStringList names;
    QStringList lines;
    int lineNumber = 0;
    qsizetype listed = 0;
    qsizetype unlisted = 0; // problems past the few listed
    const auto note = [&](const QString& problem) {
        // Once the limit is reached, further problems are only counted and summed up in one line
        // at the end.
        if (listed == MaxProblemsListedPerFile) {
            ++unlisted;
            return;
        }
        fProblems << problem;
        ++listed;
    };
    for (const QStringView rawLine : QStringTokenizer(body, u'\n')) {
        ++lineNumber;
        // The CR of CRLF files is removed before the header test.
        const QString line = (rawLine.endsWith(u'\r') ? rawLine.chopped(1) : rawLine).toString();
        const QStringList header = headerNames(line);
        if (!header.isEmpty()) {
            // A new header closes the entry before it.
            if (!names.isEmpty())
                addEntry(names, lines);
            names.clear();
            for (const QString& name : header) {
                if (name != name.toUpper())
                    note(QStringLiteral("%1:%2: the name %3 is not upper case; read as %4")
                             .arg(source)
                             .arg(lineNumber)
                             .arg(name, name.toUpper()));
                // Names are stored upper-cased, to match lookup, which upper-cases its key.
                names << name.toUpper();
            }
            lines.clear();
        } else if (!names.isEmpty()) {
            // Inside an entry, blank and # lines are kept as text; they are skipped only before
            // the first header.
            lines << line;
        } else if (!isCommentOrBlank(line)) {
            note(QStringLiteral("%1:%2: text before the first entry is ignored: %3")
                     .arg(source)
                     .arg(lineNumber)
                     .arg(line.left(200)));
        }
    }
    // The last entry has no following header to close it.
    if (!names.isEmpty())
        addEntry(names, lines);
    if (unlisted > 0)
        fProblems << QStringLiteral("%1: %2 more line(s) not understood").arg(source).arg(unlisted);
}

void TKeywordReference::addEntry(const QStringList& names, QStringList lines)
{
    // Trailing blank lines are dropped; blank lines inside the text stay.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    const QString text = lines.join(u'\n');
    for (const QString& name : names)
        fEntries.insert(name, text);
}

bool TKeywordReference::lookup(const QString& keyword, QString& text) const
{
    // "  goto " finds the entry stored as GOTO.
    const auto found = fEntries.constFind(keyword.trimmed().toUpper());
    if (found == fEntries.constEnd())
        return false;
    text = found.value();
    return true;
}

QStringList TKeywordReference::names() const
{
    QStringList result = fEntries.keys();
    // The keys are sorted so that callers get a name-ordered list.
    std::sort(result.begin(), result.end());
    return result;
}
