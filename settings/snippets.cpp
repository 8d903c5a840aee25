/*
 * Keeps snippet folders as a name-ordered map of owned snippet lists and moves them between memory
 * and the XML file. load reads the bytes, parses them, and appends whatever it got; when the file
 * is damaged, it copies the file aside. Paths that load could not protect go into
 * fFilesNotToOverwrite. save checks that list, then backs the old file up to ".bak" and writes the
 * whole store.
 */
#include "snippets.h"

#include "localfiles.h"
#include "snippetfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// Appends the folders read from a file; answers how many snippets they hold.
qsizetype addFolders(TSnippets::FolderMap& store, std::vector<TSnippetFolder>& folders)
{
    qsizetype count = 0;
    for (TSnippetFolder& folder : folders) {
        // operator[] creates a missing folder and appends to an existing one, so loading the same
        // file twice duplicates its snippets; a folder with no snippets still gets an entry.
        TSnippets::SnippetList& list = store[folder.name];
        for (TSnippet& snippet : folder.snippets)
            list.push_back(std::make_unique<TSnippet>(std::move(snippet)));
        // This is counted after the moves, which is fine because moving elements out leaves the
        // vector's size unchanged.
        count += qsizetype(folder.snippets.size());
    }
    return count;
}

QString damagedFileMessage(
    const QString& fileName, const TSnippetFileFault& fault, qsizetype readSnippets, const QString& copy)
{
    QString text = QStringLiteral("The snippet file %1 is damaged at line %2, column %3 (%4). ")
                       .arg(QDir::toNativeSeparators(fileName), QString::number(fault.line),
                           QString::number(fault.column), fault.reason);
    text += QStringLiteral("Snippets loaded from before that place: %1. ").arg(readSnippets);
    if (copy.isEmpty())
        return text + QStringLiteral("The file could not be copied aside, so it will not be saved over.");
    return text + QStringLiteral("The file is kept as %1.").arg(QDir::toNativeSeparators(copy));
}

} // namespace

QStringList TSnippets::folderNames() const
{
    QStringList names;
    for (const auto& entry : fSnippets)
        names.append(entry.first);
    return names;
}

bool TSnippets::hasFolder(const QString& folder) const
{
    // The map compares QStrings exactly, so folder names that differ only in case are separate
    // folders.
    return fSnippets.count(folder) > 0;
}

QList<TSnippet*> TSnippets::snippetsOf(const QString& folder) const
{
    QList<TSnippet*> list;
    const auto found = fSnippets.find(folder);
    if (found == fSnippets.end())
        return list;
    for (const auto& snippet : found->second)
        list.append(snippet.get());
    return list;
}

bool TSnippets::addFolder(const QString& folder)
{
    return fSnippets.try_emplace(folder).second;
}

bool TSnippets::removeFolder(const QString& folder)
{
    return fSnippets.erase(folder) > 0;
}

bool TSnippets::renameFolder(const QString& folder, const QString& newName)
{
    if (folder == newName)
        return hasFolder(folder);
    // This is checked before extracting, so a taken name leaves both folders untouched and an
    // existing folder is never overwritten.
    if (hasFolder(newName))
        return false;
    // extract re-keys the node without moving its snippets, so pointers already handed out for
    // them stay valid.
    auto node = fSnippets.extract(folder);
    if (node.empty())
        return false;
    node.key() = newName;
    fSnippets.insert(std::move(node));
    return true;
}

TSnippet* TSnippets::addSnippet(const QString& folder, std::unique_ptr<TSnippet> snippet)
{
    if (!snippet)
        return nullptr;
    // A null snippet returned earlier, so it never creates a folder.
    SnippetList& list = fSnippets[folder];
    list.push_back(std::move(snippet));
    return list.back().get();
}

bool TSnippets::removeSnippet(const QString& folder, const TSnippet* snippet)
{
    const auto found = fSnippets.find(folder);
    if (found == fSnippets.end())
        return false;
    SnippetList& list = found->second;
    // The snippet is matched by pointer identity; erasing the unique_ptr destroys it, so any
    // pointer to it held elsewhere dangles.
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s.get() == snippet; });
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

void TSnippets::clear()
{
    fSnippets.clear();
}

bool TSnippets::load(const QString& fileName, QString* problem)
{
    if (problem)
        problem->clear();
    const auto report = [problem](const QString& text) {
        if (problem)
            *problem = text;
        return false;
    };
    // Returns false with problem left empty, which lets callers tell "nothing to load" apart from
    // a fault.
    if (!QFileInfo::exists(fileName))
        return false; // the first save creates it
    QByteArray bytes;
    QString error;
    if (!ReadOwnFile(fileName, bytes, error)) {
        // The absolute path is stored so that save matches it however the caller spells the name.
        fFilesNotToOverwrite.append(QFileInfo(fileName).absoluteFilePath());
        return report(
            QStringLiteral("The snippet file could not be read (%1). No snippets were loaded from it, "
                           "and it will not be saved over.")
                .arg(error));
    }
    std::vector<TSnippetFolder> folders;
    TSnippetFileFault fault;
    const bool whole = ReadSnippetDocument(bytes, folders, &fault);
    // Snippets read before the damage are added even when the document was not read whole.
    const qsizetype readSnippets = addFolders(fSnippets, folders);
    if (whole)
        return true;
    // Kept aside before any save can replace it: the snippets after the
    // damage are still in there for the user to recover.
    const QString copy = CopyAside(fileName);
    // Only a failed copy blocks later saves; once a copy exists, the original may be replaced
    // because the copy still holds the lost snippets.
    if (copy.isEmpty())
        fFilesNotToOverwrite.append(QFileInfo(fileName).absoluteFilePath());
    return report(damagedFileMessage(fileName, fault, readSnippets, copy));
}

bool TSnippets::save(const QString& fileName) const
{
    const QFileInfo target(fileName);
    // A listed path, or an existing folder or other non-file, is refused before the backup is
    // touched.
    if (fFilesNotToOverwrite.contains(target.absoluteFilePath()) || (target.exists() && !target.isFile()))
        return false;
    const QString backup = fileName + QLatin1String(".bak");
    if (QFile::exists(fileName)) {
        // QFile::copy does not overwrite an existing file, so the old backup has to be removed
        // first.
        QFile::remove(backup);
        QFile::copy(fileName, backup);  // a failed copy does not stop the save
    }
    const QFileInfo info(fileName);
    QDir().mkpath(info.absolutePath());
    // The store is written in map order, sorted by folder name, not in the order the file was
    // read.
    return WriteFileBytes(fileName, WriteSnippetDocument(fSnippets));
}
