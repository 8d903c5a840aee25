#pragma once

#include "snippet.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

// The snippet store: folders of snippets, kept in memory and read from and
// written to one XML file. The store owns every snippet; pointers handed out
// stay valid until the snippet or its folder is removed or the store dies.
class TSnippets {
public:
    using SnippetList = std::vector<std::unique_ptr<TSnippet>>;
    using FolderMap = std::map<QString, SnippetList>;

    TSnippets() = default;
    TSnippets(const TSnippets&) = delete;
    TSnippets& operator=(const TSnippets&) = delete;

    // Folder name -> snippets in their order. Folder order carries no meaning.
    const FolderMap& Snippets() const { return fSnippets; }

    QStringList folderNames() const;
    bool hasFolder(const QString& folder) const;
    // The folder's snippets in order; empty for an unknown folder.
    QList<TSnippet*> snippetsOf(const QString& folder) const;

    // False when the folder exists already.
    bool addFolder(const QString& folder);
    bool removeFolder(const QString& folder);
    bool renameFolder(const QString& folder, const QString& newName);
    // Appends to the folder, creating it when needed; answers the stored snippet.
    TSnippet* addSnippet(const QString& folder, std::unique_ptr<TSnippet> snippet);
    bool removeSnippet(const QString& folder, const TSnippet* snippet);
    void clear();

    // Adds the file's folders and snippets to the store (a folder already
    // present gets the file's snippets appended); true when the whole file
    // was read. A missing file adds nothing and is no fault. A file that
    // exists but cannot be read whole is a fault that `problem` describes for
    // the user, naming the file:
    // - damaged (malformed or cut short): the snippets before the damage are
    //   added and a copy of the file is kept beside it as
    //   <file>.damaged-<yyyyMMdd-hhmmss> before anything can overwrite it (one
    //   copy per damaged content: reading it again makes no second copy);
    // - unreadable, no regular file or too large: nothing is added.
    // A file that could not be copied aside or read is never saved over by
    // this store.
    bool load(const QString& fileName, QString* problem = nullptr);
    // Copies the old file to fileName + ".bak", then writes the whole store.
    // False, writing nothing, for a target that is no regular file or that
    // load could not keep safe.
    bool save(const QString& fileName) const;

private:
    FolderMap fSnippets;
    QStringList fFilesNotToOverwrite; // absolute paths
};
