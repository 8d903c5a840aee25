/*
 * Keeps sorted, de-duplicated lists of verbs and file names from the account and completes the
 * word before the cursor. load runs the command query and the two file listings and hands the
 * results to setWords. candidates chooses the word list from where the word stands, and complete
 * rewrites the line with the result.
 */
#include "consolecompletion.h"

#include "customsession.h"
#include "dynarray.h"

namespace {

// Where the word that ends at `cursor` starts.
int wordStart(const QString& line, int cursor)
{
    // A word is a run of non-blank characters. At position 0, or just after a blank, start equals
    // cursor and the word is empty.
    int start = cursor;
    while (start > 0 && !line.at(start - 1).isSpace())
        --start;
    return start;
}

QStringList startingWith(const QStringList& words, const QString& prefix)
{
    QStringList found;
    for (const QString& word : words) {
        if (word.startsWith(prefix, Qt::CaseInsensitive))
            found << word;
    }
    return found;
}

QString commonPrefix(const QStringList& words)
{
    // An empty list gives an empty prefix. Otherwise the prefix shrinks to what every word shares,
    // ignoring case, and keeps the case of the first word. For example, SORT and SELECT give "S".
    QString prefix = words.value(0);
    for (const QString& word : words) {
        int same = 0;
        while (same < prefix.size() && same < word.size()
            && prefix.at(same).toUpper() == word.at(same).toUpper())
            ++same;
        prefix.truncate(same);
    }
    return prefix;
}

QStringList sortedUnique(QStringList words)
{
    // Empty strings and exact duplicates go first, then the order ignores case. Words differing
    // only in case both stay.
    words.removeAll(QString());
    words.removeDuplicates();
    words.sort(Qt::CaseInsensitive);
    return words;
}

} // namespace

void TConsoleCompletion::setWords(const QStringList& verbs, const QStringList& files)
{
    fVerbs = sortedUnique(verbs);
    fFiles = sortedUnique(files);
}

QString TConsoleCompletion::CommandQuery(int dbType)
{
    // D3 and jBASE list their commands from MD; the other families list theirs from VOC.
    if (dbType == dbD3 || dbType == dbJBase)
        return QStringLiteral("SSELECT MD WITH *A1 = \"V]\" OR WITH *A1 = \"PQ]\"");
    return QStringLiteral(
        "SSELECT VOC WITH F1 LIKE V... OR WITH F1 LIKE v... OR WITH F1 LIKE PA... OR WITH F1 LIKE pa... OR "
        "WITH F1 LIKE S... OR WITH F1 LIKE s...");
}

bool TConsoleCompletion::load(TCustomSession& session, QString& error)
{
    QString verbs;
    if (!session.ExecuteSelect(CommandQuery(session.DBType()), verbs)) {
        error = session.GetLastError();
        return false;
    }
    QStringList files;
    // A failed or empty file listing is skipped silently; only a failed verb query makes load
    // fail.
    for (TFileListFlags flags : { flRegular, flPointers }) {
        QString list;
        if (session.GetFileList(flags, list) && !list.isEmpty())
            files << list.split(FieldMark);
    }
    setWords(verbs.isEmpty() ? QStringList() : verbs.split(FieldMark), files);
    return true;
}

QStringList TConsoleCompletion::candidates(const QString& line, int cursor) const
{
    cursor = qBound(0, cursor, int(line.size()));
    const int start = wordStart(line, cursor);
    const QString prefix = line.mid(start, cursor - start);
    // Only blanks before the word make it the first word, which completes to verbs alone. Later
    // words merge files and verbs and are re-sorted.
    if (line.left(start).trimmed().isEmpty())
        return startingWith(fVerbs, prefix);
    return sortedUnique(startingWith(fFiles, prefix) + startingWith(fVerbs, prefix));
}

bool TConsoleCompletion::complete(QString& line, int& cursor, QStringList& choices) const
{
    cursor = qBound(0, cursor, int(line.size()));
    choices = candidates(line, cursor);
    const int start = wordStart(line, cursor);
    const int typed = cursor - start;
    QString completion;
    if (choices.size() == 1)
        completion = choices.first() + QLatin1Char(' ');
    else if (!choices.isEmpty())
        completion = commonPrefix(choices);
    // For example, typing "LI" with candidates LIST and LISTU completes to "LIST"; since 4 > 2,
    // the cursor moves to start+4. When the shared prefix is no longer than what was typed, the
    // candidates stay for display.
    if (completion.size() <= typed)
        return false;
    // The typed letters are replaced too, so they take the candidate's case.
    line.replace(start, typed, completion);
    cursor = start + int(completion.size());
    choices.clear();
    return true;
}
