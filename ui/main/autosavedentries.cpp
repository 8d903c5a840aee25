/*
 * Builds the start-up list of autosave copies for one connection. AutoSavedEntries walks the
 * copies and keeps only the item copies of this server and account, plus every local and untitled
 * copy. Each kept entry gets a display name and a state line. For items the state comes from the
 * server record through the caller's reader, and for local files from reading the file. The
 * comparison ignores CRLF versus LF line ends.
 */
#include "autosavedentries.h"

#include "localfiles.h"
#include "recordtext.h"

namespace {

// A first line of 75 characters becomes its first 60 characters plus "...", so 63 in all.
constexpr qsizetype kLongestFirstLine = 60;

// Line ends do not count: a local file may end its lines in LF alone.
QString withLineFeeds(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// "a\r\nb" and "a\nb" compare equal.
bool sameText(const QString& a, const QString& b) { return withLineFeeds(a) == withLineFeeds(b); }

void describeItem(TAutoSavedEntry& entry, const TServerRecordReader& serverRecord)
{
    const TAutoSaveDocument& document = entry.copy.document;
    entry.document = document.fileName + QLatin1Char(' ') + document.itemName + QStringLiteral(" (")
        + document.server + QStringLiteral(", ") + document.account + QLatin1Char(')');
    // An empty reader is treated like a missing record, so the entry reads "not found on the
    // server" and has no savedText.
    const std::optional<QString> record
        = serverRecord ? serverRecord(document.fileName, document.itemName) : std::nullopt;
    if (!record) {
        entry.state = QStringLiteral("not found on the server");
        return;
    }
    // Kept so that Compare can show the saved text without reading the record again.
    entry.savedText = RecordToEditorText(*record);
    entry.state = sameText(entry.copy.text, *entry.savedText)
        ? QStringLiteral("same as the server's copy")
        : QStringLiteral("differs from the server's copy");
}

void describeLocal(TAutoSavedEntry& entry)
{
    const QString& path = entry.copy.document.localPath;
    entry.document = path;
    QString text, error;
    if (!ReadFileText(path, text, error)) {
        entry.state = QStringLiteral("the local file cannot be read");
        return;
    }
    entry.savedText = text;
    entry.state = sameText(entry.copy.text, text) ? QStringLiteral("same as the local file")
                                                  : QStringLiteral("differs from the local file");
}

} // namespace

QString UntitledDocumentName(const QString& text)
{
    QString first;
    // Takes the first line that is not blank. If every line is blank, or the text is empty, first
    // stays empty and the name is just "untitled: ".
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        first = line.trimmed();
        if (!first.isEmpty())
            break;
    }
    if (first.size() > kLongestFirstLine)
        first = first.left(kLongestFirstLine) + QStringLiteral("...");
    return QStringLiteral("untitled: ") + first;
}

QList<TAutoSavedEntry> AutoSavedEntries(const QList<TAutoSaveCopy>& copies, const QString& server,
    const QString& account, const TServerRecordReader& serverRecord)
{
    QList<TAutoSavedEntry> entries;
    for (const TAutoSaveCopy& copy : copies) {
        TAutoSavedEntry entry;
        entry.copy = copy;
        switch (copy.document.kind) {
        case TAutoSaveDocument::Kind::Item:
            // Skipped before append, so copies of other connections get no entry at all.
            if (copy.document.server != server || copy.document.account != account)
                continue;
            describeItem(entry, serverRecord);
            break;
        case TAutoSaveDocument::Kind::Local:
            describeLocal(entry);
            break;
        case TAutoSaveDocument::Kind::Untitled:
            entry.document = UntitledDocumentName(copy.text);
            entry.state = QStringLiteral("never saved");
            break;
        }
        entries.append(entry);
    }
    return entries;
}
