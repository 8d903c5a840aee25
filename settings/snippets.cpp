#include "snippets.h"

#include "localfiles.h"
#include "snippetfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

QStringList TSnippets::folderNames() const
{
    QStringList names;
    for (const auto& entry : fSnippets)
        names.append(entry.first);
    return names;
}

bool TSnippets::hasFolder(const QString& folder) const
{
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
    if (hasFolder(newName))
        return false;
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

bool TSnippets::load(const QString& fileName)
{
    QByteArray bytes;
    QString error;
    if (!ReadFileBytes(fileName, bytes, error))
        return false;
    std::vector<TSnippetFolder> folders;
    if (!ReadSnippetDocument(bytes, folders))
        return false;
    for (TSnippetFolder& folder : folders) {
        SnippetList& list = fSnippets[folder.name];
        for (TSnippet& snippet : folder.snippets)
            list.push_back(std::make_unique<TSnippet>(std::move(snippet)));
    }
    return true;
}

bool TSnippets::save(const QString& fileName) const
{
    const QString backup = fileName + QLatin1String(".bak");
    if (QFile::exists(fileName)) {
        QFile::remove(backup);
        QFile::copy(fileName, backup);  // a failed copy does not stop the save
    }
    const QFileInfo info(fileName);
    QDir().mkpath(info.absolutePath());
    QSaveFile file(fileName);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(WriteSnippetDocument(fSnippets));
    return file.commit();
}
