#pragma once

#include "directoryfile.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace devserver {

// One account of the development server: a folder below ROOT/accounts that
// holds a VOC directory file. The VOC holds F pointers ("F" FM data path FM
// dictionary path, paths relative to the account folder), Q pointers ("Q" FM
// account name FM file name) and the verbs the account knows as V records.
// Nothing an account resolves ever lies outside its root.
class Account {
public:
    // Opens an account by folder name (compared without case) or by a path
    // that lies inside `root`. `root` is the server root (holding accounts/).
    // A path through a hidden folder (a name starting with ".") is not found.
    static std::optional<Account> open(const QString& root, const QString& nameOrPath,
                                       QString* error = nullptr);

    // Makes a new account folder ROOT/accounts/NAME whose VOC holds an F
    // pointer to itself and a V record ("V Verb" FM "IN" FM name) for each of `verbs`
    // (e.g. CommandRegistry::verbNames()), and opens it.
    static std::optional<Account> create(const QString& root, const QString& name,
                                         QString* error = nullptr, const QStringList& verbs = {});

    const QString& name() const { return m_name; } // folder name as on disk
    const QString& path() const { return m_path; } // absolute, canonical
    const QString& root() const { return m_root; }

    DirectoryFile voc() const;

    // Resolves a VOC name ("ITEMS" or "DICT ITEMS") through its F or Q
    // pointer to the directory file. "VOC" always resolves. A folder that is
    // or lies in a hidden folder of the account (".git") is answered as
    // missing, also by deleteFile.
    std::optional<DirectoryFile> openFile(const QString& vocName, QString* error = nullptr) const;

    // Creates the data folder NAME and its dictionary folder NAME.DIC inside
    // the account and the F pointer in the VOC.
    bool createFile(const QString& name, QString* error = nullptr) const;

    // Removes the F pointer and both folders. Refused, with nothing deleted,
    // when a folder (after resolving links) lies outside the account, is the
    // account folder, or is or holds a folder that the VOC itself or another
    // F pointer uses.
    bool deleteFile(const QString& name, QString* error = nullptr) const;

    // VOC names that are F or Q pointers, sorted.
    QStringList fileNames() const;

    // File names holding "/", "\", "..", NUL or control characters (or empty,
    // or over 255 bytes as a UTF-8 file name) are refused.
    static bool isValidFileName(const QString& name, QString* error = nullptr);

    // The folder that holds the accounts: ROOT/accounts.
    static QString accountsFolder(const QString& root);

    // Removes the temporary files that interrupted writes left in the
    // folders below ROOT/accounts (links are not followed); run once when the
    // server starts. Answers how many were removed.
    static int removeStaleTemporaryFiles(const QString& root);

private:
    Account(QString root, QString path, QString name);
    std::optional<DirectoryFile> resolvePointer(const QString& vocName, bool dict,
                                                int depth, QString* error) const;
    std::optional<QString> pathInside(const QString& relative, QString* error) const;
    // The existing folders that deleting file `name` would remove.
    std::optional<QStringList> foldersOfFile(const QString& name, QString* error) const;
    // Canonical folders of the VOC and of every F pointer but `except`, each
    // with a description of its user ("file BP").
    std::vector<std::pair<QString, QString>> foldersInUse(const QString& except) const;

    QString m_root;
    QString m_path;
    QString m_name;
};

} // namespace devserver
